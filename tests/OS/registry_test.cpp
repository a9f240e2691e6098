/*
 * Tests the named-value store through its save, load, keep-aside and exact-load calls, and the
 * encoding from value name to file name, inside a folder the RegistryTest fixture provides. Each
 * test saves with SaveRegistryInfo, then checks three things: what LoadRegistryInfo returns, the
 * caller's buffer and size, and the files left under StorePath(). A load takes the buffer's
 * capacity in *size and, on success, gets the stored length back. Every failed load shown here
 * leaves the buffer untouched. The keep-aside tests also compare the exact lines written to the
 * captured log.
 */
#include "OS/registry.h"

#include "registry_fixture.h"
#include "support/captured_log.h"
#include "support/watchdog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so a
// missing file compares as empty instead of throwing.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(RegistryTest, ValuesComeBackAsTheyWereSaved)
{
    // Covers the empty value and both sizes the kill test switches between. The fill i * 7 + size
    // differs for each size, so a stale value from an earlier round cannot pass as the new one.
    for (size_t size : {0u, 256u, 660u}) {
        std::vector<unsigned char> value(size);
        for (size_t i = 0; i < size; ++i)
            value[i] = static_cast<unsigned char>(i * 7 + size);
        ASSERT_EQ(SaveRegistryInfo("configuration", value.data(), static_cast<int>(size)), 1) << size;
        // The buffer is filled with 0x5A and its whole 660-byte capacity is offered. The last
        // check can then prove that a load writes exactly the stored bytes and nothing past them.
        std::vector<unsigned char> buffer(660, 0x5A);
        int got = 660;
        ASSERT_EQ(LoadRegistryInfo("configuration", buffer.data(), &got), 1) << size;
        // On success *size is replaced by the stored length, e.g. 256 out of a capacity of 660.
        EXPECT_EQ(got, static_cast<int>(size));
        EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + got), value);
        EXPECT_EQ(std::vector<unsigned char>(buffer.begin() + got, buffer.end()), Bytes(660 - size, 0x5A));
    }
}

TEST_F(RegistryTest, AMissingOrTooLargeValueLeavesTheBufferUntouched)
{
    std::vector<unsigned char> buffer = Bytes(256, 0x5A);
    int size = 256;
    // Nothing has been saved yet, so the load answers 0 and the 0x5A fill stays.
    EXPECT_EQ(LoadRegistryInfo("configuration", buffer.data(), &size), 0);
    EXPECT_EQ(buffer, Bytes(256, 0x5A));

    ASSERT_EQ(SaveRegistryInfo("configuration", Bytes(660, 0xAA).data(), 660), 1);
    // A stored 660-byte value does not fit a capacity of 256. The load answers 0 instead of
    // cutting the value short, and it changes neither the buffer nor size.
    EXPECT_EQ(LoadRegistryInfo("configuration", buffer.data(), &size), 0);
    EXPECT_EQ(buffer, Bytes(256, 0x5A));
    EXPECT_EQ(size, 256);

    std::vector<unsigned char> exact(660);
    size = 660;
    // A capacity exactly equal to the stored length loads. Only a stored value longer than the
    // capacity is refused.
    EXPECT_EQ(LoadRegistryInfo("configuration", exact.data(), &size), 1);
    EXPECT_EQ(exact, Bytes(660, 0xAA));
}

