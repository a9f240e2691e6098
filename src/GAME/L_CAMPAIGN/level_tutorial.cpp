/*
 * Runs a level's tutorial script step by step. RunTutorial ends any earlier camera flight, flies a
 * spline camera to the train or piece the step names, and starts a timed wait for wait and watch
 * steps. UpdateWait and Advance move on to the next step. The frame callback registered by the
 * constructor draws the step text, the continue prompt, the target marker and the arrow over the
 * toolbar every frame, using m_flightTrain, m_marked and m_markerPosition set by FlyToTarget. The
 * Allows* and GetAllowedButtons queries limit what the player may do to what the current step asks
 * for, and allow everything when there is no script.
 */
#include "GAME/L_CAMPAIGN/level_tutorial.h"

#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/L_CAMPAIGN/level_hud.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"
#include "GAME/game_splinecam.h"

#include "MAIN/application.h"

#include "COMMON/reporters.h"
#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/scene.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr float kTextGlyphWidth = 20.0f;
constexpr float kTextGlyphHeight = 25.0f;
constexpr float kTextY = 200.0f;
constexpr float kSecondLineY = 225.0f;
constexpr float kWrappedTextX = 20.0f;
constexpr float kContinueGlyphWidth = 15.0f;
constexpr float kContinueGlyphHeight = 20.0f;
// The continue prompt moves down by one line height when the text wraps to two lines.
constexpr float kContinueY = 230.0f;           // under one line
constexpr float kContinueWrappedY = 255.0f;    // under two
const char *const kClickToContinueText = "Click to continue ...";

// The arrow pulsing over the toolbar button the step asks for.
constexpr int kButtonArrowTexture = 20;
// The arrow is centred 10 right of the button's x at y 115, 32 half-wide, and its scale pulses
// between 0.8 and 1.2.
constexpr float kButtonArrowY = 115.0f;
constexpr float kButtonArrowOffset = 10.0f;
constexpr float kButtonArrowHalf = 32.0f;
constexpr float kButtonArrowPulse = 0.2f;
constexpr float kButtonArrowRate = 8.0f;

// How far the marker floats over its target: over a train's or a point's top, and
// higher over a piece shown with its model.
constexpr float kMarkerLift = 50.0f;
constexpr float kModelMarkerLift = 100.0f;

// A line may be broken only at these characters, and the character is dropped at the cut.
bool IsCutCharacter(char c)
{
    return c == ' ' || c == ',' || c == '.';
}

// The first vehicle's place and the top of its model over it.
void TrainTop(CTrain *train, float position[3])
{
    // The train must have at least one vehicle; FlyToTarget checks this before it first calls
    // here.
    CRailwayVehicle *first = FirstNode(train->GetVehicles())->item;
    // Column 3 of the world matrix holds the translation.
    const float(*world)[4] = first->GetWorldMatrix();
    for (int k = 0; k < 3; ++k)
        position[k] = world[k][3];
    float top = 0.0f, bottom = 0.0f;
    if (IRailwayModel *model = first->GetModel(0))
        model->GetHeights(&top, &bottom);
    position[1] += top;
}

// Returns the first record whose train has the id; records without a train are skipped.
CTrain *FindTrainIn(const std::vector<std::unique_ptr<t_train_record>> &records, int32_t id)
{
    for (const auto &record : records)
        if (record->train && record->train->GetId() == id)
            return record->train;
    return nullptr;
}

}  // namespace

CLevelTutorial::CLevelTutorial(CLevelCampaign &level)
    : m_level(level), m_script(GetTutorialScript(level.GetLevelIndex()))
{
    // The frame callback gets this object as its context, so drawing starts as soon as the
    // tutorial exists.
    m_callback = g_App->Modules().AddFrameCallback(FrameCallback, this);
    ASSERT(m_callback);
}

CLevelTutorial::~CLevelTutorial()
{
    // The flight is deleted before the callback is removed; the destructor's ASSERT expects the
    // removal to succeed.
    EndFlight();
    ASSERT(g_App->Modules().RemoveFrameCallback(m_callback));
}

void CLevelTutorial::SetScript(const t_tutorial_script *script)
{
    EndFlight();
    m_script = script;
    m_step = 0;
}

const t_tutorial_step &CLevelTutorial::GetCurrentStep() const
{
    // A null script is read as an empty script with no steps.
    static const t_tutorial_script kNoScript = {nullptr, 0};
    return GetTutorialStep(m_script ? *m_script : kNoScript, m_step);
}

void CLevelTutorial::RunTutorial(float time)
{
    // EndFlight also clears the wait and the marker, so every step starts from nothing.
    EndFlight();
    const t_tutorial_step &step = GetCurrentStep();
    FlyToTarget(step, time);
    // Only these three ops wait, with param2 used as the duration in game time.
    if (step.op == TUTORIAL_WAIT || step.op == TUTORIAL_WATCH_TRAIN || step.op == TUTORIAL_WATCH_PIECE) {
        m_waitActive = true;
        m_waitStart = time;
        m_waitDuration = static_cast<float>(step.param2);
    }
}

