#pragma once

#include "platform/win/window_messages.h"

struct SDL_Window;

// Windows on SDL2, with the parts of the desktop window model the system relies on:
// one procedure per window that can be replaced and chained, a user-data word, a few
// bytes of per-window memory, mouse capture, and a pump that turns the queued SDL
// events into messages (window_events.h says which). Every window can carry an OpenGL
// context. Client coordinates and back-buffer pixels are the same unit (no high-DPI
// scaling). Main thread only.

namespace platform {

// Window styles.
constexpr uint32_t WINDOW_VISIBLE = 0x1;    // shown at once, else hidden until ShowWindow
constexpr uint32_t WINDOW_FRAME = 0x2;      // caption and border, else borderless
constexpr uint32_t WINDOW_RESIZABLE = 0x4;  // the user may size it

constexpr int kMaxWindowExtraBytes = 32;

struct t_window_desc {
    const char *class_name;  // the window's kind, answered by GetWindowClassName
    WNDPROC procedure;
    int extra_bytes;         // per-window memory for Get/SetWindowLong, 0..kMaxWindowExtraBytes
    uint32_t style;          // WINDOW_*
    int x, y, width, height; // client rectangle on the desktop
};

// Null when there is no display or no OpenGL; WindowError then says why.
HWND CreateWindow(const t_window_desc &desc);
const char *WindowError();

// Also releases the capture when this window holds it. Null does nothing.
void DestroyWindow(HWND window);

// Runs the window's procedure at once with the message; returns its result.
LRESULT SendMessage(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// Installs a procedure and returns the one it replaces, which the new one may call.
WNDPROC SetWindowProc(HWND window, WNDPROC procedure);

// What a procedure returns for a message it leaves alone: the layer has no default
// handling to do (SDL already moved, sized or painted the window).
LRESULT DefWindowProc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

void SetWindowUserData(HWND window, void *data);
void *GetWindowUserData(HWND window);

// One pointer-sized word of the window's extra memory at a byte offset. Set returns the
// previous word. An offset outside the memory reads 0 and writes nothing.
intptr_t SetWindowLong(HWND window, int offset, intptr_t value);
intptr_t GetWindowLong(HWND window, int offset);

const char *GetWindowClassName(HWND window);

// Moves and sizes the client rectangle; 0 for a size below 1 x 1.
int MoveWindow(HWND window, int x, int y, int width, int height);

// Moves without sizing and raises the window above the others.
void SetWindowPos(HWND window, int x, int y);

void SetWindowText(HWND window, const char *text);

// show 1 shows, 0 hides. Returns 1 when the window was visible before.
int ShowWindow(HWND window, int show);
int IsWindowVisible(HWND window);

void GetClientSize(HWND window, int *width, int *height);

// Mouse capture: the window keeps receiving the mouse while buttons are held outside it.
// SetCapture returns the previous holder.
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();

// Takes every queued event and delivers its messages to the procedures of the windows
// they belong to; the desktop's quit becomes a quit request (quit_signal.h). Never
// blocks.
void PumpWindowMessages();

// The desktop's size in pixels and its bytes per pixel as Windows counts them (a 32-bit
// desktop, which X11 and Wayland call 24-bit, is 4). 0 when the video layer cannot
// start.
int DesktopDisplayMode(int *width, int *height, int *bytesPerPixel);

// Shows (non-zero) or hides the system's mouse cursor.
void ShowSystemCursor(int show);

// Waits up to ms milliseconds for an event (returning at once when one is queued), then
// handles every queued one as PumpWindowMessages does.
void WaitWindowMessages(int ms);

// Messages from other threads. A window's id is taken on the main thread and may be
// handed to any thread; ids are never reused. PostMessage queues the message, and the
// pump delivers it to the procedure of the window with that id, or drops it when that
// window is gone. Any thread; 0 when the queue refuses it (no window layer running).
uint32_t GetWindowId(HWND window);
int PostMessage(uint32_t windowId, uint32_t message, WPARAM wparam, LPARAM lparam);

// For the layers that draw into the window or change its display mode.
SDL_Window *GetSDLWindow(HWND window);

// 1 from the window's focus-gained event until its focus-lost event; 0 before the first.
int WindowHasFocus(HWND window);

}  // namespace platform
