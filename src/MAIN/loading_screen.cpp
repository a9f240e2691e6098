/*
 * Draws the loading screen from state that the loader sets in order: InitLoadingScreen for the
 * stage count and the random train pictures, then for each stage BeginProgress, any number of
 * SetProgress calls that each draw a full frame, and EndProgress, which advances the stage so the
 * train starts the next one further along. The picture and the level information are held as
 * pointers, so they must stay valid while the screen can draw. The device, the application
 * textures and the pause state all come through the host.
 */
#include "MAIN/loading_screen.h"

#include "MAIN/app_texture_ids.h"
#include "MAIN/screen_draw.h"
#include "MAIN/screen_host.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "platform/win/crt_rand.h"

namespace {

constexpr int kProgressPictures = 3;
constexpr float kDetailTilesAcross = 7.0f;
constexpr float kDetailTilesDown = 5.0f;
constexpr float kBarX = 312.0f, kBarY = 688.0f, kBarWidth = 400.0f, kBarHeight = 80.0f;
// The train runs inside the bar's groove.
constexpr float kTrackLeft = 335.0f, kTrackTop = 713.0f, kTrackRight = 687.0f, kTrackBottom = 741.0f;
constexpr float kTrackLength = 353.0f;
constexpr float kCarWidth = 80.0f, kCarHeight = 30.0f;
constexpr int kWagons = 5;
constexpr float kTitleY = 110.0f, kTitleCellWidth = 55.0f, kTitleCellHeight = 60.0f;
constexpr float kFinishedY = 160.0f;
constexpr float kCreatedByY = 190.0f, kCreatedByCellWidth = 30.0f, kCreatedByCellHeight = 35.0f;
constexpr float kAuthorY = 230.0f;
constexpr float kDescriptionY = 340.0f, kDescriptionSpacing = 20.0f;
constexpr float kSmallCellWidth = 20.0f, kSmallCellHeight = 25.0f;

}  // namespace

int ProgressPictureChoice()
{
    // Integer division keeps the result within 0 to 2: a rand() of 10922 gives 32766 / 32768 = 0,
    // and 10923 gives 32769 / 32768 = 1.
    return platform::CrtRand() * kProgressPictures / (platform::kCrtRandMax + 1);
}

CLoadingScreen::CLoadingScreen(IScreenHost &host) : m_host(host) {}

void CLoadingScreen::SetPicture(t_bitmap *picture, int shown)
{
    m_picture = picture;
    m_pictureShown = shown;
}

void CLoadingScreen::SetLevelInfo(const t_loading_info *info)
{
    m_info = info;
}

void CLoadingScreen::InitLoadingScreen(int stages)
{
    m_stages = stages;
    m_stage = 0;
    // Each picture is chosen on its own, so the engine and the wagons may differ; each choice is
    // an offset added to the first texture id of its kind.
    m_wagonChoice = ProgressPictureChoice();
    m_engineChoice = ProgressPictureChoice();
}

void CLoadingScreen::BeginProgress(const char *, int total, int start)
{
    m_total = total;
    m_value = start;
    // While up, the device's redraw request draws this screen instead of a game frame, until
    // EndProgress.
    m_up = true;
}

void CLoadingScreen::SetProgress(int value)
{
    m_value = value;
    DrawLoadingScreen();
}

void CLoadingScreen::EndProgress()
{
    ++m_stage;
    m_up = false;
}

float CLoadingScreen::TrainFront() const
{
    // Example: 4 stages, stage 1, value 50 of 100 gives 335 + 88.25 x 1.5 = 467.375; a stage count
    // of 0 or less counts as 1.
    const float done = m_total > 0 ? static_cast<float>(m_value) / static_cast<float>(m_total) : 0.0f;
    const int stages = m_stages > 0 ? m_stages : 1;
    return kTrackLeft + kTrackLength / static_cast<float>(stages) * (static_cast<float>(m_stage) + done);
}