TEST_F(RegistryTest, NamesIgnoreCaseAndStayInsideTheFolder)
{
    // Two 1023-character names that differ only in their last character. Their file names must
    // still differ, so the file name has to depend on the whole name, not just its start.
    const std::string longName(1023, 'n');
    std::string longOther = longName;
    longOther.back() = 'm';
    // The names include separators, dot names, a percent sign, control and high bytes, a space,
    // and a name that already ends in .bin. Each must get its own file directly inside the store
    // folder.
    const std::string names[] = {".",   "..",    "../x", "a/b",    "/etc/passwd", "a\\b",  "%41",     "A",
                                 "~",   "x.bin", " ",    "\x01\x7f\xff", "Bob_demolevels", longName, longOther};
    for (size_t i = 0; i < std::size(names); ++i) {
        // Each name stores its own index as a one-byte value, so a later load shows which file it
        // reached.
        unsigned char value = static_cast<unsigned char>(i);
        ASSERT_EQ(SaveRegistryInfo(names[i].c_str(), &value, 1), 1) << names[i];
    }
    // The empty name is refused for both saving and loading. RegistryFileName also gives an empty
    // result for it.
    EXPECT_EQ(SaveRegistryInfo("", "x", 1), 0);
    int size = 1;
    unsigned char value = 0xEE;
    EXPECT_EQ(LoadRegistryInfo("", &value, &size), 0);

    // Each name has its own value, and only the store's folder holds them.
    for (size_t i = 0; i < std::size(names); ++i) {
        size = 1;
        ASSERT_EQ(LoadRegistryInfo(names[i].c_str(), &value, &size), 1) << names[i];
        EXPECT_EQ(value, i) << names[i];
    }
    std::set<std::string> everything;
    // The count only comes out right if there is exactly one file per name plus the config and
    // config/junctiva folders. A name whose file landed somewhere else, or two names sharing one
    // file, would change it.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(m_folder.Path()))
        everything.insert(entry.path().string());
    EXPECT_EQ(everything.size(), std::size(names) + 2);  // the values, config/ and config/junctiva/
    for (const std::string &path : everything) {
        if (path == m_folder.PathOf("config") || path == StorePath())
            continue;
        // Every value sits directly in the store folder, with a file name of at most 255 bytes.
        EXPECT_EQ(std::filesystem::path(path).parent_path(), StorePath()) << path;
        EXPECT_LE(std::filesystem::path(path).filename().string().size(), 255u) << path;
    }

    // Letter case does not make another value, also for long names.
    EXPECT_EQ(SaveRegistryInfo("bob_DEMOLEVELS", "\x42", 1), 1);
    size = 1;
    ASSERT_EQ(LoadRegistryInfo("Bob_demolevels", &value, &size), 1);
    EXPECT_EQ(value, 0x42);
    std::string upperLong(1023, 'N');
    ASSERT_EQ(LoadRegistryInfo(upperLong.c_str(), &value, &size), 1);
    // The all-upper-case long name reaches the value saved under longName, whose index in names is
    // 13. Letter case is therefore folded before the long-name digest is taken.
    EXPECT_EQ(value, 13);
}

// In these rows letters are lower-cased, and digits, '_' and '-' are kept. Every other byte
// becomes % and two upper-case hex digits, and .bin is appended. The empty name and a null name
// both give the empty string.
TEST(RegistryFileName, EncodesEveryByteOutsideTheSafeSet)
{
    struct {
        std::string name;
        std::string file;
    } const cases[] = {
        {"configuration", "configuration.bin"},
        {"Bob_demolevels", "bob_demolevels.bin"},
        {"My-Profile 2", "my-profile%202.bin"},
        {"..", "%2E%2E.bin"},
        {"../x", "%2E%2E%2Fx.bin"},
        {"a\\b", "a%5Cb.bin"},
        {"%41", "%2541.bin"},
        {"\xc3\xa9t\xff", "%C3%A9t%FF.bin"},
        {"", ""},
    };
    for (const auto &row : cases)
        EXPECT_EQ(RegistryFileName(row.name.c_str()), row.file) << row.name;
    EXPECT_EQ(RegistryFileName(nullptr), "");
}

TEST(RegistryFileName, ALongNameKeepsWholeGroupsAndItsDigest)
{
    // 200 encoded bytes stay whole.
    std::string fits(200, 'a');
    // 200 plain letters encode to 200 bytes and come back whole, so a name that long is still
    // under the cut.
    EXPECT_EQ(RegistryFileName(fits.c_str()), fits + ".bin");

    // 159 letters, then groups of three: the cut at 160 would split the first group.
    std::string name = std::string(159, 'a') + std::string(30, '.');
    std::string file = RegistryFileName(name.c_str());
    // 159 letters plus 30 dots encode to 159 + 90 = 249 bytes. A cut at 160 would split the first
    // %2E, so the name keeps only the 159 letters. It then adds '~', a 32-digit lower-case hex
    // digest and .bin, for 196 bytes in all.
    ASSERT_EQ(file.size(), 159 + 1 + 32 + 4);
    EXPECT_EQ(file.substr(0, 160), std::string(159, 'a') + "~");
    EXPECT_EQ(file.substr(file.size() - 4), ".bin");
    EXPECT_EQ(file.find_first_not_of("0123456789abcdef", 160), file.size() - 4);
    // Upper-case letters give the same file, so the digest is taken over the name after case
    // folding.
    EXPECT_EQ(RegistryFileName((std::string(159, 'A') + std::string(30, '.')).c_str()), file);
    // One more dot changes only bytes beyond the cut, yet the file differs, so the digest covers
    // the whole name.
    EXPECT_NE(RegistryFileName((std::string(159, 'a') + std::string(31, '.')).c_str()), file);
}

