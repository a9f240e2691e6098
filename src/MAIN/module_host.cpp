/*
 * Keeps the shared slots that modules, editors and the loop read each step. The game module is
 * installed and removed through its activate and done events. The scene slot holds either an
 * outside IAppScene or an adapter owned here that wraps a loaded CScene, and the terrain rays
 * follow the loaded scene. Frame callbacks live in a list but are copied out before they are
 * called. Modal dialogs and choosers are admitted only when the camera is settled. AskYesNo runs
 * nested main loops until a static answer is set, and status and message texts expire by game time
 * when drawn.
 */
#include "MAIN/module_host.h"

#include "MAIN/app_scene.h"
#include "MAIN/application.h"
#include "MAIN/scene_adapter.h"
#include "MAIN/screen_draw.h"
#include "MAIN/text_menu.h"

#include "DEVICE/gfx2d.h"
#include "SCENE/TERRAIN/scene_rays.h"
#include "SCENE/scene.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

// Each record keeps its own list node, so removal needs no search.
struct t_frame_callback {
    t_frame_function function;
    void *context;
    t_list_node<t_frame_callback *> *node;
};

namespace {

constexpr float kStatusBaseSeconds = 1.0f;
constexpr float kStatusSecondsPerCharacter = 0.05f;
constexpr float kMessageBaseSeconds = 1.0f;
constexpr float kMessageSecondsPerCharacter = 0.1f;
constexpr float kStatusSize = 25.0f, kStatusCellHeight = 30.0f, kStatusBelowPointer = 25.0f;
constexpr float kMessageSize = 15.0f, kMessageCellHeight = 20.0f;
constexpr float kMessageX = 15.0f, kMessageY = kUIMessageLineY, kMessageSecondY = 750.0f;
// Text narrower than this is drawn on one line; wider text splits at a break that fits in
// kMessageFitWidth.
constexpr float kMessageOneLineWidth = 984.0f;
constexpr float kMessageFitWidth = 994.0f;
constexpr int kYes = 0;

// Static because the menu's callback receives only the item index; shared, so one question runs at
// a time.
int s_answer = 0;
bool s_answered = false;

// Non-zero raise adds 1, zero subtracts 1: count 1 lowered gives 0, count 0 lowered gives -1 and
// fails the assertion.
int CountAfter(int count, int raise)
{
    const int result = count + (raise ? 1 : -1);
    ASSERT(result >= 0);
    return result;
}

// The only characters a message line may split at.
bool IsLineBreak(char c)
{
    return c == ' ' || c == ',' || c == '.';
}

}  // namespace

CModuleHost::CModuleHost(CApplication &app) : m_app(app) {}

CModuleHost::~CModuleHost()
{
    // Drops the adapter and clears the scene rays; the loaded scene itself is left to its maker.
    SetScene(nullptr);
    m_callbacks.to_head();
    // Frees each callback record by walking the list by count, then frees the list nodes.
    for (int i = m_callbacks.num(); i > 0; --i) {
        delete m_callbacks.copy_item();
        m_callbacks.succ();
    }
    m_callbacks.delete_all();
}

int CModuleHost::SetGameModule(CGameModule *module)
{
    ASSERT(module);
    DeleteGameModule();
    m_module = module;
    return SendGameEvent(GAMEEVENT_ACTIVATE, 0.0f);
}

void CModuleHost::DeleteGameModule()
{
    if (!m_module)
        return;
    // Done is sent before deletion while the module can still answer.
    SendGameEvent(GAMEEVENT_DONE, 0.0f);
    delete m_module;
    m_module = nullptr;
}

int CModuleHost::SendGameEvent(int32_t code, float time, void *data)
{
    if (!m_module)
        return 0;
    t_game_event event;
    event.code = code;
    event.time = time;
    event.data = data;
    return m_module->OnEvent(&event);
}

void CModuleHost::SetScene(IAppScene *scene)
{
    // The rays are cleared only when a loaded scene was current; any adapter goes, so an outside
    // scene replaces it.
    if (m_currentScene)
        SetCurrentSceneRays(nullptr);
    m_currentScene = nullptr;
    m_sceneAdapter.reset();
    m_scene = scene;
}

void CModuleHost::SetCurrentScene(CScene *scene)
{
    if (!scene) {
        SetScene(nullptr);
        return;
    }
    // The adapter is moved in after SetScene, which would otherwise reset the new adapter.
    auto adapter = std::make_unique<CSceneAdapter>(scene);
    SetScene(adapter.get());
    m_sceneAdapter = std::move(adapter);
    m_currentScene = scene;
    SetCurrentSceneRays(scene->GetTerrainRays());
}

