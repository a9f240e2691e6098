// The frame half of the main loop: rendering, sound updates, pausing and the device's
// and window's events.
#include "MAIN/main_loop.h"

#include "MAIN/app_scene.h"
#include "MAIN/application.h"
#include "MAIN/text_menu.h"
#include "MAIN/view_queries.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "INPUT/input.h"
#include "SOUND/music_player.h"
#include "SOUND/sound_system.h"
#include "UI/ui_toolbar.h"
#include "platform/win/window_sdl.h"

#include <cmath>

namespace {

constexpr int kViewTransform = 2;
constexpr float kFovX = 90.0f, kFovY = 75.0f, kNear = 60.0f;
constexpr float kFarDistance = 17000.0f;
constexpr float kSecondViewValue = 4.0f;
constexpr float kStatisticsInterval = 1.0f;
constexpr float kInfoBandY = 740.0f, kInfoBandHeight = 28.0f;
constexpr uint32_t kInfoBandColor = 0xFF7F7F00;
constexpr float kInfoCellWidth = 13.0f, kInfoCellHeight = 15.0f;
constexpr float kInfoLeftX = 20.0f, kInfoRightX = 875.0f;
constexpr float kStatusLinesY = 630.0f, kStatusLinesCellWidth = 17.0f, kStatusLinesCellHeight = 22.0f;
constexpr float kCursorSize = 48.0f;
constexpr float kTrianglesPerMillion = 1000000.0f;

// The device event codes that OnDeviceEvent handles; any other code is ignored.
enum : int {
    DEVICE_CLOSE = 0,
    DEVICE_SIZE = 1,
    DEVICE_REDRAW = 3,
    DEVICE_MAXIMISED = 7,
    DEVICE_MINIMISED = 8,
    DEVICE_FOCUS = 9,
    DEVICE_UNFOCUS = 10,
};

}  // namespace

void CMainLoop::RenderFrame(float time, int present)
{
    CRendDevice *device = m_app.GetDevice();
    if (!device)
        return;
    CModuleHost &modules = m_app.Modules();
    const float frameLength = time - m_lastFrameTime;
    // The next frame is due one interval after the last due time; when the loop has fallen behind,
    // it is set one interval from now instead of from a time already past.
    m_nextFrameTime += kFrameInterval;
    if (m_nextFrameTime < time)
        m_nextFrameTime = time + kFrameInterval;

    m_app.Camera().CameraAnimation(time);
    modules.SendGameEvent(GAMEEVENT_UPDATE, time);
    // Statistics are recomputed once more than a second has passed: 45 frames over 1.5 s gives 30
    // frames per second. The counts then restart, and this frame is counted in the new window.
    if (time - m_statisticsTime > kStatisticsInterval) {
        const float elapsed = static_cast<float>(time - m_statisticsTime);
        m_framesPerSecond = static_cast<float>(m_statisticsFrames) / elapsed;
        m_trianglesPerSecond = static_cast<float>(m_statisticsTriangles) / elapsed;
        m_statisticsFrames = 0;
        m_statisticsTriangles = 0;
        m_statisticsTime = time;
    }
    // The sky covers every pixel the rest of the scene leaves; drawn as lines, switched
    // off or not shown at all, it would leave the last frame showing through.
    const bool skyCovers = m_sceneView && m_app.GetRenderSwitch(IAppServices::kSwitchSky) &&
                           !m_app.GetRenderSwitch(IAppServices::kSwitchWireframe);
    // Depth is cleared only when the scene is drawn; without the scene view only colour is
    // cleared.
    device->Clear((m_sceneView ? CLEARFLAG_DEPTH : 0) | (skyCovers ? 0 : CLEARFLAG_COLOR), 0, 0, 0);
    device->BeginScene();

    CCamera &camera = m_app.Camera().GetCamera();
    float position[3];
    camera.GetPosition(position);
    // The shake lifts the camera only for the view matrix; the true position is put back after the
    // scene is drawn, so the lift never builds up in the camera.
    const float lift = m_app.Overlays().CameraShakeLift(time);
    const float shaken[3] = {position[0], position[1] + lift, position[2]};
    camera.SetPosition(shaken);
    float view[16];
    camera.GetViewMatrix(view);
    device->SetTransform(kViewTransform, view);
    device->SetPerspective(kFovX, kFovY, kNear, kFarDistance);
    IAppScene *scene = modules.GetScene();
    if (m_sceneView && scene) {
        scene->Render(device, kFarDistance, kSecondViewValue, &camera, time, frameLength, 0);
        if (m_app.Hotkeys().MapView())
            scene->RenderMapView(device, &camera, shaken, kMapViewScale, kFarDistance, kSecondViewValue, time, frameLength);
    }
    camera.SetPosition(position);

    DrawFrame2D(time, frameLength);
    device->EndScene();
    if (present)
        device->Present();

    ++m_statisticsFrames;
    m_statisticsTriangles += device->GetRenderStats()->primitives;
    // Sound updates run at most once per kSoundInterval and never with the no-sound option;
    // vehicle sounds are updated before the listener is set and the sound event is sent.
    if (time - m_lastSoundTime > kSoundInterval && !m_app.CommandLine().noSound) {
        if (scene)
            scene->UpdateVehicleSounds();
        SoundUpdate(time);
        m_lastSoundTime = time;
        ++m_soundFrames;
    }
    // The next frame's length is measured from this frame's time.
    m_lastFrameTime = time;
    ++m_graphicsFrames;
    modules.SendGameEvent(GAMEEVENT_FRAME_END, time);
}

