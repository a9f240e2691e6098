#include "GAME/level_info.h"

#include "MAIN/application.h"
#include "MAIN/scoped_directory.h"
#include "support/growing_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The status line of an application shows the reader's complaints.
class LevelInfo : public ::testing::Test {
protected:
    int Read(const std::string &text)
    {
        return ReadLevelInfoFile(m_folder.Write("info.txt", text).c_str(), &m_info);
    }
    std::string Message()
    {
        const char *message = m_app.Modules().GetStatusMessage();
        return message ? message : "";
    }

    CApplication m_app;
    TempFolder m_folder;
    t_level_info m_info;
};

TEST_F(LevelInfo, ThreeStringsAreTheAuthorTitleAndDescription)
{
    ASSERT_EQ(Read("\"Ann\" \"The Bridge\" \"Cross the river.\"\n\"more\" \"lines\"\n"), 1);
    EXPECT_EQ(m_info.author, "Ann");
    EXPECT_EQ(m_info.title, "The Bridge");
    EXPECT_EQ(m_info.description, "Cross the river.");
    EXPECT_EQ(Message(), "");
}

TEST_F(LevelInfo, OtherTokensAreReportedWithTheTitleSoFarAndSkipped)
{
    ASSERT_EQ(Read("12 \"Ann\" \"Bridge\" \"Text\""), 1);
    EXPECT_EQ(Message(), "Error parsing info.txt in ");
    EXPECT_EQ(m_info.title, "Bridge");

    ASSERT_EQ(Read("\"Ann\" \"Bridge\" word \"Text\" 3.5"), 1);
    EXPECT_EQ(Message(), "Error parsing info.txt in Bridge");
    EXPECT_EQ(m_info.description, "Text");
}

TEST_F(LevelInfo, AFileThatEndsEarlyOrIsCutOffReadsNothing)
{
    m_info.title = "untouched";
    const char *const bad[] = {
        "",                                         // nothing
        "\"Ann\" \"Bridge\"",                       // two strings
        "\"Ann\" 5 \"Bridge\" x",                   // two strings among others
        "\"Ann\" \"Bridge\" \"Text\" \"cut off",    // a string cut off by the end after the three
        "\"Ann\" \"Bridge\" \"cut off",             // the third one cut off
    };
    for (const char *text : bad) {
        EXPECT_EQ(Read(text), 0) << text;
        EXPECT_EQ(m_info.title, "untouched") << text;
    }
    EXPECT_EQ(ReadLevelInfoFile(m_folder.PathOf("missing.txt").c_str(), &m_info), 0);
}

TEST_F(LevelInfo, TheLevelNumberNamesItsDemoFolder)
{
    m_folder.Write("DATA/SCENES/DEMO/L07/info.txt", "\"A\" \"Seven\" \"D\"");
    ScopedDirectory here(m_folder.Path());
    ASSERT_EQ(ReadLevelInfo(7, &m_info), 1);
    EXPECT_EQ(m_info.title, "Seven");
    EXPECT_EQ(ReadLevelInfo(8, &m_info), 0);
}

// The 64 MiB read before the refusal make a whole file: taken for the end of the file,
// the refused read would let the level show the file's start as its description.
TEST_F(LevelInfo, AFileThatGrowsPastItsLimitWhileReadIsNotRead)
{
    const std::string path = m_folder.PathOf("info.txt");
    std::string log;
    EXPECT_EQ(LoadGrowingTextFile(path, "\"Ann\" \"Bridge\" \"Text\"\n", "", "\"more\"\n",
                                  [&] { return ReadLevelInfoFile(path.c_str(), &m_info); }, &log),
              0);
    EXPECT_EQ(m_info.title, "");
}

}  // namespace
