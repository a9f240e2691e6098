/*
 * Converts soak events to and from their one-line text form, and reads and writes whole event list
 * files. The kKinds table drives both FormatSoakEvent and ParseSoakEvent, pairing each kind with
 * its name and the count of numbers it takes, so an entry there changes both directions.
 * ReadSoakList takes the mode and seed lines and passes every other line to ParseSoakEvent.
 * WriteSoakList writes SoakListHeader followed by one formatted event per line.
 */
#include "soak_events.h"

#include <fstream>
#include <sstream>

namespace {

struct t_kind_name {
    SoakEventKind kind;
    const char *name;
    // The count of integers after the name: 2 for move, 1 for every other kind.
    int words;
};
const t_kind_name kKinds[] = {
    {SoakEventKind::kMove, "move", 2},       {SoakEventKind::kDown, "down", 1},
    {SoakEventKind::kUp, "up", 1},           {SoakEventKind::kKeyDown, "keydown", 1},
    {SoakEventKind::kKeyUp, "keyup", 1},     {SoakEventKind::kWheel, "wheel", 1},
    {SoakEventKind::kWait, "wait", 1},
};

}  // namespace

void AppendClick(int x, int y, int button, std::vector<t_soak_event> *out)
{
    // With two values in the braces, a is set and b stays 0.
    out->push_back({SoakEventKind::kMove, x, y});
    out->push_back({SoakEventKind::kDown, button});
    out->push_back({SoakEventKind::kUp, button});
}

void AppendTap(int scan, std::vector<t_soak_event> *out)
{
    out->push_back({SoakEventKind::kKeyDown, scan});
    out->push_back({SoakEventKind::kKeyUp, scan});
}

std::string FormatSoakEvent(const t_soak_event &event)
{
    for (const t_kind_name &kind : kKinds) {
        if (kind.kind != event.kind)
            continue;
        std::string line = std::string(kind.name) + " " + std::to_string(event.a);
        if (kind.words == 2)
            line += " " + std::to_string(event.b);
        return line;
    }
    // A kind missing from kKinds formats as an empty string.
    return "";
}

bool ParseSoakEvent(const std::string &line, t_soak_event *event)
{
    std::istringstream in(line);
    std::string name;
    in >> name;
    for (const t_kind_name &kind : kKinds) {
        if (name != kind.name)
            continue;
        t_soak_event parsed = {kind.kind, 0, 0};
        // Rejects a missing or non-numeric number, such as "move 5". Trailing words are rejected
        // next, such as "down 1 2".
        if (!(in >> parsed.a) || (kind.words == 2 && !(in >> parsed.b)))
            return false;
        std::string rest;
        if (in >> rest)
            return false;
        *event = parsed;
        return true;
    }
    return false;
}

bool ReadSoakList(const std::string &path, t_soak_list *list, std::string *error)
{
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    *list = {};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        t_soak_event event;
        // A mode or seed line whose value cannot be read falls through to ParseSoakEvent and is
        // reported as not an event.
        if (first == "mode" && (words >> list->mode))
            continue;
        if (first == "seed" && (words >> list->seed))
            continue;
        if (!ParseSoakEvent(line, &event)) {
            *error = path + ":" + std::to_string(number) + ": not an event: " + line;
            return false;
        }
        list->events.push_back(event);
    }
    // The mode is checked after every line has been read, so it may appear anywhere, and the last
    // mode line wins.
    if (list->mode != "editor" && list->mode != "game") {
        *error = path + ": no mode (editor or game)";
        return false;
    }
    return true;
}

std::string SoakListHeader(const std::string &mode, uint32_t seed)
{
    return "mode " + mode + "\nseed " + std::to_string(seed) + "\n";
}

bool WriteSoakList(const std::string &path, const t_soak_list &list)
{
    std::ofstream out(path);
    out << SoakListHeader(list.mode, list.seed);
    for (const t_soak_event &event : list.events)
        out << FormatSoakEvent(event) << "\n";
    // The flush result also reflects a failed open or a failed earlier write.
    return static_cast<bool>(out.flush());
}
