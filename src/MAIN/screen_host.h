#pragma once

class CInput;
class CRendDevice;
struct t_bitmap;

// What the application's screens use of the application; tests put a double in its
// place. Main thread only.
class IScreenHost {
public:
    virtual ~IScreenHost() = default;

    virtual CRendDevice *GetDevice() = 0;
    // The input object; null before it exists.
    virtual CInput *GetInput() = 0;
    virtual float GameTime() = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsEditor() = 0;
    // The application texture of the table (null when not loaded).
    virtual t_bitmap *GetAppTexture(int index) = 0;
    // Handles the window messages waiting, without waiting.
    virtual void PumpMessages() = 0;
    // Whether the window has been asked to close.
    virtual bool CloseRequested() = 0;
};
