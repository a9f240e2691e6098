#include "MAIN/profile_list.h"

#include "support/captured_log.h"
#include "support/growing_file.h"
#include "support/temp_folder.h"
#include "support/watchdog.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

TEST(ProfileList, FirstLineIsTheCurrentProfile)
{
    TempFolder folder;
    const std::string path = folder.Write("users.ini", "Anna\r\nBert\nCarl");
    CProfileList profiles;
    ASSERT_EQ(profiles.LoadProfiles(path.c_str()), 1);
    EXPECT_EQ(profiles.GetCount(), 3);
    EXPECT_STREQ(profiles.CurrentProfileName(), "Anna");
}

TEST(ProfileList, MissingFileDoesNotLoad)
{
    TempFolder folder;
    CProfileList profiles;
    EXPECT_EQ(profiles.LoadProfiles(folder.PathOf("users.ini").c_str()), 0);
    EXPECT_EQ(profiles.GetCount(), 0);
    EXPECT_EQ(profiles.LoadFailure(), folder.PathOf("users.ini") + " cannot be read: No such file or directory");
}

// A pipe or a device where the profiles file should be is refused at once, and the
// line that names the file gives the reason the debug output gives.
TEST(ProfileList, AFileThatIsNotARegularOneIsRefusedForWhatItIs)
{
    TempFolder folder;
    const std::string pipe = folder.PathOf("users.ini");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Watchdog watchdog(20, "the profiles file waits on a pipe");
    for (const std::string &path : {pipe, std::string("/dev/null")}) {
        CapturedLog log;
        CProfileList profiles;
        EXPECT_EQ(profiles.LoadProfiles(path.c_str()), 0) << path;
        EXPECT_EQ(profiles.GetCount(), 0) << path;
        EXPECT_EQ(profiles.LoadFailure(), path + " cannot be read: it is not a regular file");
        EXPECT_EQ(log.str(), "Cannot read \"" + path + "\": it is not a regular file\n");
    }
}

TEST(ProfileList, EmptyFileHasNoCurrentProfile)
{
    TempFolder folder;
    const std::string path = folder.Write("users.ini", "");
    CProfileList profiles;
    EXPECT_EQ(profiles.LoadProfiles(path.c_str()), 1);
    EXPECT_EQ(profiles.GetCount(), 0);
    EXPECT_EXIT(profiles.CurrentProfileName(), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

// A profiles file holds at most 1000 names. Every line is a name, an empty one too (the
// first line names the current profile even when it is empty), and so is a last line
// without its line end: a 1001st refuses the file whole, saying why.
TEST(ProfileList, AFileOfMoreThan1000NamesIsRefusedWhole)
{
    TempFolder folder;
    const std::string path = folder.PathOf("users.ini");
    const struct {
        const char *first;
        int lineFeeds;
        const char *last;
        int count;  // 0: refused
    } cases[] = {
        {"Anna", 1000, "", 1000}, {"Anna", 1001, "", 0}, {"Anna", 999, "Bert", 1000},
        {"Anna", 1000, "Bert", 0}, {"", 1000, "", 1000},  {"", 1001, "", 0},
    };
    for (const auto &file : cases) {
        folder.Write("users.ini", file.first + std::string(file.lineFeeds, '\n') + file.last);
        const std::string what =
            std::string(file.first) + ", " + std::to_string(file.lineFeeds) + " line feeds, " + file.last;
        CProfileList profiles;
        EXPECT_EQ(profiles.LoadProfiles(path.c_str()), file.count > 0 ? 1 : 0) << what;
        EXPECT_EQ(profiles.GetCount(), file.count) << what;
        if (file.count > 0)
            EXPECT_STREQ(profiles.CurrentProfileName(), file.first) << what;
        else
            EXPECT_EQ(profiles.LoadFailure(), path + " holds more than 1000 profiles") << what;
    }
}

// A line longer than the reader's 1023 characters keeps its start and stays one
// profile; the next line is the next profile.
TEST(ProfileList, OverlongLineIsCutAndStaysOneProfile)
{
    TempFolder folder;
    for (size_t length : {1022u, 1023u, 1024u, 5000u}) {
        const std::string longName(length, 'x');
        const std::string path = folder.Write("users.ini", longName + "\nBert\n");
        CProfileList profiles;
        ASSERT_EQ(profiles.LoadProfiles(path.c_str()), 1);
        EXPECT_EQ(profiles.GetCount(), 2) << length;
        EXPECT_EQ(std::string(profiles.CurrentProfileName()), longName.substr(0, 1023)) << length;
    }
}

// The 64 MiB read before the refusal end in a long line of tabs, which the end of the
// file would make a profile of its own.
TEST(ProfileList, AFileThatGrowsPastItsLimitWhileReadLoadsNoProfile)
{
    TempFolder folder;
    const std::string path = folder.PathOf("users.ini");
    CProfileList profiles;
    std::string log;
    EXPECT_EQ(LoadGrowingTextFile(path, "Anna\nBert\n", "", "\nCarl\n",
                                  [&] { return profiles.LoadProfiles(path.c_str()); }, &log),
              0);
    EXPECT_EQ(profiles.GetCount(), 0);
    EXPECT_EQ(profiles.LoadFailure(), path + " cannot be read to its end: File too large");
}
