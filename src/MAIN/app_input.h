#pragma once

class CApplication;
struct t_input_event;

// The application's view of the input: events taken from the input object with their
// mouse positions turned into the virtual 1024 x 768 screen, the pointer and buttons,
// the back-buffer size, and the conversions from the screen to the world.
class CAppInput {
public:
    static constexpr int kVirtualWidth = 1024;
    static constexpr int kVirtualHeight = 768;

    explicit CAppInput(CApplication &app);

    // Takes the oldest queued event: 1, or 0 when there is none (or no input object).
    // A move is scaled to the virtual screen, becomes the pointer position and arms the
    // hover at time; a button event's flags become the button state; a key event holds
    // or lets go of its key.
    int NextInputEvent(t_input_event *event, float time);
    int MouseX() const { return m_mouseX; }
    int MouseY() const { return m_mouseY; }
    void SetMouse(int x, int y);
    int Buttons() const { return m_buttons; }
    bool HoverPending() const { return m_hoverPending; }
    void ClearHover() { m_hoverPending = false; }
    float LastMoveTime() const { return m_lastMoveTime; }

    // The back buffer's size in pixels; a 0 x 0 size (a minimised window) keeps the last.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return m_width; }
    int ScreenHeight() const { return m_height; }

    // Whether the key (PC set-1 scan code) is held: as the input object's last poll saw
    // it, or by the key events taken so far. A poll may see a quick Ctrl+key chord over
    // before the key's events are handled: they still find Ctrl held.
    bool IsKeyDown(int scan);
    bool IsCtrlDown();
    bool IsShiftDown();

    // The pick ray through the virtual point, from the device. 0 without a device.
    int ScreenToRay(int x, int y, float origin[3], float direction[3]);
    // Where the ray meets the terrain, within 99999 units: 1, or 0 without a scene or hit.
    int ScreenToTerrain(int x, int y, float *outX, float *outZ);
    // Where the ray meets the horizontal plane at height: 1, or 0 without a scene or
    // when the ray runs (within 0.00005) parallel to the plane.
    int ScreenToPlane(int x, int y, float height, float *outX, float *outZ);

private:
    CApplication &m_app;
    int m_mouseX = 0;
    int m_mouseY = 0;
    int m_buttons = 0;
    // By scan code: held by the key events taken. Once the queue is empty, a key the
    // last poll saw up is let go, whatever event went missing.
    bool m_keysTaken[256] = {};
    bool m_hoverPending = false;
    float m_lastMoveTime = 0.0f;
    int m_width = kVirtualWidth;
    int m_height = kVirtualHeight;
};

// PC set-1 scan codes the application reads.
enum : int {
    SCAN_ESCAPE = 1,
    SCAN_1 = 2,
    SCAN_8 = 9,
    SCAN_CTRL = 29,
    SCAN_X = 45,
    SCAN_M = 50,
    SCAN_LSHIFT = 42,
    SCAN_RSHIFT = 54,
    SCAN_F1 = 59,
    SCAN_F2 = 60,
    SCAN_F3 = 61,
    SCAN_F4 = 62,
    SCAN_F5 = 63,
    SCAN_F6 = 64,
    SCAN_F7 = 65,
    SCAN_F8 = 66,
    SCAN_F9 = 67,
    SCAN_F10 = 68,
    SCAN_UP = 72,
    SCAN_PAGEUP = 73,
    SCAN_NUMPAD_MINUS = 74,
    SCAN_LEFT = 75,
    SCAN_RIGHT = 77,
    SCAN_NUMPAD_PLUS = 78,
    SCAN_DOWN = 80,
    SCAN_PAGEDOWN = 81,
    SCAN_F11 = 87,
    SCAN_RCTRL = 157,
};