TEST_F(RegistryTest, WithoutAFolderNothingIsSavedOrLoaded)
{
    // A plain file stands where the store's folder belongs. Saving then fails, and loading fails
    // without touching value.
    m_folder.Write("config/junctiva", "a file where the folder should be");
    EXPECT_EQ(SaveRegistryInfo("configuration", "x", 1), 0);
    unsigned char value = 0x5A;
    int size = 1;
    EXPECT_EQ(LoadRegistryInfo("configuration", &value, &size), 0);
    EXPECT_EQ(value, 0x5A);
}

TEST_F(RegistryTest, LeftOverTemporaryFilesAreNeverRead)
{
    ASSERT_EQ(SaveRegistryInfo("configuration", "old", 3), 1);
    // A stray file named like a temporary next to configuration.bin is never read, and the next
    // save still replaces the value.
    m_folder.Write("config/junctiva/configuration.bin.tmp.AbC123", "half");
    char buffer[8] = {};
    int size = sizeof buffer;
    ASSERT_EQ(LoadRegistryInfo("configuration", buffer, &size), 1);
    EXPECT_EQ(std::string(buffer, size), "old");
    ASSERT_EQ(SaveRegistryInfo("configuration", "new", 3), 1);
    size = sizeof buffer;
    ASSERT_EQ(LoadRegistryInfo("configuration", buffer, &size), 1);
    EXPECT_EQ(std::string(buffer, size), "new");
}