void CLoadingScreen::DrawLoadingScreen()
{
    // While paused, nothing happens at all: no scene, no present and no message pump.
    if (m_host.IsPaused())
        return;
    CRendDevice *device = m_host.GetDevice();
    CGFX2D *gfx = device->GetGFX2D();
    device->BeginScene();
    gfx->Begin2D();
    if (m_picture) {
        DrawTextureRect(gfx, m_picture, 0.0f, 0.0f, kVirtualScreenWidth, kVirtualScreenHeight, 0.0f, 0.0f, 1.0f, 1.0f);
        // The lighter detail texture goes over the game's picture, and over any picture in the
        // editor.
        const int detail = m_host.IsEditor() || m_pictureShown ? APPTEX_DETAIL_LIGHT : APPTEX_DETAIL;
        if (t_bitmap *texture = m_host.GetAppTexture(detail)) {
            gfx->PushBlendMode(BLEND2D_MODULATE, texture);
            gfx->DrawBitmap(0.0f, 0.0f, 0.0f, 0.0f, kDetailTilesAcross, kDetailTilesDown, kVirtualScreenWidth,
                            kVirtualScreenHeight, kOpaqueWhite, 0);
            gfx->PopBlendMode();
        }
    } else {
        // Without a picture the screen is cleared to black, and only the bar, the train and the
        // text show.
        device->Clear(CLEARFLAG_COLOR, 0, 0, 0);
    }
    DrawTextureRect(gfx, m_host.GetAppTexture(APPTEX_PROGRESS_BAR), kBarX, kBarY, kBarWidth, kBarHeight, 0.0f, 0.0f,
                    1.0f, 1.0f);
    DrawProgressTrain();
    DrawLevelInfo();
    gfx->End2D();
    gfx->FlushLines();
    device->EndScene();
    device->Present();
    m_host.PumpMessages();
}

void CLoadingScreen::DrawProgressTrain()
{
    CGFX2D *gfx = m_host.GetDevice()->GetGFX2D();
    t_bitmap *engine = m_host.GetAppTexture(APPTEX_PROGRESS_ENGINE + m_engineChoice);
    t_bitmap *wagon = m_host.GetAppTexture(APPTEX_PROGRESS_WAGON + m_wagonChoice);
    if (!engine || !wagon)
        return;
    const float front = TrainFront();
    gfx->BeginClipRect(kTrackLeft, kTrackTop, kTrackRight, kTrackBottom);
    // The engine's right edge is at the front, and wagon i runs from front - 80 x i, so the cars
    // touch and the train is 480 wide; the clip hides what lies outside the groove, so at a front
    // of 335 the whole train is out of sight to the left.
    DrawTextureRect(gfx, engine, front - kCarWidth, kTrackTop, kCarWidth, kCarHeight, 0.0f, 0.0f, 1.0f, 1.0f);
    for (int i = 2; i <= kWagons + 1; ++i)
        DrawTextureRect(gfx, wagon, front - kCarWidth * i, kTrackTop, kCarWidth, kCarHeight, 0.0f, 0.0f, 1.0f, 1.0f);
    gfx->EndClipRect(kTrackLeft, kTrackTop, kTrackRight, kTrackBottom);
}

void CLoadingScreen::DrawLevelInfo()
{
    if (!m_info)
        return;
    CGFX2D *gfx = m_host.GetDevice()->GetGFX2D();
    DrawCentredText(gfx, kTitleY, kTitleCellWidth, kTitleCellHeight, m_info->title);
    if (m_info->alreadyFinished)
        DrawCentredText(gfx, kFinishedY, kSmallCellWidth, kSmallCellHeight, "(already finished)");
    // A null or empty author skips both the heading and the name.
    if (m_info->author && m_info->author[0]) {
        DrawCentredText(gfx, kCreatedByY, kCreatedByCellWidth, kCreatedByCellHeight, "Created by");
        DrawCentredText(gfx, kAuthorY, kSmallCellWidth, kSmallCellHeight, m_info->author);
    }
    for (int i = 0; i < m_info->descriptionLines; ++i)
        DrawCentredText(gfx, kDescriptionY + kDescriptionSpacing * i, kSmallCellWidth, kSmallCellHeight,
                        m_info->description[i]);
}
