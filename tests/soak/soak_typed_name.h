#pragma once

#include <cstddef>
#include <string>

class CApplication;

// Checks that a name typed into the scene chooser reaches its field as typed: every key
// once, in order. The field is read once the program has taken every event before the
// name's first key, and again once it has taken the name's last; between the two the
// name must have gone in whole at the caret (as far as the field has room).
class CTypedNameCheck {
public:
    // The next `events` events type `typed` while the chooser is open.
    void Expect(const std::string &typed, size_t events);
    // Whether the next event may go out now. `settled`: the program has taken every event
    // sent so far. A failed comparison fails the current test.
    bool Ready(CApplication &app, bool settled);
    // An event went out.
    void Sent();
    // Keys of the name are still to go out.
    bool Typing() const { return m_phase == Phase::kTyping && m_eventsLeft > 0; }

    int Typed() const { return m_typedNames; }
    int Compared() const { return m_compared; }

private:
    enum class Phase { kIdle, kBefore, kTyping };

    Phase m_phase = Phase::kIdle;
    std::string m_typed;
    std::string m_expected;
    size_t m_eventsLeft = 0;
    int m_typedNames = 0;
    int m_compared = 0;
};