TEST_F(RegistryTest, ASizeIsRequired)
{
    // A null size pointer ends the process with exit code 255 and an assertion message; it does
    // not return a failure.
    EXPECT_EXIT(LoadRegistryInfo("configuration", nullptr, nullptr), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
}

// A value the program cannot use moves out of the way under a name that says so, next
// to where it was, and a second one does not take the place of the first.
TEST_F(RegistryTest, AnUnusableValueIsKeptAsideBesideIt)
{
    CapturedLog log;
    // With nothing stored, keeping aside answers 0 and logs nothing.
    EXPECT_EQ(KeepAsideRegistryValue("Anna_demolevels"), 0) << "nothing stored";
    EXPECT_EQ(log.str(), "");

    ASSERT_EQ(SaveRegistryInfo("Anna_demolevels", "first", 5), 1);
    EXPECT_EQ(KeepAsideRegistryValue("Anna_demolevels"), 1);
    // The first copy kept aside is named after the value's file, with .unusable before .bin, in
    // the same folder. The log line gives its full path.
    EXPECT_EQ(log.str(), "The stored value \"Anna_demolevels\" cannot be used: kept aside as " + StorePath() +
                             "/anna_demolevels.unusable.bin\n");
    ASSERT_EQ(SaveRegistryInfo("Anna_demolevels", "second", 6), 1);
    // Later copies take .unusable-2, .unusable-3 and so on, so a copy kept aside earlier is never
    // overwritten.
    EXPECT_EQ(KeepAsideRegistryValue("Anna_demolevels"), 1);
    ASSERT_EQ(SaveRegistryInfo("Anna_demolevels", "third", 5), 1);
    EXPECT_EQ(KeepAsideRegistryValue("Anna_demolevels"), 1);

    EXPECT_FALSE(std::filesystem::exists(StorePath() + "/anna_demolevels.bin"));
    EXPECT_EQ(ReadFile(StorePath() + "/anna_demolevels.unusable.bin"), "first");
    EXPECT_EQ(ReadFile(StorePath() + "/anna_demolevels.unusable-2.bin"), "second");
    EXPECT_EQ(ReadFile(StorePath() + "/anna_demolevels.unusable-3.bin"), "third");
    char buffer[8];
    int size = sizeof buffer;
    // Once the value is kept aside, its .bin file is gone, so loading that name fails.
    EXPECT_EQ(LoadRegistryInfo("Anna_demolevels", buffer, &size), 0) << "nothing is read from a name kept aside";
}

// Only a value of exactly the object's size fills it; any other stored value is kept
// aside, and nothing at all leaves nothing behind.
TEST_F(RegistryTest, LoadingExactlyKeepsAsideAValueOfAnotherSize)
{
    CapturedLog log;
    uint32_t object = 0x5A5A5A5A;
    // With no value stored, exact loading answers 0 and creates no aside file.
    EXPECT_EQ(LoadRegistryExactly("word", &object, 4), 0);
    EXPECT_FALSE(std::filesystem::exists(StorePath() + "/word.unusable.bin"));
    // Sizes 3 and 5 sit on either side of the 4-byte object. A value that is too short and one
    // that is too long are both kept aside whole, and the object keeps 0x5A5A5A5A. Removing the
    // aside file lets the next round use the first aside name again.
    for (int size : {3, 5}) {
        ASSERT_EQ(SaveRegistryInfo("word", "12345", size), 1);
        EXPECT_EQ(LoadRegistryExactly("word", &object, 4), 0) << size;
        EXPECT_EQ(object, 0x5A5A5A5Au) << size;
        EXPECT_EQ(ReadFile(StorePath() + "/word.unusable.bin"), std::string("12345", size)) << size;
        std::filesystem::remove(StorePath() + "/word.unusable.bin");
    }
    // One log line for each value kept aside: two.
    EXPECT_EQ(std::count(log.str().begin(), log.str().end(), '\n'), 2) << log.str();
    ASSERT_EQ(SaveRegistryInfo("word", "1234", 4), 1);
    EXPECT_EQ(LoadRegistryExactly("word", &object, 4), 1);
    EXPECT_EQ(std::memcmp(&object, "1234", 4), 0);
    EXPECT_TRUE(std::filesystem::exists(StorePath() + "/word.bin"));
}

// The hundredth unusable value finds every name taken, from ".unusable" to
// ".unusable-99": it stays where it is, and both ways of keeping it aside say so.
TEST_F(RegistryTest, AValueWithEveryAsideNameTakenStaysWhereItIs)
{
    // Fills all 99 aside names, .unusable and .unusable-2 to .unusable-99, each holding its own
    // number as text.
    std::filesystem::create_directories(StorePath());
    for (int copy = 1; copy <= 99; ++copy) {
        const std::string aside = copy == 1 ? ".unusable" : ".unusable-" + std::to_string(copy);
        std::ofstream(StorePath() + "/word" + aside + ".bin") << copy;
    }
    ASSERT_EQ(SaveRegistryInfo("word", "12345", 5), 1);
    CapturedLog log;
    // -1 means the value could not be kept aside, as opposed to 0 for nothing stored.
    EXPECT_EQ(KeepAsideRegistryValue("word"), -1);
    uint32_t object = 0x5A5A5A5A;
    // Exact loading passes the same -1 on and leaves the object as it was.
    EXPECT_EQ(LoadRegistryExactly("word", &object, 4), -1);
    EXPECT_EQ(object, 0x5A5A5A5Au);
    // The value stays in word.bin, the last aside name keeps its own content, and no 100th name is
    // tried.
    EXPECT_EQ(ReadFile(StorePath() + "/word.bin"), "12345");
    EXPECT_EQ(ReadFile(StorePath() + "/word.unusable-99.bin"), "99");
    EXPECT_FALSE(std::filesystem::exists(StorePath() + "/word.unusable-100.bin"));
    const std::string line = "The stored value \"word\" cannot be used and cannot be kept aside: it stays as it is, "
                             "not written over\n";
    // Each of the two calls logs the line once.
    EXPECT_EQ(log.str(), line + line);
}

// A pipe in a value's place is never waited on: the value does not load.
TEST_F(RegistryTest, APipeInAValuesPlaceDoesNotLoad)
{
    std::filesystem::create_directories(StorePath());
    // A FIFO stands where configuration.bin would be. Opening it to read could block until a
    // writer appears, so the watchdog guards against the load hanging. The load must answer 0.
    ASSERT_EQ(mkfifo((StorePath() + "/configuration.bin").c_str(), 0600), 0);
    Watchdog watchdog(20, "a value's read waits on a pipe");
    char buffer[660];
    int size = sizeof buffer;
    EXPECT_EQ(LoadRegistryInfo("configuration", buffer, &size), 0);
}

}  // namespace
