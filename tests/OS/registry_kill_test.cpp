/*
 * Starts a separate saver process again and again and kills it with SIGKILL at a random moment. It
 * then checks that the stored value is whole: either 660 bytes of 0xAA or 256 bytes of 0xBB, never
 * a mix or a cut-off size. StartSaver gives the child a pipe as its standard output, and the test
 * waits for six bytes on it before starting the delay.
 */
#include "OS/registry.h"

#include "registry_fixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

// Handed to posix_spawn, so the child gets the fixture's XDG_CONFIG_HOME and saves into the same
// fresh folder.
extern char **environ;

namespace {

// Starts the saver with its standard output on a pipe; returns its pid, or -1.
pid_t StartSaver(const char *name, int *output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char *const argv[] = {const_cast<char *>(REGISTRY_SAVER), const_cast<char *>(name), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, REGISTRY_SAVER, &actions, nullptr, argv, environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Only the child keeps the write end. If the child dies, the read sees end of file instead of
    // blocking.
    close(pipeEnds[1]);
    *output = pipeEnds[0];
    return child;
}

TEST_F(RegistryTest, AKilledSaveLeavesTheOldValueOrTheNewOneWhole)
{
    const char *const name = "kill_test";
    // A fixed seed gives the same delays on every run.
    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> delayUs(0, 5000);
    for (int round = 0; round < 40; ++round) {
        int output = -1;
        pid_t child = StartSaver(name, &output);
        ASSERT_GT(child, 0);
        char ready[6] = {};
        EXPECT_EQ(read(output, ready, sizeof ready), 6) << "the saver did not start";
        close(output);
        // The delay is 0 to 5000 microseconds, so the kill lands at a different point of the save
        // each round.
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The saver must still be running when killed, or the round would test nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself in round " << round;

        // 0x5A matches neither expected value. size goes in as the room in the buffer and comes
        // back as the stored length.
        std::vector<unsigned char> buffer(1024, 0x5A);
        int size = static_cast<int>(buffer.size());
        ASSERT_EQ(LoadRegistryInfo(name, buffer.data(), &size), 1) << "round " << round;
        ASSERT_TRUE(size == 660 || size == 256) << "round " << round << ": " << size << " bytes";
        buffer.resize(size);
        EXPECT_EQ(buffer, Bytes(size, size == 660 ? 0xAA : 0xBB)) << "round " << round;
    }
}

}  // namespace
