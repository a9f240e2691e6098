/*
 * Tests the file helpers: bit tests, letter checks and upper-casing in the Western code page,
 * little-endian binary writes, file and path existence, directory creation and listing, and path
 * splitting. The FolderTree fixture builds a small tree in a TempFolder. Its tests switch into
 * that tree with CurrentDirectory and pass backslash-separated paths in mixed case, which must
 * match entries whatever their case. ListSubdirectories fills a TGList with names the caller frees
 * with free; TakeNames copies them out, frees them and empties the list so that it can be filled
 * again.
 */
#include "COMMON/file_utils.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Takes the names out of the list and frees them, as the callers do.
std::vector<std::string> TakeNames(TGList<char *> &list)
{
    std::vector<std::string> names;
    list.to_head();
    // Walks by the count from num(); copy_item gives the caller a name it must free, and succ
    // moves to the next one.
    for (int i = list.num(); i > 0; --i) {
        char *name = list.copy_item();
        names.emplace_back(name);
        free(name);
        list.succ();
    }
    // Empties the list so the same list can take the next listing.
    list.delete_all();
    return names;
}

TEST(Bits, SingleBitAndLowestIndex)
{
    // Zero has no bit set, so it is not a single bit.
    EXPECT_EQ(IsSingleBit(0), 0);
    EXPECT_EQ(IsSingleBit(1), 1);
    EXPECT_EQ(IsSingleBit(0x80000000u), 1);
    EXPECT_EQ(IsSingleBit(6), 0);
    EXPECT_EQ(IsSingleBit(0xFFFFFFFFu), 0);

    EXPECT_EQ(LowestBitIndex(0), -1);
    EXPECT_EQ(LowestBitIndex(1), 0);
    // 0x18 is binary 11000, whose lowest set bit is bit 3.
    EXPECT_EQ(LowestBitIndex(0x18), 3);
    EXPECT_EQ(LowestBitIndex(0x80000000u), 31);
}

// The desktop's Western code page: the accented letters 0xC0-0xFF count, and the
// lower-case ones from 0xE0 have their upper case 0x20 below.
TEST(Characters, WesternCodePageAnswers)
{
    struct {
        unsigned char c;
        int letter;
        unsigned char upper;
    } const cases[] = {
        {'a', 1, 'A'},   {'z', 1, 'Z'},   {'Q', 1, 'Q'},   {'g', 1, 'G'},
        {'1', 0, '1'},   {'@', 0, '@'},   {'[', 0, '['},   {'`', 0, '`'},   {'{', 0, '{'},
        {0xBF, 0, 0xBF},  // inverted question mark, just below the letters
        {0xC0, 1, 0xC0},  // A grave
        {0xC9, 1, 0xC9},  // E acute
        {0xD6, 1, 0xD6},  // O diaeresis
        {0xD7, 0, 0xD7},  // multiplication sign
        {0xD8, 1, 0xD8},  // O stroke
        {0xDE, 1, 0xDE},  // capital thorn
        {0xDF, 1, 0xDF},  // sharp s: no upper case in the page
        {0xE0, 1, 0xC0},  // a grave
        {0xE9, 1, 0xC9},  // e acute
        {0xF6, 1, 0xD6},  // o diaeresis
        {0xF7, 0, 0xF7},  // division sign
        {0xF8, 1, 0xD8},  // o stroke
        {0xFE, 1, 0xDE},  // small thorn
        {0xFF, 1, 0xFF},  // y diaeresis: its capital is not in the page
    };
    for (const auto &row : cases) {
        // Passed as a plain char, as bytes from a string would be, so bytes from 0x80 up arrive
        // the way a possibly signed char gives them.
        const char c = static_cast<char>(row.c);
        EXPECT_EQ(IsAlphaChar(c), row.letter) << int(row.c);
        EXPECT_EQ(static_cast<unsigned char>(ToUpperChar(c)), row.upper) << int(row.c);
    }
}

