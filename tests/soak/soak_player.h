#pragma once

#include "soak_events.h"
#include "soak_screen.h"

#include <random>
#include <string>
#include <vector>

// One action of the player. A typed name comes first in its events: `typedEvents` of
// them type `typed` (none for another action), and a Return may follow.
struct t_soak_action {
    std::vector<t_soak_event> events;
    std::string typed;
    size_t typedEvents = 0;
};

// A seeded person at the keyboard and mouse: each action is a few events, chosen from
// what is on the screen now. The same seed on the same screens gives the same actions.
class CSoakPlayer {
public:
    CSoakPlayer(uint32_t seed, bool editor);

    // The next action. While a name can be typed (the chooser is open), half the actions
    // type one.
    t_soak_action NextAction(const std::vector<t_soak_target> &targets, bool nameWanted);

private:
    int Pick(int count);
    void Drag(std::vector<t_soak_event> *out);
    void TypeName(t_soak_action *out);

    std::mt19937 m_random;
    bool m_editor;
};