bool CLevelTutorial::FlyToTarget(const t_tutorial_step &step, float time)
{
    CScene *scene = m_level.GetScene();
    CTrain *train = nullptr;
    CBaseTrack *piece = nullptr;
    switch (step.op) {
    case TUTORIAL_ORDER_SERVICE:
        train = FindTrainIn(m_level.GetServiceTrains(), step.param1);
        break;
    case TUTORIAL_START_TRAIN:
    case TUTORIAL_WATCH_TRAIN:
        train = FindTrainIn(m_level.GetTrainsToSave(), step.param1);
        break;
    // Trains to save are searched before service trains.
    case TUTORIAL_SHOW_TRAIN:
        train = FindTrainIn(m_level.GetTrainsToSave(), step.param1);
        if (!train)
            train = FindTrainIn(m_level.GetServiceTrains(), step.param1);
        break;
    case TUTORIAL_SWITCH_POINT:
    case TUTORIAL_SHOW_PIECE_MARKED:
    case TUTORIAL_SHOW_PIECE:
    case TUTORIAL_WATCH_PIECE:
        if (scene && scene->GetRailwayGraph())
            piece = scene->GetRailwayGraph()->FindTrack(step.param1);
        break;
    default:
        break;
    }
    // No flight is started and m_marked stays false when there is no scene, or neither a piece nor
    // a train with a vehicle.
    if (!scene || (!piece && (!train || !FirstNode(train->GetVehicles()))))
        return false;
    m_flight = new (std::nothrow) CSplineCam(scene);
    ASSERT(m_flight);
    // The watch ops fly the camera without drawing the marker arrow.
    const bool marked = step.op == TUTORIAL_ORDER_SERVICE || step.op == TUTORIAL_START_TRAIN ||
                        step.op == TUTORIAL_SWITCH_POINT || step.op == TUTORIAL_SHOW_TRAIN ||
                        step.op == TUTORIAL_SHOW_PIECE_MARKED;
    if (train) {
        m_flightTrain = train;
        m_flight->AddTrainStop(train, step.x, step.y);
        // This is only the first placement; DrawTutorialText moves the marker each frame to follow
        // the train.
        TrainTop(train, m_markerPosition);
        m_markerPosition[1] += kMarkerLift;
    } else {
        float radius = 0.0f;
        // The marker starts at the piece's bounding-sphere centre.
        piece->GetBoundingSphere(m_markerPosition, &radius);
        m_flight->AddPointStop(m_markerPosition, step.x, step.y);
        float top = 0.0f, bottom = 0.0f;
        // Example: a model top of 12 puts the marker 112 above the centre; otherwise it is 50.
        if (step.op == TUTORIAL_SHOW_PIECE_MARKED && piece->GetModel()) {
            piece->GetModel()->GetHeights(&top, &bottom);
            m_markerPosition[1] += top + kModelMarkerLift;
        } else {
            m_markerPosition[1] += kMarkerLift;
        }
    }
    m_flight->SetActive(1);
    // The flight is activated and then set off toward its first stop at time.
    m_flight->NextStop(time);
    m_marked = marked;
    return true;
}

void CLevelTutorial::Advance(float time)
{
    // There is no upper bound here; once m_step reaches the script's count, DrawTutorialText draws
    // nothing.
    ++m_step;
    RunTutorial(time);
}

void CLevelTutorial::UpdateWait(float time)
{
    // Example: a start of 10 and a duration of 3 advance on the first call with a time of 13 or
    // more.
    if (!m_waitActive || time - m_waitStart < m_waitDuration)
        return;
    // The flag is cleared before Advance, which may set it again for the next waiting step.
    m_waitActive = false;
    Advance(time);
}

void CLevelTutorial::UpdateFlight(t_game_event *event)
{
    if (m_flight)
        m_flight->Update(event);
}

void CLevelTutorial::EndFlight()
{
    delete m_flight;
    m_flight = nullptr;
    m_flightTrain = nullptr;
    m_marked = false;
    m_waitActive = false;
}

void CLevelTutorial::OnTrainRemoved(CTrain *train)
{
    // Only a flight following this train is dropped; the wait keeps running, so a watch step still
    // advances on time.
    if (!train || train != m_flightTrain)
        return;
    delete m_flight;
    m_flight = nullptr;
    m_flightTrain = nullptr;
    m_marked = false;
}

int32_t CLevelTutorial::GetAllowedButtons() const
{
    if (!m_script)
        return kTutorialAllButtons;
    const t_tutorial_step &step = GetCurrentStep();
    // Outside a button-press step the mask is 0 and every toolbar button is refused.
    return step.op == TUTORIAL_PRESS_BUTTON ? step.param1 : 0;
}

