/*
 * Checks two ways of writing a file atomically. WriteFileAtomically writes a buffer in one call.
 * CAtomicFile streams through its FILE and publishes only at Commit. In both, the target holds
 * either its old or its new bytes, and no temporary file is left behind. Failures return false and
 * keep what was there.
 */
#include "platform/win/atomic_file.h"

#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace platform;

namespace {

std::vector<std::string> Listing(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOneLeavingNothingElse)
{
    TempFolder folder;
    std::string path = folder.PathOf("scene.dat");
    ASSERT_TRUE(WriteFileAtomically(path, "first", 5));
    EXPECT_EQ(FileBytes(path), "first");
    ASSERT_TRUE(WriteFileAtomically(path, "second, longer", 14));
    EXPECT_EQ(FileBytes(path), "second, longer");
    // A null buffer with size 0 produces an empty file.
    ASSERT_TRUE(WriteFileAtomically(path, nullptr, 0));
    EXPECT_EQ(FileBytes(path), "");
    EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"scene.dat"});

    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The replaced file ends with mode 0644.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(AtomicFile, StreamedWritesAppearOnlyAtCommit)
{
    TempFolder folder;
    std::string path = folder.Write("railway.dat", "old");
    CAtomicFile file(path);
    ASSERT_NE(file.File(), nullptr);
    std::fprintf(file.File(), "%d // num trains\n", 3);
    EXPECT_EQ(FileBytes(path), "old");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(FileBytes(path), "3 // num trains\n");
    // A second Commit has nothing left to commit and returns false.
    EXPECT_FALSE(file.Commit());  // nothing left to commit
}

TEST(AtomicFile, AnAbandonedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    TempFolder folder;
    std::string path = folder.Write("terrain.trn", "old");
    {
        CAtomicFile file(path);
        ASSERT_NE(file.File(), nullptr);
        std::fputs("half of the new", file.File());
    }
    EXPECT_EQ(FileBytes(path), "old");
    EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"terrain.trn"});
}

TEST(AtomicFile, FailuresReportFalseAndKeepWhatWasThere)
{
    TempFolder folder;
    // No folder to put the temporary file in.
    CAtomicFile nowhere(folder.PathOf("missing/value.bin"));
    // With no folder, File() is null and Commit returns false.
    EXPECT_EQ(nowhere.File(), nullptr);
    EXPECT_FALSE(nowhere.Commit());
    EXPECT_FALSE(WriteFileAtomically(folder.PathOf("missing/value.bin"), "x", 1));

    // A folder in the target's place cannot be renamed over.
    std::string occupied = folder.MakeFolder("occupied");
    folder.Write("occupied/inside", "kept");
    // The directory in the target's place is not replaced, its contents stay, and no temporary is
    // left behind.
    EXPECT_FALSE(WriteFileAtomically(occupied, "x", 1));
    EXPECT_EQ(FileBytes(occupied + "/inside"), "kept");
    EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"occupied"});
}

}  // namespace
