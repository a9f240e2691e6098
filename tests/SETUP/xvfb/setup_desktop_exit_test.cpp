// The program itself on the desktop (the virtual X server), with the toolkit's
// accessibility bridge on, as a desktop has it: a clean end is status 0. In the
// sanitizer build a leak report at exit would make it 1.
#include <gtest/gtest.h>

// After GoogleTest: Xlib defines None, which names a type of GoogleTest's.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

extern char **environ;

namespace {

constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kPoll = std::chrono::milliseconds(100);
const char kBridgeOff[] = "NO_AT_BRIDGE=";

// The first window shown on the screen; 0 while none is.
Window ShownWindow(Display *display)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window shown = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            shown = children[i];
    }
    if (children)
        XFree(children);
    return shown;
}

// The program's exit status once it ended on its own within the patience; -1 else.
int StatusWithin(pid_t program, std::chrono::steady_clock::time_point end)
{
    int status = 0;
    while (waitpid(program, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(program, SIGKILL);
            waitpid(program, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SetupOnTheDesktop, EscapeEndsTheProgramWithStatus0)
{
    Display *display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display) << "no display: run this test under xvfb-run";
    ASSERT_EQ(ShownWindow(display), 0u) << "the screen must start empty";
    // The test's own environment, but for the word that keeps the bridge off.
    std::vector<char *> environment;
    for (char **variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, kBridgeOff, std::strlen(kBridgeOff)) != 0)
            environment.push_back(*variable);
    }
    environment.push_back(nullptr);
    char program[] = JQXSETUP;
    char *arguments[] = {program, nullptr};
    pid_t setup = 0;
    ASSERT_EQ(posix_spawn(&setup, program, nullptr, nullptr, arguments, environment.data()), 0);

    const auto end = std::chrono::steady_clock::now() + kPatience;
    Window dialog = 0;
    while (!(dialog = ShownWindow(display)) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(kPoll);
    EXPECT_NE(dialog, 0u) << "the dialog did not show";
    if (dialog) {
        XSetInputFocus(display, dialog, RevertToParent, CurrentTime);
        const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
        XTestFakeKeyEvent(display, escape, True, CurrentTime);
        XTestFakeKeyEvent(display, escape, False, CurrentTime);
        XSync(display, False);
    }
    EXPECT_EQ(StatusWithin(setup, end), 0);
    XCloseDisplay(display);
}

}  // namespace
