#include "platform/win/registry_store.h"

#include "platform/win/atomic_file.h"

#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using namespace platform;

namespace {

TEST(RegistryStore, TheFolderIsTheUsersConfigurationFolder)
{
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/somewhere/config");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(RegistryFolder(), "/somewhere/config/junctiva");
    }
    {
        // A relative XDG_CONFIG_HOME is not to be used.
        ScopedEnv config("XDG_CONFIG_HOME", "relative/config");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(RegistryFolder(), "/home/player/.config/junctiva");
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        struct passwd *account = getpwuid(getuid());
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(RegistryFolder(), std::string(account->pw_dir) + "/.config/junctiva");
    }
}

// The tests' launcher gives every test process a home of its own: the settings folder
// the program finds lies there, never in the account's home, and holds nothing yet.
TEST(RegistryStore, ATestProcessHasAnEmptySettingsFolderOfItsOwn)
{
    const char *home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    struct passwd *account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    EXPECT_STRNE(home, account->pw_dir);
    const std::string folder = RegistryFolder();
    EXPECT_EQ(folder.rfind(std::string(home) + '/', 0), 0u) << folder;
    std::error_code error;
    EXPECT_TRUE(!std::filesystem::exists(folder, error) || std::filesystem::is_empty(folder, error)) << folder;
}

// Its temporary folder lies in that home too, so that whatever a test leaves there (a
// death test's child exits without removing its own) goes with the home.
TEST(RegistryStore, ATestProcessesTemporaryFolderLiesInItsOwnHome)
{
    const char *home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    TempFolder folder;
    EXPECT_EQ(folder.Path().rfind(std::string(home) + '/', 0), 0u) << folder.Path();
}

TEST(RegistryStore, MakesThePrivateFolderAtTheFirstWriteAndRefusesPathNames)
{
    TempFolder folder;
    ScopedEnv config("XDG_CONFIG_HOME", folder.PathOf("config").c_str());
    std::string store = folder.PathOf("config/junctiva");
    struct stat info;
    EXPECT_NE(stat(store.c_str(), &info), 0);

    ASSERT_EQ(WriteRegistryFile("value.bin", "abc", 3), 1);
    ASSERT_EQ(stat(store.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    char buffer[8] = {};
    int size = sizeof buffer;
    ASSERT_EQ(ReadRegistryFile("value.bin", buffer, &size), 1);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(std::memcmp(buffer, "abc", 3), 0);

    for (const char *name : {"", ".", "..", "../value.bin", "a/b", "/etc/passwd"}) {
        EXPECT_EQ(WriteRegistryFile(name, "x", 1), 0) << name;
        size = sizeof buffer;
        EXPECT_EQ(ReadRegistryFile(name, buffer, &size), 0) << name;
    }
    EXPECT_EQ(WriteRegistryFile(nullptr, "x", 1), 0);
}

// What stands in the way is named with the reason. The tests run as root, whom no
// permission stops, so files and folders in the wrong places stand in for a folder that
// cannot be written; a full or read-only disk is the wording's test below.
TEST(RegistryStore, AFailedWriteSaysWhichFileOrFolderCouldNotBeWrittenAndWhy)
{
    const struct {
        const char *what;
        void (*arrange)(const TempFolder &folder);
        const char *path;
        const char *why;
    } cases[] = {
        {"the settings folder is a file", [](const TempFolder &f) { f.Write("config/junctiva", ""); },
         "Cannot write the settings folder \"%/config/junctiva\"", "a file stands where a folder should be"},
        {"the folder is missing and a file stands where it would be made",
         [](const TempFolder &f) { f.Write("config", ""); }, "Cannot write the settings folder \"%/config/junctiva\"",
         "a file stands where a folder should be"},
        {"a folder stands where the file goes", [](const TempFolder &f) { f.MakeFolder("config/junctiva/value.bin/x"); },
         "Cannot write the settings file \"%/config/junctiva/value.bin\"", "a folder stands where the file should be"},
        {"the disk fails the write", [](const TempFolder &) { FailAtomicCommitForTesting(1); },
         "Cannot write the settings file \"%/config/junctiva/value.bin\"", "Input/output error"},
    };
    for (const auto &row : cases) {
        TempFolder folder;
        ScopedEnv config("XDG_CONFIG_HOME", folder.PathOf("config").c_str());
        row.arrange(folder);
        EXPECT_EQ(WriteRegistryFile("value.bin", "abc", 3), 0) << row.what;
        std::string expected = row.path;
        expected.replace(expected.find('%'), 1, folder.Path());
        EXPECT_EQ(RegistryWriteFailure(), expected + ": " + row.why) << row.what;
    }
    TempFolder folder;
    ScopedEnv config("XDG_CONFIG_HOME", folder.PathOf("config").c_str());
    ASSERT_EQ(WriteRegistryFile("value.bin", "abc", 3), 1);
    EXPECT_EQ(RegistryWriteFailure(), "");
}

TEST(RegistryStore, WriteFailuresAreToldInAUsersWords)
{
    const struct {
        int error;
        const char *line;
    } cases[] = {
        {EROFS, "Cannot write the file \"f\": the file system is read-only"},
        {ENOSPC, "Cannot write the file \"f\": no space is left on the disk"},
        {EDQUOT, "Cannot write the file \"f\": the disk quota is used up"},
        {ENOTDIR, "Cannot write the file \"f\": a file stands where a folder should be"},
        {EISDIR, "Cannot write the file \"f\": a folder stands where the file should be"},
        {EACCES, "Cannot write the file \"f\": permission is denied"},
        {ENOENT, "Cannot write the file \"f\": the folder does not exist"},
        {EIO, "Cannot write the file \"f\": Input/output error"},  // the system's words for the rest
    };
    for (const auto &row : cases)
        EXPECT_EQ(DescribeWriteFailure("the file \"f\"", row.error), row.line) << row.error;
}

}  // namespace
