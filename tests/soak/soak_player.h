#pragma once

#include "soak_events.h"
#include "soak_screen.h"

#include <random>
#include <vector>

// A seeded person at the keyboard and mouse: each action is a few events, chosen from
// what is on the screen now. The same seed on the same screens gives the same actions.
class CSoakPlayer {
public:
    CSoakPlayer(uint32_t seed, bool editor);

    // The events of the next action. While a name can be typed (the chooser is open),
    // half the actions type one.
    std::vector<t_soak_event> NextAction(const std::vector<t_soak_target> &targets, bool nameWanted);

private:
    int Pick(int count);
    void Drag(std::vector<t_soak_event> *out);
    void TypeName(std::vector<t_soak_event> *out);

    std::mt19937 m_random;
    bool m_editor;
};
