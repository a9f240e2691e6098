#pragma once

#include "platform/input/change_log.h"
#include "platform/input/input_source.h"

#include <SDL_events.h>

#include <atomic>

// The keyboard and mouse as SDL reports them. SDL hands every event to the source as it
// queues it (on the main thread, while the window layer's pump runs); the source keeps
// what the polls need in atomics, which the timer thread reads.

namespace platform {

class CSDLInput : public IInputSource {
public:
    // Main thread, with the video subsystem running: takes the layout's characters and
    // starts watching SDL's events.
    CSDLInput();
    ~CSDLInput() override;
    CSDLInput(const CSDLInput &) = delete;
    CSDLInput &operator=(const CSDLInput &) = delete;

    // One SDL event: key presses and releases of the scan-code table (except the
    // task-switch keys while they are off), mouse buttons and motion, and the focus of
    // the windows. Losing the focus also lets go of the buttons, whose releases the
    // window will not see: they count as released where the pointer was last seen.
    void HandleEvent(const SDL_Event &event);

    void ReadKeys(unsigned char keys[kScanCodeCount]) override;
    int ReadKeyChanges(t_key_change *changes, int capacity) override;
    int ReadButtonChanges(t_button_change *changes, int capacity) override;
    uint16_t Character(int code) override;
    bool ReadMouse(int *dx, int *dy, int *buttons) override;
    bool CapsLockOn() override;

private:
    static int SDLCALL Watch(void *source, SDL_Event *event);
    void Key(const SDL_KeyboardEvent &event);
    void Button(const SDL_MouseButtonEvent &event);
    void LetGoOfTheButtons();

    // Per scan code: bit 7 down, bit 0 pressed since the last read.
    std::atomic<uint8_t> m_keys[kScanCodeCount] = {};
    // The presses and releases not read yet, in the order SDL queued them.
    static constexpr int kChangeLogSize = 256;
    TChangeLog<t_key_change, kChangeLogSize> m_keyChanges;
    TChangeLog<t_button_change, kChangeLogSize> m_buttonChanges;
    // Bits 0-2 the buttons down, bits 4-6 those pressed since the last read.
    std::atomic<uint8_t> m_buttons{0};
    std::atomic<int32_t> m_dx{0};
    std::atomic<int32_t> m_dy{0};
    // Where the pointer was at the last motion or button event.
    std::atomic<int32_t> m_pointerX{0};
    std::atomic<int32_t> m_pointerY{0};
    // Until SDL says otherwise the window has the focus: drivers without a desktop
    // (offscreen) never report one.
    std::atomic<bool> m_focused{true};
    uint16_t m_characters[kScanCodeCount];
};

}  // namespace platform
