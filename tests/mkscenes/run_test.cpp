// A run of mkscenes that must stop: the scenes are only built over a complete tree, and
// a run that stops leaves no stamp and the scene directories as they were.

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct t_run {
    int status;
    std::string errors;
};

t_run RunMkscenes(const std::string &programFolder)
{
    std::string command = std::string("'") + MKSCENES_PROGRAM + "' '" + programFolder + "' 2>&1 >/dev/null";
    t_run run{-1, ""};
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.errors.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(MkscenesRun, AFolderWithoutACompleteTreeStopsWithItsMessageAndNoStamp)
{
    TempFolder program;
    program.Write("DATA/SCENES/DEMO/L35/info.txt", "\"from an older run\"\n");
    t_run run = RunMkscenes(program.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("mkscenes: "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("no complete DATA tree"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(program.PathOf("mkscenes.stamp")));
    EXPECT_FALSE(std::filesystem::exists(program.PathOf("mkscenes.staging")));
    EXPECT_TRUE(std::filesystem::exists(program.PathOf("DATA/SCENES/DEMO/L35/info.txt")));
}