void CMainLoop::DrawFrame2D(float time, float frameLength)
{
    CRendDevice *device = m_app.GetDevice();
    CGFX2D *gfx = device->GetGFX2D();
    CModuleHost &modules = m_app.Modules();
    CHotkeys &hotkeys = m_app.Hotkeys();
    gfx->Begin2D();
    // Drawn first, the render-info band lies beneath everything else drawn in 2D.
    if (hotkeys.RenderInfo())
        DrawRenderInfo();
    modules.RunFrameCallbacks();
    modules.SendGameEvent(GAMEEVENT_OVERLAY, time);
    // Turning UI drawing off with Ctrl+F1 hides only the toolbar and the chooser; the status
    // lines, the help, the modal dialog and the cursor still show.
    if (hotkeys.UIDrawing()) {
        if (CUIToolbar *toolbar = modules.GetActiveToolbar())
            toolbar->Render(device, 1, 0);
        if (CUIBase *chooser = modules.GetChooser())
            chooser->Render(device, 1, 0);
    }
    m_app.Overlays().DrawStatusLines(gfx, time, kStatusLinesY, kStatusLinesCellWidth, kStatusLinesCellHeight);
    if (m_app.Overlays().CreditsShowing())
        m_app.Overlays().DrawCredits(gfx, frameLength);
    if (hotkeys.HotkeyHelp())
        m_app.Overlays().DrawHotkeyHelp(gfx, m_app.IsEditor());
    // The modal dialog takes every input: under the help screen a click would answer a
    // question the player never saw, so it lies over every screen.
    if (CTextMenu *modal = modules.GetModal())
        modal->Render(device);
    // The software cursor is drawn after the modal dialog and so lies over it; it needs both the
    // developer switch and the configuration's soft_cursor.
    if (hotkeys.SoftCursorAllowed() && m_app.Config().soft_cursor) {
        if (t_bitmap *cursor = m_app.GetAppTexture(APPTEX_CURSOR)) {
            gfx->PushBlendMode(BLEND2D_ALPHA, cursor);
            gfx->DrawBitmap(static_cast<float>(m_app.Input().MouseX()), static_cast<float>(m_app.Input().MouseY()),
                            0.0f, 0.0f, 1.0f, 1.0f, kCursorSize, kCursorSize, 0xFFFFFFFF, 1);
            gfx->PopBlendMode();
        }
    }
    // The status message and the message are drawn last, over the cursor.
    modules.DrawStatusMessage(gfx, time);
    modules.DrawMessage(gfx, time);
    gfx->End2D();
}

void CMainLoop::DrawRenderInfo()
{
    CRendDevice *device = m_app.GetDevice();
    CGFX2D *gfx = device->GetGFX2D();
    const t_render_stats *stats = device->GetRenderStats();
    gfx->PushBlendMode(BLEND2D_ALPHA, nullptr);
    // The band spans the full 1024-unit width at y 740.
    gfx->FillRect(0.0f, kInfoBandY, 1024.0f, kInfoBandHeight, kInfoBandColor);
    gfx->PopBlendMode();
    gfx->DrawText(kInfoLeftX, kInfoBandY, kInfoCellWidth, kInfoCellHeight,
                  "Tris %d Verts %d ; %d RsChng. %d TxChng, %d GrFrames, %d SndFrames ", stats->primitives,
                  stats->vertices, stats->state_changes, stats->texture_binds, m_graphicsFrames, m_soundFrames);
    // Triangles per second are shown in millions: 2,500,000 shows as 2.500.
    gfx->DrawText(kInfoRightX, kInfoBandY, kInfoCellWidth, kInfoCellHeight, "%3.1f FPS %3.3f MTris.s-1",
                  m_framesPerSecond, m_trianglesPerSecond / kTrianglesPerMillion);
}