TEST(BinaryWrites, LowByteFirstAndLengthKeepsPosition)
{
    TempFolder folder;
    std::string path = folder.PathOf("out.bin");
    FILE *file = fopen(path.c_str(), "w+b");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WriteWord(file, 0x1234), 1);
    // Only the low byte of 0x1AB, 0xAB, is written.
    EXPECT_EQ(WriteByte(file, 0x1AB), 1);
    // -2 as a 16-bit word is 0xFFFE, written as FE then FF.
    EXPECT_EQ(WriteWord(file, -2), 1);
    // Two 2-byte words and one byte give 5.
    EXPECT_EQ(FileLength(file), 5);
    EXPECT_EQ(ftell(file), 5);
    fseek(file, 1, SEEK_SET);
    // After a seek to 1, FileLength still reports 5 and leaves the position at 1.
    EXPECT_EQ(FileLength(file), 5);
    EXPECT_EQ(ftell(file), 1);
    rewind(file);
    unsigned char bytes[5] = {};
    ASSERT_EQ(fread(bytes, 1, 5, file), 5u);
    EXPECT_EQ(bytes[0], 0x34);
    EXPECT_EQ(bytes[1], 0x12);
    EXPECT_EQ(bytes[2], 0xAB);
    EXPECT_EQ(bytes[3], 0xFE);
    EXPECT_EQ(bytes[4], 0xFF);
    fclose(file);

    // A stream opened for reading only refuses the write.
    file = fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // A stream opened read-only makes WriteWord return 0.
    EXPECT_EQ(WriteWord(file, 0x1234), 0);
    fclose(file);
}

class FolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tree.Write("DATA/Scenes/User/Alpha/scene.txt", "alpha");
        m_tree.MakeFolder("DATA/Scenes/User/beta");
        m_tree.MakeFolder("DATA/Scenes/User/Gamma");
        m_tree.Write("DATA/Scenes/User/notes.txt", "not a folder");
        m_tree.MakeFolder("DATA/Scenes/Empty");
    }

    TempFolder m_tree;
};

TEST_F(FolderTree, ExistenceOfFilesAndPaths)
{
    CurrentDirectory inside(m_tree.Path());
    EXPECT_EQ(FileExists("DATA\\SCENES\\USER\\alpha\\Scene.TXT"), 1);
    // FileExists is 0 for a folder, even one that is present.
    EXPECT_EQ(FileExists("DATA\\Scenes\\User\\Alpha"), 0);
    EXPECT_EQ(FileExists("DATA\\Scenes\\User\\missing.txt"), 0);
    EXPECT_EQ(PathExists("data\\scenes\\user\\ALPHA"), 1);
    // PathExists is 1 for a file as well as for a folder.
    EXPECT_EQ(PathExists("data\\scenes\\user\\notes.TXT"), 1);
    EXPECT_EQ(PathExists("data\\scenes\\user\\delta"), 0);
}