bool CLevelTutorial::AllowsTrainOrder(int32_t trainId, int function) const
{
    if (!m_script)
        return true;
    const t_tutorial_step &step = GetCurrentStep();
    if (step.op == TUTORIAL_ORDER_SERVICE)
        return trainId == step.param1;
    if (step.op == TUTORIAL_START_TRAIN)
        return trainId == step.param1 && function == FUNCTION_GO;
    return false;
}

bool CLevelTutorial::AllowsPointSwitch(int32_t pieceId) const
{
    if (!m_script)
        return true;
    const t_tutorial_step &step = GetCurrentStep();
    return step.op == TUTORIAL_SWITCH_POINT && pieceId == step.param1;
}

bool CLevelTutorial::AllowsTeleportClick() const
{
    return !m_script || GetCurrentStep().op == TUTORIAL_CLICK_TELEPORT;
}

bool CLevelTutorial::IsMessageStep() const
{
    return m_script && IsTutorialMessageStep(GetCurrentStep());
}

int CLevelTutorial::WrapText(CGFX2D *gfx, const char *text, float width, float gw, std::string lines[2])
{
    // Text narrower than width stays on a single line.
    if (gfx->GetTextWidth(gw, text) < width) {
        lines[0] = text;
        lines[1].clear();
        return 1;
    }
    // The search runs back from the last fitting character. Example: with 12 of "Press the button"
    // fitting, the space at index 9 splits it into "Press the" and "button".
    const int fit = gfx->CountFittingCharacters(width, gw, text);
    int cut = fit - 1;
    while (cut >= 0 && !IsCutCharacter(text[cut]))
        --cut;
    const size_t length = strlen(text);
    if (cut >= 0) {
        lines[0].assign(text, static_cast<size_t>(cut));
        lines[1].assign(text + cut + 1, length - static_cast<size_t>(cut) - 1);
    } else {
        lines[0].assign(text, static_cast<size_t>(fit));
        lines[1].assign(text + fit, length - static_cast<size_t>(fit));
    }
    return 2;
}

void CLevelTutorial::DrawTutorialText(CGFX2D *gfx, float time)
{
    // A stopped level or a finished script draws nothing at all.
    if (!m_script || m_level.IsStopped() || m_step >= m_script->count)
        return;
    const t_tutorial_step &step = GetCurrentStep();
    if (m_marked) {
        if (m_flightTrain) {
            // A train target is measured again every frame, so the arrow follows the moving train;
            // a piece marker stays where it was put.
            TrainTop(m_flightTrain, m_markerPosition);
            m_markerPosition[1] += kMarkerLift;
        }
        if (CRendDevice *device = g_App->GetDevice())
            m_level.GetScene()->RenderVArrow(device, m_markerPosition, time);
    }
    std::string lines[2];
    const int count = step.text ? WrapText(gfx, step.text, kTextWidth, kTextGlyphWidth, lines) : 0;
    // One line goes through Printf, which takes no x; two lines are drawn from x 20.
    if (count == 1) {
        gfx->Printf(kTextY, kTextGlyphWidth, kTextGlyphHeight, "%s", lines[0].c_str());
    } else if (count == 2) {
        gfx->DrawText(kWrappedTextX, kTextY, kTextGlyphWidth, kTextGlyphHeight, "%s", lines[0].c_str());
        gfx->DrawText(kWrappedTextX, kSecondLineY, kTextGlyphWidth, kTextGlyphHeight, "%s", lines[1].c_str());
    }
    if (IsTutorialMessageStep(step))
        gfx->Printf(count == 2 ? kContinueWrappedY : kContinueY, kContinueGlyphWidth, kContinueGlyphHeight, "%s",
                    kClickToContinueText);
    if (step.op == TUTORIAL_PRESS_BUTTON && step.param1) {
        // The lowest function bit among 1 to 5 is chosen, otherwise "Go !": a mask of 0x04 points
        // at function 3.
        int function = FUNCTION_BUILDER;
        while (function < FUNCTION_GO && !(step.param1 & (1 << (function - 1))))
            ++function;
        const float x = m_level.GetToolbar()->GetButtonX(function);
        // A button that is not shown gets no arrow.
        if (x >= 0.0f) {
            const float scale = 1.0f + kButtonArrowPulse * std::sin(kButtonArrowRate * time);
            // Offsetting by half the scaled size keeps the pulsing arrow centred on the same
            // point.
            m_level.GetHud()->DrawIcon(gfx, x + kButtonArrowOffset - kButtonArrowHalf * scale,
                                       kButtonArrowY - kButtonArrowHalf * scale, kButtonArrowTexture, nullptr, scale);
        }
    }
}

void CLevelTutorial::FrameCallback(void *context)
{
    CRendDevice *device = g_App->GetDevice();
    // Without a device nothing is drawn; the context is the tutorial registered in the
    // constructor.
    if (device)
        static_cast<CLevelTutorial *>(context)->DrawTutorialText(device->GetGFX2D(), g_App->GameTime());
}
