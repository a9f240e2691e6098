// The picture tool: plays the game program headless at 1024 x 768 and saves a PNG of
// every screen a player or level designer meets, with an index page; or takes the
// golden pictures the tests compare, and compares them.
//
//   screens <program folder> <out folder> [session...]    every session (the game, the
//                                                          editor, each editor panel), each
//                                                          in a process of its own
//   screens --check <golden folder> <program folder> <out folder>
//   screens --renew <golden folder> <program folder> <out folder>
//   screens --session <name> <program folder> <out folder>  (what the others run)
//
// The program folder holds DATA and users.ini (the build folder). Settings live in a
// fresh folder per session, so nothing of the user's is read or written.
#include "driven_platform.h"
#include "index_page.h"
#include "picture.h"
#include "picture_compare.h"
#include "screen_scripts.h"

#include "MAIN/kexarion/game_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

// A session that has not ended by then is stuck: it ends with SIGALRM.
constexpr unsigned kSessionSeconds = 1800;
const char *const kGoldenSessions[] = {"golden-game", "golden-editor"};

int Usage()
{
    std::fprintf(stderr,
                 "usage: screens <program folder> <out folder> [session...]\n"
                 "       screens --check|--renew <golden folder> <program folder> <out folder>\n"
                 "       screens --session <name> <program folder> <out folder>\n");
    return 2;
}

// One session in this process: the game program on the driven platform, its pictures
// in the out folder, their list in <name>.list. 0 when every step worked.
int RunSession(const std::string &name, const std::string &programFolder, const std::string &outFolder)
{
    const t_session *session = FindSession(name);
    if (!session) {
        std::fprintf(stderr, "screens: no session \"%s\"\n", name.c_str());
        return 2;
    }
    alarm(kSessionSeconds);
    std::string settings = (fs::temp_directory_path() / "junctiva-screens-XXXXXX").string();
    if (!mkdtemp(settings.data())) {
        std::perror("screens: mkdtemp");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    int status = 0;
    std::vector<std::string> failures;
    {
        CScreenDriver driver(outFolder, session->script);
        CDrivenPlatform platform(driver);
        status = RunGameProgram(programFolder, session->commandLine, platform);
        driver.OnProgramEnded();
        std::ofstream list(outFolder + "/" + name + ".list");
        for (const CScreenDriver::t_shot &shot : driver.Shots())
            list << shot.name << '\t' << shot.caption << (shot.besidePrevious ? "\tbeside" : "") << '\n';
        failures = driver.Failures();
    }
    fs::remove_all(settings);
    std::printf("screens: session %s: %zu failure(s), program status %d\n", name.c_str(), failures.size(), status);
    return failures.empty() && status == 0 ? 0 : 1;
}

// Each session in a process of its own (the game program runs once a process), all at
// once; whether all succeeded.
bool RunSessions(const std::vector<std::string> &names, const std::string &programFolder, const std::string &outFolder)
{
    std::vector<pid_t> children;
    for (const std::string &name : names) {
        std::vector<std::string> words = {"/proc/self/exe", "--session", name, programFolder, outFolder};
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
            std::fprintf(stderr, "screens: cannot start session %s\n", name.c_str());
            return false;
        }
        children.push_back(child);
    }
    bool succeeded = true;
    for (size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        waitpid(children[i], &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "screens: session %s failed\n", names[i].c_str());
            succeeded = false;
        }
    }
    return succeeded;
}

std::vector<std::string> GoldenNames(const std::string &outFolder)
{
    std::vector<std::string> names;
    for (const char *session : kGoldenSessions) {
        std::ifstream list(outFolder + "/" + session + ".list");
        std::string line;
        while (std::getline(list, line))
            names.push_back(line.substr(0, line.find('\t')));
    }
    return names;
}

// Each golden against the picture just taken; whether all passed.
bool CheckGoldens(const std::string &goldenFolder, const std::string &outFolder)
{
    bool passed = true;
    std::vector<std::string> names = GoldenNames(outFolder);
    for (const fs::directory_entry &entry : fs::directory_iterator(goldenFolder)) {
        if (entry.path().extension() != ".png")
            continue;
        const std::string name = entry.path().stem().string();
        platform::t_image_level golden, screen;
        if (!ReadPicture(entry.path().string(), golden) || !ReadPicture(outFolder + "/" + name + ".png", screen)) {
            std::printf("golden %s: FAILED: no picture to compare\n", name.c_str());
            passed = false;
            continue;
        }
        const platform::t_image_level picture = GoldenOf(screen);
        const t_golden_difference difference = CompareGolden(golden, picture);
        std::printf("golden %s: %s: %s\n", name.c_str(), Passes(difference) ? "passed" : "FAILED",
                    Describe(difference).c_str());
        if (!Passes(difference)) {
            passed = false;
            WritePicture(picture, outFolder + "/" + name + "-half.png");
            if (!difference.sizesDiffer)
                WritePicture(DifferencePicture(golden, picture), outFolder + "/" + name + "-difference.png");
        }
    }
    return passed;
}

bool RenewGoldens(const std::string &goldenFolder, const std::string &outFolder)
{
    fs::create_directories(goldenFolder);
    for (const std::string &name : GoldenNames(outFolder)) {
        platform::t_image_level screen;
        if (!ReadPicture(outFolder + "/" + name + ".png", screen) ||
            !WritePicture(GoldenOf(screen), goldenFolder + "/" + name + ".png")) {
            std::fprintf(stderr, "screens: cannot renew the golden %s\n", name.c_str());
            return false;
        }
        std::printf("golden %s renewed\n", name.c_str());
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    // Headless and silent, whatever the shell says.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::vector<std::string> words(argv + 1, argv + argc);
    // The game program works in its own folder: every folder named is made absolute first.
    for (std::string &word : words)
        if (word.rfind("--", 0) != 0 && !FindSession(word))
            word = fs::absolute(word).string();
    if (words.size() == 4 && words[0] == "--session") {
        fs::create_directories(words[3]);
        return RunSession(words[1], words[2], words[3]);
    }
    if (words.size() == 4 && (words[0] == "--check" || words[0] == "--renew")) {
        fs::create_directories(words[3]);
        const bool played = RunSessions({std::begin(kGoldenSessions), std::end(kGoldenSessions)}, words[2], words[3]);
        if (words[0] == "--renew")
            return played && RenewGoldens(words[1], words[3]) ? 0 : 1;
        // A session's failure shows in its pictures too: compare them all the same.
        const bool passed = CheckGoldens(words[1], words[3]);
        return played && passed ? 0 : 1;
    }
    if (words.size() < 2 || words[0].rfind("--", 0) == 0)
        return Usage();
    std::vector<std::string> sessions(words.begin() + 2, words.end());
    if (sessions.empty())
        for (const t_session &session : Sessions())
            if (session.name.rfind("golden-", 0) != 0)
                sessions.push_back(session.name);
    fs::create_directories(words[1]);
    const bool played = RunSessions(sessions, words[0], words[1]);
    WriteIndexPage(words[1], sessions);
    std::printf("screens: %s/index.html\n", words[1].c_str());
    return played ? 0 : 1;
}