void CModuleHost::DeleteCurrentScene()
{
    // Saved before SetScene clears the slot, so the adapter is destroyed before the scene it
    // wraps.
    CScene *scene = m_currentScene;
    SetScene(nullptr);
    delete scene;
}

void CModuleHost::SceneZeroStep()
{
    if (m_scene)
        m_scene->SimulateStep(0.0f, 0.0f);
}

void CModuleHost::SetActiveToolbar(CUIToolbar *toolbar)
{
    // Setting the same toolbar again leaves its open combo lists alone.
    if (m_toolbar && m_toolbar != toolbar) {
        m_toolbar->ForEachChild([](CUIBase *child) {
            if (child->GetType() == UI_TYPE_COMBO) {
                auto *combo = static_cast<CUIComboButton *>(child);
                if (combo->IsListOpen())
                    combo->CloseList();
            }
        });
    }
    m_toolbar = toolbar;
}

bool CModuleHost::IsPointerOverToolbar()
{
    return m_toolbar && m_toolbar->IsPointerOverTree();
}

void CModuleHost::SetSimulationRunning(int running)
{
    // Only a change from off to on resets the loop's last simulation time.
    if (running && !m_simulationRunning)
        m_app.Loop().OnSimulationResumed();
    m_simulationRunning = running;
}

t_frame_callback *CModuleHost::AddFrameCallback(t_frame_function function, void *context)
{
    ASSERT(function);
    auto *callback = new t_frame_callback{function, context, nullptr};
    callback->node = m_callbacks.add_tail(callback);
    return callback;
}

int CModuleHost::RemoveFrameCallback(t_frame_callback *callback)
{
    // Takes a handle from AddFrameCallback not removed yet; always returns 1.
    m_callbacks.delete_node(callback->node);
    delete callback;
    return 1;
}

void CModuleHost::RunFrameCallbacks()
{
    // Function and context are copied to the stack before any call, so callbacks may change the
    // list. Callbacks added during the run wait for the next run, and one removed by an earlier
    // callback in this run is still called.
    ASSERT(m_callbacks.num() <= kMaxFrameCallbacks);
    struct t_call {
        t_frame_function function;
        void *context;
    } calls[kMaxFrameCallbacks];
    const int count = m_callbacks.num();
    m_callbacks.push_state();
    m_callbacks.to_head();
    for (int i = 0; i < count; ++i) {
        const t_frame_callback *callback = m_callbacks.copy_item();
        calls[i] = {callback->function, callback->context};
        m_callbacks.succ();
    }
    m_callbacks.pop_state();
    for (int i = 0; i < count; ++i)
        calls[i].function(calls[i].context);
}

bool CModuleHost::CanShowModal()
{
    return m_app.Camera().IsSettled() && !m_app.Overlays().CreditsShowing();
}

int CModuleHost::ShowModal(CTextMenu *menu)
{
    // Null bypasses CanShowModal, so removal always succeeds.
    if (menu && !CanShowModal())
        return 0;
    if (menu)
        CloseHotkeyHelp();
    m_modal = menu;
    if (menu)
        menu->Reset();
    return 1;
}

int CModuleHost::SetChooser(CUIBase *chooser)
{
    if (chooser && !CanShowModal())
        return 0;
    if (chooser)
        CloseHotkeyHelp();
    m_chooser = chooser;
    return 1;
}

void CModuleHost::CloseHotkeyHelp()
{
    m_app.Hotkeys().SetHotkeyHelp(false);
}

int CModuleHost::AnswerQuestion(int index)
{
    // Index 0 is the first item, "Yes", and gives 1; any other index gives 0.
    s_answer = index == kYes ? 1 : 0;
    s_answered = true;
    return 0;
}

int CModuleHost::AskYesNo(const char *question)
{
    auto menu = std::make_unique<CTextMenu>(AnswerQuestion);
    menu->SetItems(question, "Yes", "No", nullptr);
    s_answer = 0;
    s_answered = false;
    // The question leaves the modal slot however the wait ends, a restart's unwinding
    // included.
    struct t_removal {
        CModuleHost &host;
        CTextMenu *menu;
        ~t_removal()
        {
            if (host.m_modal == menu)
                host.ShowModal(nullptr);
        }
    } removal{*this, menu.get()};

    CMainLoop &loop = m_app.Loop();
    // ShowModal is retried before every step until the camera allows it; a quit returns 0.
    if (!loop.RunNestedLoop([&] { return ShowModal(menu.get()) == 1; }))
        return 0;
    // The wait ends when AnswerQuestion sets s_answered.
    if (!loop.RunNestedLoop([] { return s_answered; }))
        return 0;
    return s_answer;
}