TEST_F(FolderTree, MakeDirectoryAcceptsAnExistingFolder)
{
    CurrentDirectory inside(m_tree.Path());
    // Returns 1 when the folder is made or already exists.
    EXPECT_EQ(MakeDirectory("DATA\\SCENES\\USER\\Delta"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(m_tree.PathOf("DATA/Scenes/User/Delta")));
    EXPECT_EQ(MakeDirectory("DATA\\SCENES\\USER\\Delta"), 1);
    // The name matches Alpha whatever its case, so no second ALPHA folder appears.
    EXPECT_EQ(MakeDirectory("data\\scenes\\user\\ALPHA"), 1);
    EXPECT_FALSE(std::filesystem::exists(m_tree.PathOf("DATA/Scenes/User/ALPHA")));
    EXPECT_EQ(MakeDirectory("DATA\\Scenes\\User\\notes.txt"), 0);
    // Returns 0 when a file already has the name, and when the parent folder is missing, since no
    // intermediate folders are made.
    EXPECT_EQ(MakeDirectory("DATA\\Nowhere\\Delta"), 0);
}

TEST_F(FolderTree, ListsMatchingSubdirectoriesInNameOrder)
{
    CurrentDirectory inside(m_tree.Path());
    TGList<char *> list;
    EXPECT_EQ(ListSubdirectories("DATA\\SCENES\\USER\\", "*", 0, list), 1);
    // With flag 0 the names are bare, "." and ".." included, sorted without regard to case; the
    // file notes.txt is left out.
    EXPECT_EQ(TakeNames(list), (std::vector<std::string>{".", "..", "Alpha", "beta", "Gamma"}));

    // With flag 1 each name is prefixed by the given directory and a backslash; "?ETA" matches
    // beta whatever its case, and "." and ".." do not match.
    EXPECT_EQ(ListSubdirectories("data\\scenes\\user", "?ETA", 1, list), 1);
    EXPECT_EQ(TakeNames(list), (std::vector<std::string>{"data\\scenes\\user\\beta"}));

    EXPECT_EQ(ListSubdirectories("DATA\\Scenes\\Empty", "*", 0, list), 1);
    EXPECT_EQ(TakeNames(list), (std::vector<std::string>{".", ".."}));

    // A missing folder still returns 1, leaving the list empty.
    EXPECT_EQ(ListSubdirectories("DATA\\Scenes\\Missing", "*", 0, list), 1);
    EXPECT_EQ(list.num(), 0);
}

TEST(SplitPath, RuntimeParts)
{
    struct Case {
        const char *path;
        const char *drive;
        const char *directory;
        const char *name;
        const char *extension;
    };
    // The drive is the letter and colon; the directory keeps its trailing separator; the extension
    // starts at the last dot of the name, so ".profile" is all extension and "file." has extension
    // ".".
    const Case cases[] = {
        {"C:\\DATA\\Scenes\\map.sce", "C:", "\\DATA\\Scenes\\", "map", ".sce"},
        {"DATA/MODELS/tree.lod.x", "", "DATA/MODELS/", "tree.lod", ".x"},
        {"DATA\\v1.2\\readme", "", "DATA\\v1.2\\", "readme", ""},
        {"file.", "", "", "file", "."},
        {".profile", "", "", "", ".profile"},
        {"D:name", "D:", "", "name", ""},
        {"", "", "", "", ""},
    };
    for (const Case &c : cases) {
        char drive[3], directory[64], name[64], extension[16];
        EXPECT_EQ(SplitPath(c.path, drive, sizeof drive, directory, sizeof directory, name,
                            sizeof name, extension, sizeof extension),
                  1)
            << c.path;
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(directory, c.directory) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(extension, c.extension) << c.path;
    }

    char name[8];
    // A part with a null buffer and size 0 is skipped.
    EXPECT_EQ(SplitPath("DATA\\x.tga", nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0), 1);
    EXPECT_STREQ(name, "x");
}

TEST(SplitPath, NeverWritesPastSmallBuffers)
{
    // Each buffer sits inside a larger guarded one; nothing beyond the given size may
    // change, and a part that does not fit empties them all.
    char drive[8], directory[8], name[8], extension[8];
    for (char *buffer : {drive, directory, name, extension})
        std::fill(buffer, buffer + 8, '#');
    // "C:" fits in 3 bytes, but "\LongFolder\" cannot fit in 4, so the call returns 0 and every
    // buffer is left empty.
    EXPECT_EQ(SplitPath("C:\\LongFolder\\LongName.extension", drive, 3, directory, 4, name, 4,
                        extension, 4),
              0);
    for (char *buffer : {drive, directory, name, extension}) {
        EXPECT_EQ(buffer[0], '\0');
        // Bytes 4 to 7 lie beyond each given size and must keep their fill.
        EXPECT_EQ(std::string(buffer + 4, 4), "####");
    }
    // Only the terminator at byte 0 of the drive buffer is written; bytes 1 to 7 keep their fill.
    EXPECT_EQ(std::string(drive + 1, 7), "#######");

    // "ab" and ".c" each need 3 bytes with their terminator and just fit.
    EXPECT_EQ(SplitPath("ab.c", nullptr, 0, nullptr, 0, name, 3, extension, 3), 1);
    EXPECT_STREQ(name, "ab");
    EXPECT_STREQ(extension, ".c");
    // ".cd" needs 4 bytes, so the call fails and the name is emptied as well.
    EXPECT_EQ(SplitPath("ab.cd", nullptr, 0, nullptr, 0, name, 3, extension, 3), 0);
    EXPECT_EQ(name[0], '\0');
}

}  // namespace
