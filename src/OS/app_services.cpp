#include "OS/app_services.h"

#include "OS/clocks.h"

namespace {

IAppServices s_defaultServices;

}  // namespace

IAppServices *g_AppServices = &s_defaultServices;
t_app_cursor_pos g_AppCursorPos = {0.0f, 0.0f};

void SetAppServices(IAppServices *services)
{
    g_AppServices = services ? services : &s_defaultServices;
}

float IAppServices::GameTime()
{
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
    ASSERT(timers);
    return timers->AddTimer(receiver, frequency, user);
}

int IAppServices::RemoveTimer(t_timer *timer)
{
    CTimerSystem *timers = GetTimerSystem();
    ASSERT(timers);
    return timers->RemoveTimer(timer);
}

int IAppServices::GetDetailLevel()
{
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

int IAppServices::LockUI(int raise)
{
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
