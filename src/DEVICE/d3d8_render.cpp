/*
 * A Direct3D 8 render device for windowed use only. Init creates an auxiliary window, a framework
 * on it and the framework's device; PostCreateDevice then resets the cached state and
 * PostInitDevice builds the texture, 2D, mesh and particle servers. Done releases them in the
 * opposite order, ending with the framework and then the window. The getters hand out the window,
 * device, capabilities and statistics the object keeps.
 */
#include "DEVICE/d3d8_render.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/mesh_server.h"
#include "DEVICE/particle_renderer.h"
#include "DEVICE/particle_system.h"
#include "DEVICE/texture_server.h"
#include "WINDOW/window.h"
#include "platform/d3dapp/d3d_application.h"
#include "platform/d3dapp/d3d_font.h"
#include "platform/win/window_sdl.h"

#include <algorithm>
#include <iterator>
#include <new>

using namespace platform;

namespace {

// Particles in one batch of the particle renderer.
constexpr int kParticleBatch = 1024;

}  // namespace

CRendDeviceDX8::CRendDeviceDX8()
{
    // Each render state gets a stack of RSTATE_STACK_DEPTH values and a depth counter starting at
    // 0. ASSERT is always evaluated, so these allocations run in every build, and a failed one
    // ends the program.
    ASSERT(rs_stk.Init(kStates, RSTATE_STACK_DEPTH));
    ASSERT(rs_stk_depth.Init(kStates));
    for (int state = 0; state < kStates; ++state)
        rs_stk_depth[state] = 0;
    for (int stage = 0; stage < kStages; ++stage) {
        ASSERT(ts_stk[stage].Init(kStageStates, RSTATE_STACK_DEPTH));
        ASSERT(ts_stk_depth[stage].Init(kStageStates));
        for (int state = 0; state < kStageStates; ++state)
            ts_stk_depth[stage][state] = 0;
    }
}

CRendDeviceDX8::~CRendDeviceDX8()
{
    Done();
}

int CRendDeviceDX8::Init(int width, int height, int colorDepth, unsigned flags, HWND parent)
{
    static const char *const kPrefix = "CRendDeviceDX8::Init():";
    // A new framework replaces the old one and its device, with the device's block.
    device = nullptr;
    m_defaultStblk = 0;
    d3d_context = std::make_unique<CD3DApplication>();
    std::fill(std::begin(m_userPointers), std::end(m_userPointers), nullptr);

    // Fullscreen is rejected outright; flags with neither fullscreen nor windowed fail without a
    // message.
    if (flags & DEVICEINIT_FULLSCREEN) {
        DebugLog("%s: fullscreen modes currently not supported", kPrefix);
        return 0;
    }
    if (!(flags & DEVICEINIT_WINDOWED))
        return 0;

    aux_win = std::make_unique<CWindow>();
    t_window_parent parentRecord = {parent};
    unsigned windowFlags = (flags & DEVICEINIT_FRAMEWINDOW) ? WINDOWFLAG_OVERLAPPED : 0;
    // A parent handle makes this a child window of it; both paths register WindowEvent for the
    // window's events.
    int created = parent ? aux_win->CreateChild(&parentRecord, width, height, windowFlags, WindowEvent)
                         : aux_win->Create(&parentRecord, width, height, windowFlags, WindowEvent);
    if (!created) {
        DebugLog("%s: error creating aux window", kPrefix);
        return 0;
    }
    aux_win->SetUserPointer(0, this);
    aux_win->Show(0);
    d3d_context->SetWindow(aux_win->GetHandle());
    // The depth buffer is on or off, and there are 8 stencil bits only when a stencil was asked
    // for.
    d3d_context->SetDepthBuffer((flags & DEVICEINIT_DEPTH) ? 1 : 0, (flags & DEVICEINIT_STENCIL) ? 8 : 0);
    if (d3d_context->Create() != D3D_OK) {
        DebugLog("%s: error initializing DX8 framework", kPrefix);
        return 0;
    }

    device = d3d_context->GetDevice();
    ASSERT(device);
    // GetScreenSize reports this client-area size, while the screen rect below uses the requested
    // width and height.
    GetClientSize(aux_win->GetHandle(), &m_width, &m_height);
    m_initFlags = flags;
    m_colorDepth = colorDepth;
    SetScreenRect(width, height);
    if (!PostCreateDevice()) {
        DebugLog("%s: cannot init device", kPrefix);
        return 0;
    }
    ASSERT(PostInitDevice());
    m_stencilBits = DepthStencilBits();
    aux_win->Show(0);
    return 1;
}

