#pragma once

#include "soak_events.h"

#include <string>

// One soak: the real program started as kexarion starts it, on the offscreen device, in
// a program folder of its own (the sample data linked in, a private user scene folder,
// a private settings folder), fed either a seeded person's input or an event list.
// A program that ends early (its own "Exit") is started again until the events are
// spent. Every event is appended to the list file as it goes out, so that the list
// survives an abort.
struct t_soak_options {
    std::string mode;              // "editor" or "game"
    uint32_t seed = 0;             // for a seeded run
    int events = 0;                // for a seeded run: how many
    const t_soak_list *replay = nullptr;  // else: these events
    std::string listPath;          // where the events go; none when empty
};

// What the run saw. The invariants it checks fail the current test.
struct t_soak_result {
    int events = 0;
    int steps = 0;
    long residentStartKb = 0;
    long residentEndKb = 0;
    double longestStep = 0.0;
    int slowSteps = 0;  // steps longer than a second
    int scenesWritten = 0;
    int namesRefused = 0;
    int namesTyped = 0;     // into the open chooser
    int namesCompared = 0;  // of those, found in its field as typed
};

t_soak_result RunSoak(const t_soak_options &options);