int CModuleHost::LockCamera(int raise)
{
    m_cameraLock = CountAfter(m_cameraLock, raise);
    return m_cameraLock;
}

int CModuleHost::LockUI(int raise)
{
    // The help raises the lock before it shows, so it never closes itself here.
    if (raise)
        CloseHotkeyHelp();
    m_uiLock = CountAfter(m_uiLock, raise);
    return m_uiLock;
}

bool CModuleHost::IsCameraLocked() const
{
    ASSERT(m_cameraLock >= 0);
    return m_cameraLock > 0;
}

bool CModuleHost::IsUILocked() const
{
    ASSERT(m_uiLock >= 0);
    return m_uiLock > 0;
}

int CModuleHost::ShowStatusMessage(const char *text)
{
    // Null counts as empty; longer text is cut to 1023 characters.
    std::snprintf(m_status, sizeof m_status, "%s", text ? text : "");
    m_statusShown = true;
    m_statusStart = m_app.GameTime();
    // "Saved" has 5 characters, so it shows for 1 + 0.25 = 1.25 s.
    m_statusDuration = kStatusBaseSeconds + kStatusSecondsPerCharacter * static_cast<float>(std::strlen(m_status));
    return 0;
}

int CModuleHost::ShowStatusMessageF(const char *format, ...)
{
    char text[sizeof m_status];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return ShowStatusMessage(text);
}

int CModuleHost::ShowMessage(int timed, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_message, sizeof m_message, format, args);
    va_end(args);
    m_messageShown = true;
    ++m_messageSerial;
    m_messageTimed = timed != 0;
    m_messageStart = m_app.GameTime();
    // 20 characters give 3 s; the duration matters only when the message is timed.
    m_messageDuration = kMessageBaseSeconds + kMessageSecondsPerCharacter * static_cast<float>(std::strlen(m_message));
    return timed;
}

void CModuleHost::DrawStatusMessage(CGFX2D *gfx, float time)
{
    if (!m_statusShown || !m_status[0])
        return;
    // An expired status clears its flag and is not drawn.
    if (m_statusStart + m_statusDuration < time) {
        m_statusShown = false;
        return;
    }
    char shown[kMaxDrawnCharacters + 1];
    CutForDrawing(m_status, shown);
    const float width = gfx->GetTextWidth(kStatusSize, shown);
    // Clamped so the right edge stays inside the virtual screen and x stays at or above 0.
    const float x = std::max(0.0f, std::min(static_cast<float>(m_app.Input().MouseX()), kVirtualScreenWidth - width));
    const float y = static_cast<float>(m_app.Input().MouseY()) + kStatusBelowPointer;
    gfx->DrawText(x, y, kStatusSize, kStatusCellHeight, "%s", shown);
}

void CModuleHost::DrawMessage(CGFX2D *gfx, float time)
{
    if (!m_messageShown || !m_message[0])
        return;
    // An untimed message stays until it is replaced.
    if (m_messageTimed && m_messageStart + m_messageDuration < time) {
        m_messageShown = false;
        return;
    }
    char shown[kMaxDrawnCharacters + 1];
    CutForDrawing(m_message, shown);
    if (gfx->GetTextWidth(kMessageSize, shown) < kMessageOneLineWidth) {
        gfx->DrawText(kMessageX, kMessageY, kMessageSize, kMessageCellHeight, "%s", shown);
        return;
    }
    // Walks back from the fitting count to a break: if fits is 10 and shown[7] is a space, cut is
    // 7, and the second line starts at 8, skipping the space. With no break, the text splits
    // mid-word at fits.
    const int fits = gfx->CountFittingCharacters(kMessageFitWidth, kMessageSize, shown);
    int cut = fits;
    while (cut > 0 && !IsLineBreak(shown[cut]))
        --cut;
    const bool atBreak = cut > 0 || IsLineBreak(shown[0]);
    if (!atBreak)
        cut = fits;
    gfx->DrawText(kMessageX, kMessageY, kMessageSize, kMessageCellHeight, "%.*s", cut, shown);
    gfx->DrawText(kMessageX, kMessageSecondY, kMessageSize, kMessageCellHeight, "%s", shown + cut + (atBreak ? 1 : 0));
}
