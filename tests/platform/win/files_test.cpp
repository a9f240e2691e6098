#include "platform/win/files.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

std::string ReadAll(FILE *file)
{
    std::string bytes;
    char chunk[4096];
    size_t count;
    while ((count = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, count);
    return bytes;
}

// Reads the file through the path layer; "<missing>" when it does not open.
std::string Contents(const char *path, const char *mode = "rb")
{
    FILE *file = platform::OpenFile(path, mode);
    if (!file)
        return "<missing>";
    std::string bytes = ReadAll(file);
    fclose(file);
    return bytes;
}

// Where two long texts first differ (npos when equal): gtest's own diff of texts this
// size would take longer than the test.
size_t FirstDifference(const std::string &a, const std::string &b)
{
    auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (mismatch.first == a.end() && mismatch.second == b.end())
        return std::string::npos;
    return static_cast<size_t>(mismatch.first - a.begin());
}

std::string Backslashed(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// A small data tree whose files hold their own names, so that a read shows which
// file a path found.
class PathTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tree.Write("DATA/TrackInfo/Track_Catalog.txt", "catalog");
        m_tree.Write("DATA/Textures/font.tga", "font");
        m_tree.Write("DATA/Textures/Mixed.txt", "Mixed");
        m_tree.Write("DATA/Textures/mixed.txt", "mixed");
    }

    TempFolder m_tree;
};

TEST_F(PathTree, SystemPathsFindTheRealFile)
{
    struct Case {
        const char *path;
        const char *contents;
    };
    const Case cases[] = {
        {"DATA\\TrackInfo\\Track_Catalog.txt", "catalog"},
        {"DATA\\TRACKINFO\\track_catalog.txt", "catalog"},
        {"data/trackinfo/TRACK_CATALOG.TXT", "catalog"},
        {"C:DATA\\TrackInfo\\Track_Catalog.txt", "catalog"},
        {"DATA\\TrackInfo. \\Track_Catalog.txt . ", "catalog"},
        {"DATA\\\\TrackInfo\\.\\track_catalog.txt", "catalog"},
        {"DATA\\TrackInfo\\..\\TEXTURES\\Font.TGA", "font"},
        {".\\DATA\\Textures\\font.tga", "font"},
        // An exact spelling wins; otherwise the choice is stable.
        {"DATA\\Textures\\Mixed.txt", "Mixed"},
        {"DATA\\Textures\\mixed.txt", "mixed"},
        {"DATA\\TEXTURES\\MIXED.TXT", "Mixed"},
        {"DATA\\TrackInfo\\missing.txt", "<missing>"},
        {"DATA\\Nowhere\\Track_Catalog.txt", "<missing>"},
        {"DATA\\Textures\\font.tga\\font.tga", "<missing>"},
        {"DATA\\...", "<missing>"},
        {"", "<missing>"},
        {"C:", "<missing>"},
    };
    CurrentDirectory inside(m_tree.Path());
    for (const Case &c : cases)
        EXPECT_EQ(Contents(c.path), c.contents) << c.path;
}

TEST_F(PathTree, AbsolutePathsKeepTheirRoot)
{
    std::string path = "C:" + Backslashed(m_tree.Path()) + "\\data\\TRACKINFO\\Track_Catalog.TXT";
    EXPECT_EQ(Contents(path.c_str()), "catalog");

    std::string host;
    ASSERT_TRUE(platform::ResolvePath(path.c_str(), host));
    EXPECT_TRUE(std::filesystem::equivalent(host, m_tree.PathOf("DATA/TrackInfo/Track_Catalog.txt")));
}

TEST_F(PathTree, WritesCreateInTheRealFolder)
{
    CurrentDirectory inside(m_tree.Path());
    FILE *file = platform::OpenFile("data\\TRACKINFO\\New.txt", "wb");
    ASSERT_NE(file, nullptr);
    fputs("new", file);
    fclose(file);
    EXPECT_EQ(Contents("DATA/TrackInfo/New.txt"), "new");
    EXPECT_TRUE(std::filesystem::exists(m_tree.PathOf("DATA/TrackInfo/New.txt")));

    // An existing file in another case is the same file, as on Windows.
    file = platform::OpenFile("DATA\\TrackInfo\\TRACK_CATALOG.TXT", "w");
    ASSERT_NE(file, nullptr);
    fputs("rewritten", file);
    fclose(file);
    EXPECT_EQ(Contents("DATA/TrackInfo/Track_Catalog.txt"), "rewritten");
    EXPECT_FALSE(std::filesystem::exists(m_tree.PathOf("DATA/TrackInfo/TRACK_CATALOG.TXT")));

    EXPECT_EQ(platform::OpenFile("DATA\\Missing\\New.txt", "w"), nullptr);
}

