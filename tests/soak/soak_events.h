#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One step of a person's input, as the soak feeds it to the program and keeps it in
// its event lists. Positions are in the virtual 1024 x 768 screen; buttons are the
// input's (1 left, 2 right, 4 middle); keys are the system's scan codes.
// The virtual screen, in its pixels.
constexpr int kVirtualWidth = 1024, kVirtualHeight = 768;

enum class SoakEventKind { kMove, kDown, kUp, kKeyDown, kKeyUp, kWheel, kWait };

struct t_soak_event {
    SoakEventKind kind;
    int a;      // move: x; down, up: button; keys: scan code; wheel: notches; wait: ms
    int b = 0;  // move: y
    bool operator==(const t_soak_event &other) const
    {
        return kind == other.kind && a == other.a && b == other.b;
    }
};

// A run's event list: the mode ("editor" or "game"), the seed it came from and the
// events. On disk one line each: "mode editor", "seed 17", then "move 512 384",
// "down 1", "up 1", "keydown 59", "keyup 59", "wheel -1", "wait 500"; '#' starts a
// comment.
struct t_soak_list {
    std::string mode;
    uint32_t seed = 0;
    std::vector<t_soak_event> events;
};

// The events of a click (move there, press, release) and of a key's tap.
void AppendClick(int x, int y, int button, std::vector<t_soak_event> *out);
void AppendTap(int scan, std::vector<t_soak_event> *out);

std::string FormatSoakEvent(const t_soak_event &event);
// False for a line that is no event.
bool ParseSoakEvent(const std::string &line, t_soak_event *event);

// False, with the reason, for a file that cannot be read or holds a bad line.
bool ReadSoakList(const std::string &path, t_soak_list *list, std::string *error);
// The header lines of a list, which an event list file starts with.
std::string SoakListHeader(const std::string &mode, uint32_t seed);
bool WriteSoakList(const std::string &path, const t_soak_list &list);
