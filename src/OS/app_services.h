#pragma once

#include "OS/timer_system.h"
#include "platform/win/window_messages.h"

// What the engine platform uses of the application, behind one program-wide pointer.
// Until the application installs itself the defaults answer: the game clock is the raw
// clock, and there is no timer system, main window or input object. Holders of later
// subsystems extend this interface (the railway's, for one).

class CInput;
class CTextMenu;
class CUIBase;
struct t_bitmap;

class IAppServices {
public:
    // Starts with detail level 4's distances.
    IAppServices();
    virtual ~IAppServices() = default;

    // The game clock in seconds, paused time excluded. Called on the timer thread as
    // well as the main thread. Default: GetTimeMs() x 0.001.
    virtual float GameTime();

    // The application's timer system; default none.
    virtual CTimerSystem *GetTimerSystem();

    // The application's main window (the render device's), which the input, the sound and
    // the music work with; default none.
    virtual platform::HWND GetMainWindow();

    // The application's input object (g_AppInput); default none.
    virtual CInput *GetInput();

    // Texture loading option `kind` from the application's configuration record
    // (TextureOption, OS/texture_options.h). Default: the game's default configuration,
    // which holds no capability record, so textures are not compressed.
    virtual int GetTextureOption(int kind);

    // The graphics detail level, 0 (lowest) to 4; default 4.
    virtual int GetDetailLevel();
    // The distances the detail level sets. Models farther than the model view distance
    // and shapes farther than the shape view distance are not drawn (99999 draws all);
    // models farther than the far-mesh distance draw their far mesh. Default: detail
    // level 4's values.
    float GetModelViewDistance() const { return m_modelViewDistance; }
    float GetShapeViewDistance() const { return m_shapeViewDistance; }
    float GetFarMeshDistance() const { return m_farMeshDistance; }
    // Sets the three distances from the detail level 0 to 4 (assertion otherwise).
    void SetDetailDistances(int level);
    // While the hide switch is on, culling skips the models whose flag bit 0 is set
    // (the editor's trees); default off.
    int GetHideSwitch() const { return m_hideSwitch; }
    void SetHideSwitch(int on) { m_hideSwitch = on ? 1 : 0; }

    // The configuration's terrain texture-generation fix (`fix_tex_gen`, also set by the
    // command-line word "fixtexgen"); default off.
    virtual int GetFixTexGen();

    // Shows the text in the status line for a while; default: nothing. 0.
    virtual int ShowStatusMessage(const char *text);
    // Prepares the loading screen for a load of that many stages, each shown by a
    // progress display; default: nothing.
    virtual void InitLoadingScreen(int stages);
    // Raises (non-zero) or lowers the UI lock counter and returns its new value; while it
    // is positive the camera's edge motion and the hotkeys wait. The default keeps the
    // counter here.
    virtual int LockUI(int raise);
    // The world ray through the point (x, y) of the 1024 x 768 virtual screen: the
    // point scaled to the device's pixels, origin and direction from the render
    // device. 1; 0 without a device. Default: no device, origin and direction zero.
    virtual int ScreenToRay(int x, int y, float origin[3], float direction[3]);

    // The application's texture `index` (0 to 284); none outside that range. Default none.
    virtual t_bitmap *GetAppTexture(int index);
    // Caustic texture `index` modulo 32 (negative indices too); default none.
    virtual t_bitmap *GetCausticTexture(int index);

    // The debug render switches the application's keys toggle; all on at start but
    // wireframe. An unknown switch is an assertion failure.
    enum : int {
        kSwitchTerrain,
        kSwitchSky,
        kSwitchLighting,
        kSwitchModels,
        kSwitchTrains,
        kSwitchFlocks,
        kSwitchEffectUpdate,
        kSwitchEffectDraw,
        kSwitchProjectedTextures,
        kSwitchWireframe,
        kRenderSwitchCount
    };
    int GetRenderSwitch(int which) const;
    void SetRenderSwitch(int which, int on);
    // The scene light's colours (r, g, b), each kept within 0 to 1: diffuse (0.75,
    // 0.75, 0.6) and ambient (0.35, 0.35, 0.35) at start.
    const float *GetLightDiffuse() const { return m_lightDiffuse; }
    const float *GetLightAmbient() const { return m_lightAmbient; }
    void SetLightColours(const float diffuse[3], const float ambient[3]);
    // The user-scene chooser and the modal dialog while one is installed; default none.
    virtual CUIBase *GetChooser();
    virtual CTextMenu *GetModal();

    // A receiver timer on the application's timer system, which must exist (assertion).
    t_timer *AddTimer(CRootObject *receiver, float frequency, int user);
    // Removes it; returns the number of timers left. The timer system must exist.
    int RemoveTimer(t_timer *timer);

private:
    int m_uiLock = 0;
    float m_modelViewDistance;
    float m_shapeViewDistance;
    float m_farMeshDistance;
    int m_hideSwitch = 0;
    int m_renderSwitches[kRenderSwitchCount];
    float m_lightDiffuse[3] = {0.75f, 0.75f, 0.6f};
    float m_lightAmbient[3] = {0.35f, 0.35f, 0.35f};
};

// The application services; never null.
extern IAppServices *g_AppServices;

// The application's cursor in the 1024 x 768 virtual screen, kept from mouse moves;
// widgets test it for hover and clicks.
struct t_app_cursor_pos {
    float x;
    float y;
};
extern t_app_cursor_pos g_AppCursorPos;

// Installs the application's services; null puts the defaults back.
void SetAppServices(IAppServices *services);

// The machine's physical memory in megabytes, which the texture bitmaps read. Measured
// when the program starts; the application may measure again before it makes the device.
extern int g_PhysicalMemoryMB;
