/*
 * Tests CRootObject and the reporting functions: the root object answers -1 to every message,
 * DebugLog adds exactly one newline and cuts long lines, and CheckHeap reports an intact heap. The
 * assertion and fatal-error paths print their text and end the process. CapturedLog collects what
 * is logged so the text can be compared exactly.
 */
#include "COMMON/reporters.h"
#include "COMMON/root_object.h"
#include "support/captured_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RootObject, HandlesNoMessage)
{
    CRootObject root;
    for (int code : {0, 1, -1, 200}) {
        t_root_message message{code, 7};
        EXPECT_EQ(root.HandleMessage(&message), -1);
    }
}

TEST(RootObject, DebugLogAppendsOneNewline)
{
    CapturedLog log;
    CRootObject root;
    root.DebugLog("%s", "");
    EXPECT_EQ(log.str(), "\n");
    log.Clear();
    root.DebugLog("track %d of %s", 3, "6101");
    EXPECT_EQ(log.str(), "track 3 of 6101\n");
}

TEST(Reporters, LongDebugLineIsCutBeforeItsNewline)
{
    CapturedLog log;
    std::string longText(5000, 'x');
    DebugLog("%s", longText.c_str());
    // The text is cut to 1023 characters so that the newline still fits in the 1024-byte line,
    // instead of the newline being the part that gets cut.
    ASSERT_EQ(log.str().size(), 1024u);
    EXPECT_EQ(log.str().back(), '\n');
    EXPECT_EQ(log.str().substr(0, 1023), longText.substr(0, 1023));
}

TEST(Reporters, CheckHeapReportsAnIntactHeap)
{
    EXPECT_EQ(CheckHeap(), 1);
}

TEST(ReportersDeathTest, AssertionNamesFileAndLineAndExitsWith255)
{
    EXPECT_EXIT(AssertFailed("src\\COMMON\\tglist.h", 60), ::testing::ExitedWithCode(255),
                "ASSERTION failed: \"src\\\\COMMON\\\\tglist.h\" condition on line 60 not satisifed");
}

TEST(ReportersDeathTest, PercentSignsInThePathAreShownLiterally)
{
    // The file name is printed as data, not used as a format, so %s and %n show up literally.
    EXPECT_EXIT(AssertFailed("100%s%n.cpp", 7), ::testing::ExitedWithCode(255),
                "\"100%s%n.cpp\" condition on line 7");
}

TEST(ReportersDeathTest, AssertMacroStopsOnlyWhenTheConditionFails)
{
    int sideEffects = 0;
    // The condition is evaluated once, so its side effect happens exactly once.
    ASSERT(++sideEffects == 1);
    EXPECT_EQ(sideEffects, 1);
    EXPECT_EXIT(ASSERT(sideEffects == 2), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST(ReportersDeathTest, FatalListErrorAborts)
{
    EXPECT_DEATH(FatalListError(nullptr, "%s", "TGList_error: out of memory"), "TGList_error: out of memory");
}

TEST(ReportersDeathTest, LongErrorTextsAreCutWithoutOverrun)
{
    std::string longText(5000, 'y');
    // FatalListError keeps 511 characters of text and ErrorBox keeps 1023. ErrorBox returns, so
    // exit(0) gives the child a known exit code.
    EXPECT_DEATH(FatalListError(nullptr, "%s", longText.c_str()), std::string(511, 'y'));
    EXPECT_EXIT((ErrorBox("%s", longText.c_str()), std::exit(0)), ::testing::ExitedWithCode(0),
                std::string(1023, 'y'));
}

}  // namespace
