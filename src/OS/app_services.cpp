/*
 * Gives the engine a working IAppServices before the application installs its own. A static
 * default instance answers with no timer system, window, input or textures, and with the raw clock
 * as game time. The constructor fills the detail distances, render switches and light colours,
 * which a subclass inherits and can change through the setters.
 */
#include "OS/app_services.h"

#include "OS/clocks.h"

#include <algorithm>

namespace {

constexpr int kDetailLevels = 5;
constexpr int kHighestDetailLevel = kDetailLevels - 1;

// Per detail level 0 to 4. 99999 means unlimited to the culling.
constexpr float kModelViewDistances[kDetailLevels] = {0.0f, 2500.0f, 3000.0f, 4500.0f, 99999.0f};
constexpr float kFarMeshDistances[kDetailLevels] = {0.0f, 0.0f, 0.0f, 1000.0f, 1500.0f};
// Shapes are all drawn at the highest level, and up to this distance below it.
constexpr float kShapeViewDistanceUnlimited = 99999.0f;
constexpr float kShapeViewDistanceLimited = 3000.0f;

IAppServices s_defaultServices;

}  // namespace

IAppServices *g_AppServices = &s_defaultServices;
t_app_cursor_pos g_AppCursorPos = {0.0f, 0.0f};

void SetAppServices(IAppServices *services)
{
    // Mapping null to the default instance keeps the pointer usable after the application
    // uninstalls itself.
    g_AppServices = services ? services : &s_defaultServices;
}

IAppServices::IAppServices()
{
    SetDetailDistances(kHighestDetailLevel);
    // Every switch starts at 1; wireframe alone is then set to 0.
    for (int &on : m_renderSwitches)
        on = 1;
    m_renderSwitches[kSwitchWireframe] = 0;
}

int IAppServices::GetRenderSwitch(int which) const
{
    ASSERT(which >= 0 && which < kRenderSwitchCount);
    return m_renderSwitches[which];
}

void IAppServices::SetRenderSwitch(int which, int on)
{
    ASSERT(which >= 0 && which < kRenderSwitchCount);
    // Any non-zero value is stored as 1, so 5 reads back as 1.
    m_renderSwitches[which] = on ? 1 : 0;
}

void IAppServices::SetLightColours(const float diffuse[3], const float ambient[3])
{
    for (int k = 0; k < 3; ++k) {
        // Each channel is clamped on its own: 1.3 becomes 1 and -0.2 becomes 0.
        m_lightDiffuse[k] = std::clamp(diffuse[k], 0.0f, 1.0f);
        m_lightAmbient[k] = std::clamp(ambient[k], 0.0f, 1.0f);
    }
}

t_bitmap *IAppServices::GetCausticTexture(int)
{
    return nullptr;
}

void IAppServices::SetDetailDistances(int level)
{
    ASSERT(level >= 0 && level <= kHighestDetailLevel);
    m_modelViewDistance = kModelViewDistances[level];
    m_farMeshDistance = kFarMeshDistances[level];
    // Level 3 gives model 4500, far mesh 1000 and shape 3000; level 4 gives 99999, 1500 and 99999.
    m_shapeViewDistance = level == kHighestDetailLevel ? kShapeViewDistanceUnlimited : kShapeViewDistanceLimited;
}

float IAppServices::GameTime()
{
    // Milliseconds to seconds, then to float: 2500 ms gives 2.5.
    return static_cast<float>(GetTimeMs() * 0.001);
}

CTimerSystem *IAppServices::GetTimerSystem()
{
    return nullptr;
}

platform::HWND IAppServices::GetMainWindow()
{
    return nullptr;
}

CInput *IAppServices::GetInput()
{
    return nullptr;
}

t_timer *IAppServices::AddTimer(CRootObject *receiver, float frequency, int user)
{
    CTimerSystem *timers = GetTimerSystem();
    // The defaults return no timer system, so a timer can be added only once a subclass supplies
    // one.
    ASSERT(timers);
    return timers->AddTimer(receiver, frequency, user);
}

int IAppServices::RemoveTimer(t_timer *timer)
{
    CTimerSystem *timers = GetTimerSystem();
    ASSERT(timers);
    return timers->RemoveTimer(timer);
}

int IAppServices::ScreenToRay(int, int, float origin[3], float direction[3])
{
    for (int k = 0; k < 3; ++k)
        origin[k] = direction[k] = 0.0f;
    return 0;
}

int IAppServices::GetDetailLevel()
{
    // A fixed 4, whatever level SetDetailDistances was last given.
    return 4;
}

int IAppServices::GetFixTexGen()
{
    return 0;
}

int IAppServices::ShowStatusMessage(const char *)
{
    return 0;
}

void IAppServices::InitLoadingScreen(int)
{
}

int IAppServices::LockUI(int raise)
{
    // A non-zero raise adds 1 and zero subtracts 1.
    m_uiLock += raise ? 1 : -1;
    return m_uiLock;
}

t_bitmap *IAppServices::GetAppTexture(int)
{
    return nullptr;
}

CUIBase *IAppServices::GetChooser()
{
    return nullptr;
}

CTextMenu *IAppServices::GetModal()
{
    return nullptr;
}
