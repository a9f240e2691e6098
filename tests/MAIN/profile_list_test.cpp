#include "MAIN/profile_list.h"

#include "support/growing_file.h"
#include "support/temp_folder.h"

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
}
