/*
 * Wraps one desktop window for the render device. Create and CreateChild both go through
 * MakeWindow, which stores the object in the window's user data so the shared static WindowProc
 * can find it. WindowProc turns messages into event codes that Notify hands to the callback given
 * at creation, then passes most messages on to the procedure installed by SetAppWindowProc. The
 * cached size and position change only through SetPosition, SetSize and creation, never from move
 * or size messages. Mouse capture is counted across all windows.
 */
#include "WINDOW/window.h"

#include "COMMON/reporters.h"
#include "platform/win/window_sdl.h"

using namespace platform;

namespace {

const char *const kFrameClass = "JQXWINDOWFRAME";
const char *const kChildClass = "RGUIWINDOWFRAME";
constexpr int kFrameExtraBytes = 32;

// The buttons word of WINDOWEVENT_BUTTON.
constexpr int kButtonLeft = 1;
constexpr int kButtonRight = 2;
constexpr int kButtonMiddle = 4;
constexpr int kButtonWithCtrl = 8;
constexpr int kButtonWithShift = 16;

// Mouse buttons held down over all windows; the mouse is captured while it is above 0.
int32_t g_captureCount = 0;

// Starts at the default so AppProc always has a procedure to call.
WNDPROC g_appWindowProc = DefWindowProc;

LRESULT AppProc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return g_appWindowProc(window, message, wparam, lparam);
}

uint32_t ChildStyle(unsigned flags)
{
    uint32_t style = 0;
    // Overlapped implies both a frame and a resizable border; for example, flags 0x5 give a
    // visible, framed window.
    if (flags & WINDOWFLAG_VISIBLE)
        style |= WINDOW_VISIBLE;
    if (flags & (WINDOWFLAG_BORDER | WINDOWFLAG_OVERLAPPED))
        style |= WINDOW_FRAME;
    if (flags & (WINDOWFLAG_THICKFRAME | WINDOWFLAG_OVERLAPPED))
        style |= WINDOW_RESIZABLE;
    return style;
}

}  // namespace

WNDPROC SetAppWindowProc(WNDPROC procedure)
{
    WNDPROC previous = g_appWindowProc;
    // Null brings back the default, so the global is never null.
    g_appWindowProc = procedure ? procedure : DefWindowProc;
    return previous;
}

CWindow::CWindow() = default;

CWindow::~CWindow()
{
    Destroy();
}

int CWindow::GetWidth()
{
    return m_width;
}

int CWindow::GetHeight()
{
    return m_height;
}

int CWindow::GetX()
{
    return m_x;
}

int CWindow::GetY()
{
    return m_y;
}

void CWindow::SetPosition(int x, int y)
{
    ASSERT(m_handle);
    // The cached size is passed, so only the position changes; the cache is updated after the
    // move.
    ASSERT(MoveWindow(m_handle, x, y, m_width, m_height));
    m_x = x;
    m_y = y;
}

void CWindow::SetSize(int width, int height)
{
    ASSERT(m_handle);
    ASSERT(MoveWindow(m_handle, m_x, m_y, width, height));
    m_width = width;
    m_height = height;
}

int CWindow::Show(int mode)
{
    ASSERT(m_handle);
    // Any mode other than 1 is turned into a hide.
    return ShowWindow(m_handle, mode == 1 ? 1 : 0);
}

int CWindow::Create(const t_window_parent *, int width, int height, unsigned flags, t_window_callback callback)
{
    // A frame window is a borderless popup.
    uint32_t style = (flags & WINDOWFLAG_VISIBLE) ? WINDOW_VISIBLE : 0;
    // The parent and every flag but WINDOWFLAG_VISIBLE are ignored here.
    return MakeWindow(kFrameClass, kFrameExtraBytes, style, width, height, callback, "CWindow::Create()");
}

int CWindow::CreateChild(const t_window_parent *, int width, int height, unsigned flags,
                         t_window_callback callback)
{
    return MakeWindow(kChildClass, 0, ChildStyle(flags), width, height, callback, "CWindow::CreateChild()");
}

int CWindow::MakeWindow(const char *className, int extraBytes, uint32_t style, int width, int height,
                        t_window_callback callback, const char *source)
{
    t_window_desc desc = {className, WindowProc, extraBytes, style, 0, 0, width, height};
    HWND handle = platform::CreateWindow(desc);
    if (!handle) {
        Report("%s: unable to create frame window", source);
        return 0;
    }
    // Messages sent while the window is being created find no object yet and go to DefWindowProc
    // (see WindowProc).
    SetWindowUserData(handle, this);
    m_handle = handle;
    // The window is made at the desktop origin, so the cached position is reset to match.
    m_x = 0;
    m_y = 0;
    m_width = width;
    m_height = height;
    m_callback = callback;
    return 1;
}

void CWindow::SetText(const char *text)
{
    ASSERT(m_handle);
    SetWindowText(m_handle, text);
}

