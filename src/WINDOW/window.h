#pragma once

#include "platform/win/window_messages.h"

// The render device's window. Its procedure turns the desktop messages the engine
// cares about into eleven small event codes for one owner callback; every other
// message goes on to the application's procedure.

class CWindow;

// Event codes of the owner callback, with the record its data points at (int32 fields).
enum : int {
    WINDOWEVENT_CLOSE = 0,      // null; also sent by Destroy
    WINDOWEVENT_SIZE = 1,       // {width, height, -1, -1}, the client size taken unsigned
    WINDOWEVENT_PAINT = 3,      // null
    WINDOWEVENT_BUTTON = 4,     // {buttons, x, y, released}: 1 left, 2 right, 4 middle, + 8 Ctrl, + 16 Shift
    WINDOWEVENT_MOUSEMOVE = 5,  // {x, y}
    WINDOWEVENT_MOVE = 6,       // {x, y}
    WINDOWEVENT_MAXIMIZED = 7,  // the record of the size event just sent
    WINDOWEVENT_MINIMIZED = 8,  // the record of the size event just sent
    WINDOWEVENT_FOCUS = 9,      // null
    WINDOWEVENT_UNFOCUS = 10,   // null
};

// Its result goes back to the window layer, which does not use it.
typedef int (*t_window_callback)(int code, void *data, CWindow *window);

struct t_window_parent {
    platform::HWND parent;  // no window here can live inside another (SetParent)
};

// Window flags of Create and CreateChild.
constexpr unsigned WINDOWFLAG_BORDER = 0x1;      // CreateChild: a border
constexpr unsigned WINDOWFLAG_THICKFRAME = 0x2;  // CreateChild: a resizable frame
constexpr unsigned WINDOWFLAG_VISIBLE = 0x4;     // both: shown at once
constexpr unsigned WINDOWFLAG_OVERLAPPED = 0x8;  // CreateChild: caption, border and resizable frame

// The procedure that gets every message a window does not consume. The default does
// nothing; the application installs its own (null restores the default). Returns the
// procedure it replaces.
platform::WNDPROC SetAppWindowProc(platform::WNDPROC procedure);

class CWindow {
public:
    CWindow();
    virtual ~CWindow();  // runs Destroy
    CWindow(const CWindow &) = delete;
    CWindow &operator=(const CWindow &) = delete;

    // The size and position last set.
    virtual int GetWidth();
    virtual int GetHeight();
    virtual int GetX();
    virtual int GetY();

    // Need a window (assertion otherwise); a refused move or size asserts.
    virtual void SetPosition(int x, int y);
    virtual void SetSize(int width, int height);

    // 1 shows, any other value hides. Returns 1 when the window was visible before.
    virtual int Show(int mode);

    // Make the window at (0, 0), hidden unless WINDOWFLAG_VISIBLE; 1, or 0 after Report.
    // Create makes a borderless frame window ("JQXWINDOWFRAME", 32 bytes of window
    // memory); CreateChild a window framed as its flags say ("RGUIWINDOWFRAME"), on the
    // desktop as well, since a window cannot be put inside another. Each call makes a
    // new window.
    virtual int Create(const t_window_parent *parent, int width, int height, unsigned flags,
                       t_window_callback callback);
    virtual int CreateChild(const t_window_parent *parent, int width, int height, unsigned flags,
                            t_window_callback callback);

    // Needs a window.
    virtual void SetText(const char *text);

    // With a window: sends WINDOWEVENT_CLOSE, then destroys it.
    virtual void Destroy();

    // Needs a window: to the desktop origin, above the other windows, size kept; the
    // stored position is not changed.
    virtual void SetWindowPos();

    virtual platform::HWND GetHandle();

    // Re-parenting is not possible here: logs "unsupported" and returns 0.
    virtual int SetParent(platform::HWND parent);

    // Needs a window. Delivers every queued message, never blocks; returns 0.
    virtual int PumpMessages();

    // Hook for creation failures ("%s: unable to create frame window" with the
    // operation's name); silent here.
    virtual void Report(const char *format, const char *source);

    // index 0..7, assertion otherwise.
    virtual void SetUserPointer(int index, void *pointer);
    virtual void *GetUserPointer(int index);

    // The procedure of every CWindow window; a subclass procedure passes messages on to it.
    static platform::LRESULT WindowProc(platform::HWND window, uint32_t message, platform::WPARAM wparam,
                                        platform::LPARAM lparam);

private:
    int MakeWindow(const char *className, int extraBytes, uint32_t style, int width, int height,
                     t_window_callback callback, const char *source);
    void Notify(int code, void *data);
    void MouseButton(int button, platform::WPARAM keyState, platform::LPARAM position, int released);

    t_window_callback m_callback = nullptr;
    void *m_user[8] = {};
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
    platform::HWND m_handle = nullptr;
};
