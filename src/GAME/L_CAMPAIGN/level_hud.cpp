/*
 * Draws a level's heads-up display and a marker above the picked train. The constructor registers
 * a frame callback with this object as context and the destructor removes it, so the callback
 * lives exactly as long as the HUD. DrawHud shows the clock while time is left, each function's
 * count at its toolbar button, the trains still to save and, when the level sets points, that
 * count; it draws nothing once the level is over or stopped. The frame callback draws only the
 * follow marker, reading the picked train and its pick time from the level.
 */
#include "GAME/L_CAMPAIGN/level_hud.h"

#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/L_CAMPAIGN/level_functions.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"

#include "MAIN/application.h"

#include "COMMON/reporters.h"
#include "DEVICE/gfx2d.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/level_items.h"
#include "SCENE/scene.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr float kCounterGlyph = 32.0f;
constexpr float kFunctionCountY = 70.0f;
// The clock's text is centred on this x.
constexpr float kClockCentreX = 982.0f;
constexpr float kClockY = 714.0f;
constexpr int kNoTexture = -1;

// The marker floats 100 above the first vehicle, bobbing 30 up and down at 3 radians per second,
// for 4 seconds after the pick.
constexpr float kFollowMarkerLift = 100.0f;
constexpr float kFollowMarkerBob = 30.0f;
constexpr float kFollowMarkerRate = 3.0f;
constexpr float kFollowMarkerSeconds = 4.0f;

}  // namespace

CLevelHud::CLevelHud(CLevelCampaign &level) : m_level(level)
{
    m_callback = g_App->Modules().AddFrameCallback(FrameCallback, this);
    ASSERT(m_callback);
}

CLevelHud::~CLevelHud()
{
    ASSERT(g_App->Modules().RemoveFrameCallback(m_callback));
}

void CLevelHud::DrawHud(CGFX2D *gfx)
{
    if (m_level.IsLevelOver() || m_level.IsStopped())
        return;
    if (m_level.GetTimeLeft() > 0.0f)
        DrawClock(gfx, m_level.GetTimeLeft());
    DrawFunctionCounts(gfx);
    char text[16];
    snprintf(text, sizeof(text), "%d", m_level.GetTrainsToSaveCount());
    DrawIcon(gfx, CLevelToolbar::kTrainsToSaveIconX, CLevelToolbar::kCounterIconY, kNoTexture, text, 1.0f);
    if (g_LevelItems.pointsSet) {
        snprintf(text, sizeof(text), "%d", g_LevelItems.points);
        DrawIcon(gfx, CLevelToolbar::kSwitchChangesIconX, CLevelToolbar::kCounterIconY, kNoTexture, text, 1.0f);
    }
}

void CLevelHud::DrawClock(CGFX2D *gfx, float timeLeft)
{
    char text[16];
    FormatClock(timeLeft, text, sizeof(text));
    const float width = gfx->GetTextWidth(kCounterGlyph, text);
    gfx->DrawText(kClockCentreX - width / 2.0f, kClockY, kCounterGlyph, kCounterGlyph, "%s", text);
}

void CLevelHud::DrawFunctionCounts(CGFX2D *gfx)
{
    const CLevelToolbar *toolbar = m_level.GetToolbar();
    ASSERT(toolbar);
    for (int function = FUNCTION_BUILDER; function <= FUNCTION_BOMBER; ++function) {
        const float x = toolbar->GetButtonX(function);
        // A negative x means the function has no button on the toolbar, so no count is drawn for
        // it.
        if (x >= 0.0f)
            gfx->DrawText(x, kFunctionCountY, kCounterGlyph, kCounterGlyph, "%d",
                          LevelFunctionCount(g_LevelItems, function));
    }
}

void CLevelHud::DrawIcon(CGFX2D *gfx, float x, float y, int texture, const char *text, float scale)
{
    // A negative texture draws no bitmap; the text is still drawn beneath where the icon would be.
    if (texture >= 0) {
        if (t_bitmap *bitmap = g_App->GetAppTexture(texture)) {
            const float size = CLevelToolbar::kIconSize * scale;
            gfx->PushBlendMode(BLEND2D_ALPHA, bitmap);
            gfx->DrawBitmap(x, y, 0.0f, 0.0f, 1.0f, 1.0f, size, size, 0xFFFFFFFF, 1);
            gfx->PopBlendMode();
        }
    }
    if (text) {
        const float width = gfx->GetTextWidth(kCounterGlyph, text);
        // The text is centred under the icon, one icon size below its top.
        gfx->DrawText(x + CLevelToolbar::kIconSize / 2.0f - width / 2.0f, y + CLevelToolbar::kIconSize, kCounterGlyph, kCounterGlyph, "%s", text);
    }
}

void CLevelHud::FormatClock(float timeLeft, char *out, int size)
{
    // Seconds are truncated: 75.9 gives 75, shown as 1:15; 65 gives 1:05; below a minute 9.5 shows
    // as 09 and 42 as 42.
    const int seconds = static_cast<int>(timeLeft);
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    if (minutes > 0)
        snprintf(out, static_cast<size_t>(size), rest > 9 ? "%d:%d" : "%d:0%d", minutes, rest);
    else
        snprintf(out, static_cast<size_t>(size), rest > 9 ? "%d" : "0%d", rest);
}

void CLevelHud::DrawFollowMarker(CRendDevice *device, CScene *scene, CTrain *picked, float pickTime, float time)
{
    // The marker shows only while the picked train stands still and for 4 seconds after it was
    // picked.
    if (!picked || !scene || picked->IsRunning() || time - pickTime > kFollowMarkerSeconds)
        return;
    t_list_node<CRailwayVehicle *> *first = FirstNode(picked->GetVehicles());
    if (!first)
        return;
    // The translation column of the first vehicle's world matrix gives its position.
    const float(*world)[4] = first->item->GetWorldMatrix();
    const float position[3] = {
        world[0][3], world[1][3] + kFollowMarkerLift + kFollowMarkerBob * std::sin(kFollowMarkerRate * time),
        world[2][3]};
    scene->RenderVArrow(device, position, time);
}

void CLevelHud::FrameCallback(void *context)
{
    // The context is the HUD passed to AddFrameCallback in the constructor.
    CLevelHud *hud = static_cast<CLevelHud *>(context);
    CLevelCampaign &level = hud->m_level;
    DrawFollowMarker(g_App->GetDevice(), level.GetScene(), level.GetPickedTrain(), level.GetPickTime(),
                     g_App->GameTime());
}
