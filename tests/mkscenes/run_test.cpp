// A run of mkscenes that must stop: the scenes are only built over a complete tree, and
// a run that stops leaves no stamp and the scene directories as they were.

#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Its exit status, and its standard error as the output.
t_program_run RunMkscenes(const std::string &programFolder)
{
    return RunProgram(std::string("'") + MKSCENES_PROGRAM + "' '" + programFolder + "' 2>&1 >/dev/null");
}

}  // namespace

TEST(MkscenesRun, AFolderWithoutACompleteTreeStopsWithItsMessageAndNoStamp)
{
    TempFolder program;
    program.Write("DATA/SCENES/DEMO/L35/info.txt", "\"from an older run\"\n");
    t_program_run run = RunMkscenes(program.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("mkscenes: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("no complete DATA tree"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(program.PathOf("mkscenes.stamp")));
    EXPECT_FALSE(std::filesystem::exists(program.PathOf("mkscenes.staging")));
    EXPECT_TRUE(std::filesystem::exists(program.PathOf("DATA/SCENES/DEMO/L35/info.txt")));
}
