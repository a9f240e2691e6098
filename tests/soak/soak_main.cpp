// The soak driver: the whole program under a seeded stream of a person's input.
//
//   soak run <editor|game> <seed> <events> [<list>]   a seeded run; its events go to the list
//                                                     file, which is removed when the run passes
//   soak replay <list>                                the events of a list file
//   soak reduce <list> <out>                          the failing list cut down to the few
//                                                     events that still fail, into out
//
// Exit status 0 when every invariant held, 1 otherwise (an abort or a sanitizer report
// ends the process with its own).
#include "soak_events.h"
#include "soak_reduce.h"
#include "soak_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

t_soak_options s_options;
t_soak_list s_replay;

TEST(Soak, TheProgramKeepsItsInvariants)
{
    const t_soak_result result = RunSoak(s_options);
    std::printf("soak: mode %s seed %u events %d steps %d resident %ld kB -> %ld kB longest step %.2f s, %d over 1 s; "
                "%d scenes saved, %d names refused, %d names typed, %d compared\n",
                s_options.mode.c_str(), s_options.seed, result.events, result.steps, result.residentStartKb,
                result.residentEndKb, result.longestStep, result.slowSteps, result.scenesWritten, result.namesRefused,
                result.namesTyped, result.namesCompared);
}

int Usage()
{
    std::fprintf(stderr, "usage: soak run <editor|game> <seed> <events> [<list>] | replay <list> | reduce <list> <out>\n");
    return 2;
}

// A list fails when a replay of it in a process of its own does not pass.
bool ReplayFails(const t_soak_list &list, const std::string &scratch)
{
    if (!WriteSoakList(scratch, list))
        return false;
    const std::string command = "'" + std::filesystem::canonical("/proc/self/exe").string() + "' replay '" + scratch +
                                "' > /dev/null 2>&1";
    return std::system(command.c_str()) != 0;
}

int Reduce(const std::string &path, const std::string &out)
{
    t_soak_list list;
    std::string error;
    if (!ReadSoakList(path, &list, &error)) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return 2;
    }
    const std::string scratch = out + ".try";
    if (!ReplayFails(list, scratch)) {
        std::fprintf(stderr, "soak: %s does not fail on replay\n", path.c_str());
        std::remove(scratch.c_str());
        return 1;
    }
    int tries = 0;
    const t_soak_list reduced = ReduceSoakList(list, [&](const t_soak_list &candidate) {
        const bool fails = ReplayFails(candidate, scratch);
        std::printf("soak: try %d, %zu events: %s\n", ++tries, candidate.events.size(), fails ? "fails" : "passes");
        std::fflush(stdout);
        return fails;
    });
    std::remove(scratch.c_str());
    if (!WriteSoakList(out, reduced))
        return 2;
    std::printf("soak: %zu events of %zu still fail: %s\n", reduced.events.size(), list.events.size(), out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "reduce" && argc == 4)
        return Reduce(argv[2], argv[3]);
    if (command == "run" && (argc == 5 || argc == 6)) {
        s_options.mode = argv[2];
        s_options.seed = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
        s_options.events = std::atoi(argv[4]);
        if (argc == 6)
            s_options.listPath = argv[5];
        if (s_options.mode != "editor" && s_options.mode != "game")
            return Usage();
    } else if (command == "replay" && argc == 3) {
        std::string error;
        if (!ReadSoakList(argv[2], &s_replay, &error)) {
            std::fprintf(stderr, "soak: %s\n", error.c_str());
            return 2;
        }
        s_options.mode = s_replay.mode;
        s_options.seed = s_replay.seed;
        s_options.replay = &s_replay;
    } else {
        return Usage();
    }
    std::printf("soak: mode %s seed %u\n", s_options.mode.c_str(), s_options.seed);
    std::fflush(stdout);
    const int status = RUN_ALL_TESTS() == 0 ? 0 : 1;
    if (status == 0 && !s_options.listPath.empty())
        std::remove(s_options.listPath.c_str());
    return status;
}