int CRendDeviceDX8::Done()
{
    // Servers go first, then the particle systems, renderer, fonts and device. Each pointer
    // deleted here is nulled, since Done also runs from the destructor.
    ASSERT(PreReleaseDevice());
    DeleteParticleSystems();
    delete p_render;
    p_render = nullptr;
    ReleaseFontEngine();
    ASSERT(DoneDevice());
    device = nullptr;
    // The context goes before its window.
    d3d_context.reset();
    aux_win.reset();
    return 1;
}

int CRendDeviceDX8::ShowWindow(int flag)
{
    ASSERT(aux_win);
    return aux_win->Show(flag);
}

CGFX2D *CRendDeviceDX8::GetGFX2D()
{
    return GFX2D;
}

CD3DDevice *CRendDeviceDX8::GetD3DDevice()
{
    return device;
}

CWindow *CRendDeviceDX8::GetWindow()
{
    return aux_win.get();
}

void CRendDeviceDX8::SetEventCallback(t_device_event_proc callback, void *data)
{
    event_proc = callback;
    event_data = data;
}

void CRendDeviceDX8::SetUserPointer(int index, void *pointer)
{
    // Only slots 0 to 7 are allowed; Init clears every slot.
    ASSERT((index >= 0) && (index < 8));
    m_userPointers[index] = pointer;
}

void *CRendDeviceDX8::GetUserPointer(int index)
{
    ASSERT((index >= 0) && (index < 8));
    return m_userPointers[index];
}

int CRendDeviceDX8::SetParentWindow(HWND)
{
    DebugLog("%s: unsupported", "CRendDeviceDX8::SetParentWindow():");
    return 0;
}

void CRendDeviceDX8::GetScreenSize(int *width, int *height)
{
    *width = m_width;
    *height = m_height;
}

t_dev_caps *CRendDeviceDX8::GetDevCaps()
{
    return &dev_caps;
}

t_render_stats *CRendDeviceDX8::GetRenderStats()
{
    return &m_renderStats;
}

int CRendDeviceDX8::PostCreateDevice()
{
    InvalidateMatrixCache();
    m_lines2DCount = 0;
    m_lines3DCount = 0;
    std::fill(std::begin(m_savedStageCount), std::end(m_savedStageCount), 0);
    vshader_stk_top = -1;
    // The device's colour depth replaces the one Init stored from its argument.
    m_colorDepth = GetDeviceColordepth();
    GetDeviceCaps(&dev_caps);
    SetDeviceDefaultState();
    ASSERT(InitDefaultStblk());
    InitFontEngine();
    return 1;
}

int CRendDeviceDX8::PostInitDevice()
{
    TexCache = new (std::nothrow) CTextureServer(this);
    ASSERT(TexCache);
    GFX2D = new (std::nothrow) CGFX2D(this);
    ASSERT(GFX2D);
    MeshServer = new (std::nothrow) CMeshServer(this);
    ASSERT(MeshServer);
    p_render = new (std::nothrow) CParticleRenderer();
    ASSERT(p_render);
    // The renderer draws particles in batches of kParticleBatch (1024).
    ASSERT(p_render->Initialize(device, kParticleBatch));
    ASSERT(p_render->RestoreDeviceObjects(device));
    return 1;
}

int CRendDeviceDX8::PreReleaseDevice()
{
    // Deleted in the reverse of the order PostInitDevice created them.
    delete MeshServer;
    MeshServer = nullptr;
    delete GFX2D;
    GFX2D = nullptr;
    delete TexCache;
    TexCache = nullptr;
    return 1;
}

// Inclusive pixel bounds, x from 0 to width-1, then y from 0 to height-1: 640 x 480 gives 0, 639,
// 0, 479.
void CRendDeviceDX8::SetScreenRect(int width, int height)
{
    m_screenRect[0] = 0.0f;
    m_screenRect[1] = static_cast<float>(width - 1);
    m_screenRect[2] = 0.0f;
    m_screenRect[3] = static_cast<float>(height - 1);
}
