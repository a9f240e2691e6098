/*
 * Checks CAtomicFileGroup, whose Reserve returns a temporary path in the target's folder for the
 * caller to write. Commit then replaces every target at once. A group destroyed without Commit
 * removes its temporaries and keeps the old files. FailAtomicCommitForTesting makes a counted
 * commit fail.
 */
#include "platform/win/atomic_file.h"

#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Counting the entries shows whether any temporary files were left behind.
size_t EntryCount(const std::string &folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// Writes the text through a CAtomicFile at path, as the game's writers do.
bool WriteThrough(const std::string &path, const std::string &text)
{
    CAtomicFile file(path);
    // The && chain stops at the first failure: no FILE, a failed write, or a failed Commit.
    return file.File() && std::fputs(text.c_str(), file.File()) >= 0 && file.Commit();
}

TEST(AtomicFileGroup, ReplacesEveryFileOnlyWhenCommitted)
{
    TempFolder folder;
    const std::vector<std::string> targets = {folder.Write("a.dat", "old a"), folder.Write("b.dat", "old b"),
                                              folder.PathOf("c.dat")};
    {
        CAtomicFileGroup group;
        for (const std::string &target : targets) {
            std::string temporary = group.Reserve(target);
            ASSERT_FALSE(temporary.empty());
            EXPECT_EQ(std::filesystem::path(temporary).parent_path(), std::filesystem::path(target).parent_path());
            // The character five from the end of ".../a.dat" is 'a', so the contents become "new
            // a".
            ASSERT_TRUE(WriteThrough(temporary, "new " + target.substr(target.size() - 5, 1)));
        }
        EXPECT_EQ(FileBytes(targets[0]), "old a");
        // Five entries: a.dat, b.dat and three temporaries. c.dat does not exist yet, and each
        // CAtomicFile's own temporary is gone after its Commit.
        EXPECT_EQ(EntryCount(folder.Path()), 5u);
        // Not committed: the old files stay and every temporary file goes.
    }
    EXPECT_EQ(FileBytes(targets[0]), "old a");
    EXPECT_EQ(FileBytes(targets[1]), "old b");
    EXPECT_FALSE(std::filesystem::exists(targets[2]));
    // Two entries: only a.dat and b.dat. c.dat was never created.
    EXPECT_EQ(EntryCount(folder.Path()), 2u);

    CAtomicFileGroup group;
    for (const std::string &target : targets)
        ASSERT_TRUE(WriteThrough(group.Reserve(target), "new"));
    ASSERT_TRUE(group.Commit());
    for (const std::string &target : targets)
        EXPECT_EQ(FileBytes(target), "new");
    EXPECT_EQ(EntryCount(folder.Path()), 3u);
}

TEST(AtomicFileGroup, ReservingInAMissingFolderFails)
{
    TempFolder folder;
    CAtomicFileGroup group;
    // An empty return marks a failed reservation. Commit with nothing reserved still returns true.
    EXPECT_TRUE(group.Reserve(folder.PathOf("missing/a.dat")).empty());
    EXPECT_TRUE(group.Commit());
}

TEST(AtomicFileGroup, AnInjectedFaultFailsTheCountedCommitOnly)
{
    TempFolder folder;
    const std::string path = folder.Write("a.dat", "old");
    // The count of 2 makes the second commit fail. The first and third succeed, and the failed one
    // changes neither the file nor the entries in the folder.
    FailAtomicCommitForTesting(2);
    EXPECT_TRUE(WriteThrough(path, "first"));
    EXPECT_FALSE(WriteThrough(path, "second"));
    EXPECT_EQ(FileBytes(path), "first");
    EXPECT_TRUE(WriteThrough(path, "third"));
    EXPECT_EQ(FileBytes(path), "third");
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

}  // namespace