void CWindow::Destroy()
{
    if (!m_handle)
        return;
    // The callback hears of the close while the handle is still valid; clearing the handle
    // afterwards makes a second Destroy, such as the destructor's, do nothing.
    Notify(WINDOWEVENT_CLOSE, nullptr);
    DestroyWindow(m_handle);
    m_handle = nullptr;
}

void CWindow::SetWindowPos()
{
    ASSERT(m_handle);
    platform::SetWindowPos(m_handle, 0, 0);
}

HWND CWindow::GetHandle()
{
    return m_handle;
}

int CWindow::SetParent(HWND)
{
    DebugLog("%s: unsupported", "CWindow::SetParent()");
    return 0;
}

int CWindow::PumpMessages()
{
    ASSERT(m_handle);
    PumpWindowMessages();
    return 0;
}

void CWindow::Report(const char *, const char *)
{
}

void CWindow::SetUserPointer(int index, void *pointer)
{
    ASSERT((index >= 0) && (index < 8));
    m_user[index] = pointer;
}

void *CWindow::GetUserPointer(int index)
{
    ASSERT((index >= 0) && (index < 8));
    return m_user[index];
}

void CWindow::Notify(int code, void *data)
{
    if (m_callback)
        m_callback(code, data, this);
}

void CWindow::MouseButton(int button, WPARAM keyState, LPARAM position, int released)
{
    // Example: a right press with Shift held gives 2 + 16 = 18.
    int buttons = button;
    if (keyState & MK_CONTROL)
        buttons += kButtonWithCtrl;
    if (keyState & MK_SHIFT)
        buttons += kButtonWithShift;
    // The record lives on the stack, so the callback must not keep the pointer.
    int32_t record[4] = {buttons, XFromLParam(position), YFromLParam(position), released};
    Notify(WINDOWEVENT_BUTTON, record);
}

LRESULT CWindow::WindowProc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    auto *self = static_cast<CWindow *>(GetWindowUserData(window));
    if (!self)
        return DefWindowProc(window, message, wparam, lparam);
    // The count only rises on a press and falls on a release while above zero, so it stays
    // non-negative.
    ASSERT(g_captureCount >= 0);

    switch (message) {
    case WM_MOVE: {
        // The default handling runs first, then the owner is told; these messages return without
        // reaching the application procedure.
        LRESULT result = DefWindowProc(window, message, wparam, lparam);
        int32_t record[2] = {XFromLParam(lparam), YFromLParam(lparam)};
        self->Notify(WINDOWEVENT_MOVE, record);
        return result;
    }
    case WM_SIZE: {
        LRESULT result = DefWindowProc(window, message, wparam, lparam);
        // The halves are read unsigned, so each dimension ranges from 0 to 65535; the last two
        // fields are fixed at -1.
        int32_t record[4] = {static_cast<int32_t>(LowWord(lparam)), static_cast<int32_t>(HighWord(lparam)), -1,
                             -1};
        self->Notify(WINDOWEVENT_SIZE, record);
        if (wparam == SIZE_MAXIMIZED)
            self->Notify(WINDOWEVENT_MAXIMIZED, record);
        else if (wparam == SIZE_MINIMIZED)
            self->Notify(WINDOWEVENT_MINIMIZED, record);
        return result;
    }
    case WM_PAINT: {
        LRESULT result = DefWindowProc(window, message, wparam, lparam);
        self->Notify(WINDOWEVENT_PAINT, nullptr);
        return result;
    }
    // Returning 0 without default handling keeps the window from being destroyed.
    case WM_CLOSE:
        // The owner decides; the window stays.
        self->Notify(WINDOWEVENT_CLOSE, nullptr);
        return 0;
    case WM_SETFOCUS:
        self->Notify(WINDOWEVENT_FOCUS, nullptr);
        break;
    case WM_KILLFOCUS:
        self->Notify(WINDOWEVENT_UNFOCUS, nullptr);
        break;
    case WM_MOUSEMOVE: {
        int32_t record[2] = {XFromLParam(lparam), YFromLParam(lparam)};
        self->Notify(WINDOWEVENT_MOUSEMOVE, record);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Only the first press takes capture. For example, left down then right down gives a count
        // of 2; releasing left leaves 1, still captured, and releasing right reaches 0 and
        // releases capture.
        if (g_captureCount == 0)
            SetCapture(window);
        ++g_captureCount;
        self->MouseButton(message == WM_LBUTTONDOWN   ? kButtonLeft
                          : message == WM_RBUTTONDOWN ? kButtonRight
                                                      : kButtonMiddle,
                          wparam, lparam, 0);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        self->MouseButton(message == WM_LBUTTONUP   ? kButtonLeft
                          : message == WM_RBUTTONUP ? kButtonRight
                                                    : kButtonMiddle,
                          wparam, lparam, 1);
        // The guard ignores a release that had no counted press, so the count never goes below
        // zero.
        if (g_captureCount > 0 && --g_captureCount == 0)
            ReleaseCapture();
        break;
    default:
        break;
    }
    // Focus, mouse and every unhandled message reach the application procedure after the owner has
    // been told.
    return AppProc(window, message, wparam, lparam);
}