// Sound never stops the game: a failed bracket is logged by the sound system itself.
void CMainLoop::SoundUpdate(float time)
{
    CSoundSystem *sound = m_app.Sound().GetSoundSystem();
    if (!sound)
        return;
    // The modules' sound event falls between Clear and Flush, after the listener has been set from
    // the inverse view matrix of the camera, whose unshaken position RenderFrame has already put
    // back.
    sound->Clear();
    float listener[16];
    m_app.Camera().GetCamera().GetInverseViewMatrix(listener);
    sound->SetListener(listener);
    m_app.Modules().SendGameEvent(GAMEEVENT_SOUND, time);
    sound->Flush();
}

void CMainLoop::PauseApplication(int pause)
{
    CGameClock &clock = m_app.Clock();
    // Only a real change in the clock's state goes further, so repeated focus or minimise events
    // neither switch the input twice nor touch the sound.
    if (!(pause ? clock.Pause() : clock.Resume()))
        return;
    if (CInput *input = m_app.GetInput())
        input->SetEnabled(pause ? 0 : 1);
    // A resume keeps the effects silent when the player switched them off.
    if (CSoundSystem *sound = m_app.Sound().GetSoundSystem())
        sound->Mute(pause || m_app.Sound().SoundsOff() ? 1 : 0);
}

int CMainLoop::DeviceEventCallback(int code, int *size, void *)
{
    // The device calls this static function: it reaches the loop through g_App, does nothing while
    // g_App is null, and passes size on as the event's data.
    if (g_App)
        g_App->Loop().OnDeviceEvent(code, size);
    return 0;
}

void CMainLoop::OnDeviceEvent(int code, const void *data)
{
    switch (code) {
    case DEVICE_CLOSE:
        m_app.CloseWindow();
        break;
    case DEVICE_SIZE:
        if (data) {
            // The data holds the width and then the height.
            const int *size = static_cast<const int *>(data);
            m_app.Input().SetScreenSize(size[0], size[1]);
        }
        // The 2D scale is updated even when no size came with the event.
        if (CRendDevice *device = m_app.GetDevice())
            device->GetGFX2D()->UpdateScale();
        break;
    case DEVICE_REDRAW:
        // The loading screen comes first; otherwise a frame is redrawn and presented only while
        // paused, at m_stepTime.
        if (m_app.Loading().IsUp())
            m_app.Loading().DrawLoadingScreen();
        else if (IsPaused())
            RenderFrame(m_stepTime, 1);
        break;
    // Maximising or regaining focus resumes and minimising or losing focus pauses;
    // PauseApplication ignores a repeat of either.
    case DEVICE_MAXIMISED:
    case DEVICE_FOCUS:
        PauseApplication(0);
        break;
    case DEVICE_MINIMISED:
    case DEVICE_UNFOCUS:
        PauseApplication(1);
        break;
    default:
        break;
    }
}

platform::LRESULT CMainLoop::AppWindowProc(platform::HWND window, uint32_t message, platform::WPARAM wparam,
                                           platform::LPARAM lparam)
{
    platform::HWND main = m_app.GetMainWindow();
    // Only messages for the main window are expected here, or for any window before the main one
    // is known.
    ASSERT(!main || window == main);
    if (message == WM_MUSICNOTIFY) {
        // A failure of the music player's event handling is only logged.
        if (CMusicPlayer *music = m_app.Sound().GetMusicPlayer())
            if (!music->HandleEvent())
                DebugLog("%s", "AppWindowProc(): the music player's event handling failed");
    } else if (message == platform::WM_ACTIVATEAPP) {
        m_app.SetActive(wparam != 0);
    }
    // Every message, handled or not, still goes on to the default window procedure.
    return platform::DefWindowProc(window, message, wparam, lparam);
}