TEST_F(PathTree, DirectoriesDoNotOpenAsFiles)
{
    CurrentDirectory inside(m_tree.Path());
    EXPECT_EQ(platform::OpenFile("data\\textures", "r"), nullptr);
    EXPECT_EQ(platform::OpenFile("DATA", "rb"), nullptr);
    std::string host;
    EXPECT_TRUE(platform::ResolvePath("data\\textures\\", host));
}

TEST(TextMode, DropsTheCrOfEveryCrLf)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb", "a\rb"},
        {"\r\r\n", "\r\n"},
        {"end\r", "end\r"},
        {"\n\r\n\r", "\n\n\r"},
        {"\r\n\r\n\r\n", "\n\n\n"},
        {"", ""},
    };
    TempFolder folder;
    for (const Case &c : cases) {
        std::string path = folder.Write("text.txt", c.bytes);
        EXPECT_EQ(Contents(path.c_str(), "rt"), c.text);
        EXPECT_EQ(Contents(path.c_str(), "r"), c.text);
        EXPECT_EQ(Contents(path.c_str(), "rb"), c.bytes);

        // Tiny stream buffers put a read boundary after every CR.
        for (size_t bufferSize : {1, 2, 3}) {
            FILE *file = platform::OpenFile(path.c_str(), "r");
            ASSERT_NE(file, nullptr);
            char buffer[3];
            setvbuf(file, buffer, _IOFBF, bufferSize);
            std::string text;
            for (int ch; (ch = fgetc(file)) != EOF;)
                text += static_cast<char>(ch);
            fclose(file);
            EXPECT_EQ(text, c.text) << "buffer of " << bufferSize;
        }
    }
}

TEST(TextMode, LargeFileKeepsPairsSplitBetweenReads)
{
    // After one byte, CR LF pairs: every CR sits at an odd offset, so every read of
    // an even size ends in the middle of a pair. A lone CR follows at the end.
    std::string bytes = "x";
    std::string text = "x";
    for (int pair = 0; pair < 100000; ++pair) {
        bytes += "\r\n";
        text += "\n";
    }
    bytes += "\r";
    text += "\r";
    TempFolder folder;
    std::string path = folder.Write("large.txt", bytes);
    EXPECT_EQ(FirstDifference(Contents(path.c_str(), "rt"), text), std::string::npos);
    EXPECT_EQ(FirstDifference(Contents(path.c_str(), "rb"), bytes), std::string::npos);
}

TEST(IsSafeFileName, ConfinesTypedNamesToTheirFolder)
{
    struct Case {
        const char *name;
        bool safe;
    };
    const Case cases[] = {
        {"Scene1", true},    {"My scene", true}, {"a..b", true},  {".hidden", true},
        {"Sc\xE8ne", true},  {"", false},        {".", false},    {"..", false},
        {"...", false},      {". .", false},     {" ", false},    {"a\\b", false},
        {"a/b", false},      {"..\\x", false},   {"C:x", false},  {"tab\there", false},
        {"del\x7F", false},  {"line\n", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::IsSafeFileName(c.name), c.safe) << '"' << c.name << '"';
}

TEST(IsSafeSceneName, KeepsSceneNamesInTheirOwnFolder)
{
    const std::string longest(126, 'x');
    const std::string tooLong(127, 'x');
    struct Case {
        std::string name;
        bool safe;
    };
    const Case cases[] = {
        {"Scene 1", true},    {"a..b", true},        {"100%", true},        {longest, true},
        {"", false},          {".", false},          {"..", false},         {"a/b", false},
        {"a\\b", false},      {"C:x", false},        {"tab\there", false},  {".hidden", false},
        {"name.", false},     {"name ", false},      {tooLong, false},      {" lead", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::IsSafeSceneName(c.name.c_str()), c.safe) << '"' << c.name << '"';
}

}  // namespace

// A failed save takes back the folder it made: only an empty directory goes, found in
// any case, and a file or a folder with something in it stays.
TEST_F(PathTree, RemovesOnlyEmptyDirectories)
{
    CurrentDirectory inside(m_tree.Path());
    std::filesystem::create_directory(m_tree.PathOf("DATA/Empty"));
    EXPECT_FALSE(platform::RemoveEmptyDirectory("DATA\\TEXTURES"));
    EXPECT_FALSE(platform::RemoveEmptyDirectory("DATA\\Textures\\font.tga"));
    EXPECT_FALSE(platform::RemoveEmptyDirectory("DATA\\Missing"));
    EXPECT_TRUE(platform::RemoveEmptyDirectory("data\\EMPTY"));
    EXPECT_FALSE(std::filesystem::exists(m_tree.PathOf("DATA/Empty")));
    EXPECT_EQ(Contents("DATA/Textures/font.tga"), "font");
}
