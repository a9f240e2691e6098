// The items file and the info file, read and written on their own.

#include "SCENE/level_items.h"
#include "SCENE/scene_files.h"
#include "SCENE/scene_info.h"

#include "support/growing_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Fields in file order: build, repair, activator, stop, bomb, points, time, water, then
// the presence flags of points, time and water.
std::vector<int32_t> Fields(const t_level_items &items)
{
    // The order matches the expected vectors below, so a failing comparison names fields by
    // position.
    return {items.build, items.repair,   items.activator, items.stop,   items.bomb,    items.points,
            items.time,  items.water, items.pointsSet,    items.timeSet, items.waterSet};
}

// Runs WriteLevelItems into a POSIX open_memstream; text and size hold the bytes only after
// fclose, and the buffer is then released with free.
std::string Written(const t_level_items &items)
{
    char *text = nullptr;
    size_t size = 0;
    FILE *memory = open_memstream(&text, &size);
    EXPECT_TRUE(WriteLevelItems(memory, items));
    std::fclose(memory);
    std::string written(text, size);
    std::free(text);
    return written;
}

TEST(LevelItems, ReadsKeysInAnyCaseAndOrderTheLastOneWinning)
{
    struct t_case {
        const char *text;
        std::vector<int32_t> fields;
    };
    // Each case reads into zeroed items, so an absent field stays 0; a Set flag turns on only when
    // points, time or water appears, even with the value 0 as in the second case; among repeated
    // keys the last value wins (water 7), and keys match in any case.
    const t_case cases[] = {
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"BUILD\t1\nPOINTS\t0\nTIME\t300\n", {1, 0, 0, 0, 0, 0, 300, 0, 1, 1, 0}},
        {"time\t30\n", {0, 0, 0, 0, 0, 0, 30, 0, 0, 1, 0}},
        {"WATER 5 water 7 // comment\nRepair 2 stop 3 bomb 4 activator 6",
         {0, 2, 6, 3, 4, 0, 0, 7, 0, 0, 1}},
        // Tokens that are no keyword are skipped.
        {"name 1.5 \"text\" BUILD 2 9", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"BUILD\t3\r\nTIME\t-1\r\n", {3, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0}},
    };
    TempFolder folder;
    for (const t_case &c : cases) {
        // The same file name is rewritten for each case.
        std::string path = folder.Write("scene_items.dat", c.text);
        t_level_items items = {};
        std::string error;
        EXPECT_EQ(ReadLevelItems(path.c_str(), &items, &error), 1) << c.text << error;
        EXPECT_EQ(Fields(items), c.fields) << c.text;
    }
}

TEST(LevelItems, RefusesAMissingFileABadValueAndAnUnreadableEnd)
{
    // 300 characters, a word that the lexer cannot read as one token.
    const std::string word(300, 'w');
    TempFolder folder;
    // A bad value, then input the lexer cannot read to its end.
    const std::string texts[] = {"POINTS x\n", "BUILD 1.5\n", "TIME\n", "BUILD\t3\n" + word + "\n",
                                 "BUILD\t3\n\"cut off"};
    t_level_items items = {};
    std::string error;
    // No file has been written yet, so this read must fail with a message.
    EXPECT_EQ(ReadLevelItems(folder.PathOf("scene_items.dat").c_str(), &items, &error), 0);
    EXPECT_FALSE(error.empty());
    for (const std::string &text : texts) {
        std::string path = folder.Write("scene_items.dat", text);
        error.clear();
        EXPECT_EQ(ReadLevelItems(path.c_str(), &items, &error), 0) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(LevelItems, WritesCountsAboveZeroAndGivenZeroLimits)
{
    // Values in Fields order, with all three Set flags on.
    t_level_items items = {1, 2, 3, 4, 5, 6, 7, 8, 1, 1, 1};
    EXPECT_EQ(Written(items), "BUILD\t1\nREPAIR\t2\nACTIVATOR\t3\nSTOP\t4\nBOMB\t5\nPOINTS\t6\nTIME\t7\nWATER\t8\n");

    // A limit of 0 that was given stays a limit; an absent one, a 0 count and the
    // panel's "No" (-1) are not written.
    t_level_items zeros = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1};
    EXPECT_EQ(Written(zeros), "POINTS\t0\nWATER\t0\n");
    // Points and time are given but are -1, and water is 0 and not given, so nothing is written.
    t_level_items none = {0, -1, 0, 0, 0, -1, -1, 0, 1, 1, 0};
    EXPECT_EQ(Written(none), "");

    // What is written reads back the same.
    TempFolder folder;
    // The same values as the fixture's items file: BUILD 1, POINTS 0 given, TIME 300.
    t_level_items given = {1, 0, 0, 0, 0, 0, 300, 0, 1, 1, 0};
    std::string path = folder.Write("scene_items.dat", Written(given));
    t_level_items read = {};
    std::string error;
    ASSERT_EQ(ReadLevelItems(path.c_str(), &read, &error), 1);
    EXPECT_EQ(Fields(read), Fields(given));
}

TEST(SceneInfo, ReadsTheStringsAndRefusesAnythingElse)
{
    TempFolder folder;
    t_scene_info info;
    std::string error;
    // A missing info file answers -1, unlike the 0 of the malformed files below.
    EXPECT_EQ(ReadSceneInfo(folder.PathOf("info.txt").c_str(), &info, &error), -1);

    // Strings may share a line or follow CRLF, and a // comment is skipped; the strings after the
    // third become lines.
    std::string path = folder.Write("info.txt", "\"Ann\" \"Hills\"\r\n\"x\" // third\n\"line one\"\n\"line two\"\n");
    ASSERT_EQ(ReadSceneInfo(path.c_str(), &info, &error), 1) << error;
    EXPECT_EQ(info.author, "Ann");
    EXPECT_EQ(info.title, "Hills");
    EXPECT_EQ(info.third, "x");
    EXPECT_EQ(info.lines, (std::vector<std::string>{"line one", "line two"}));

    const std::string longText(300, 's');
    // Refused: only two strings, a number or a word where a string belongs, a 300-character string
    // or word, and an unterminated string.
    const std::string bad[] = {
        "\"a\" \"b\"",
        "\"a\" \"b\" \"c\" 1",
        "\"a\" \"b\" \"c\" \"d\" word",
        "\"a\" \"b\" \"" + longText + "\"",
        "\"a\" \"b\" \"c\" " + longText,
        "\"a\" \"b\" \"c\" \"cut off",
    };
    for (const std::string &text : bad) {
        t_scene_info kept;
        kept.author = "kept";
        path = folder.Write("info.txt", text);
        error.clear();
        EXPECT_EQ(ReadSceneInfo(path.c_str(), &kept, &error), 0) << text;
        EXPECT_FALSE(error.empty()) << text;
        // On refusal the target is left as it was, so a partial read never reaches the caller.
        EXPECT_EQ(kept.author, "kept") << text;
    }
}

TEST(SceneFiles, FoldersOfScenePathsAndPathsInsideTheData)
{
    // SceneFolderOf keeps everything up to the last slash of either kind; a drive letter and its
    // colon are dropped, and a bare name gives an empty folder.
    const std::pair<const char *, const char *> folders[] = {
        {"DATA\\SCENES\\USER\\EDITOR\\scene_scene.dat", "DATA\\SCENES\\USER\\EDITOR\\"},
        {"C:\\levels\\one/scene_scene.dat", "\\levels\\one/"},
        {"/tmp/x/scene_scene.dat", "/tmp/x/"},
        {"scene_scene.dat", ""},
    };
    for (const auto &[path, folder] : folders)
        EXPECT_EQ(SceneFolderOf(path), folder) << path;

    // Relative paths under DATA with either separator pass; absolute, drive-qualified, empty,
    // parent, dot-space, dot-only, double-separator and folder-only paths are refused.
    const std::pair<const char *, bool> paths[] = {
        {"DATA\\MODELS\\OBJECTS\\HOUSES\\100.x", true},
        {"DATA/SKYBOXES/skybox4.txt", true},
        {"DATA\\MODELS\\.hidden.x", true},
        {"", false},
        {"\\DATA\\MODELS\\a.x", false},
        {"/dev/zero", false},
        {"C:DATA\\a.x", false},
        {"DATA\\..\\..\\a.x", false},
        {"DATA\\. \\a.x", false},
        {"DATA\\...", false},
        {"DATA\\\\a.x", false},
        {"DATA\\", false},
    };
    for (const auto &[path, inside] : paths)
        EXPECT_EQ(IsProgramDataPath(path), inside) << path;
}

// The 64 MiB read before the refusal make a whole file of each kind: taken for the end
// of the file, the refused read would let it load without what came after.
TEST(GrownSceneFiles, AFileThatGrowsPastItsLimitWhileReadFailsWithItsLine)
{
    TempFolder folder;
    const std::string info = folder.PathOf("info.txt");
    const std::string items = folder.PathOf("scene_items.dat");
    t_scene_info sceneInfo;
    t_level_items levelItems = {};
    std::string error;
    // Each case pairs a file, the text it starts with, the loader to run and the exact error that
    // must come back.
    const struct {
        std::string path;
        std::string head;
        std::function<int()> load;
        std::string error;
    } cases[] = {
        {info, "\"author\" \"title\" \"third\"\n", [&] { return ReadSceneInfo(info.c_str(), &sceneInfo, &error); },
         "STRING expected on line 2"},
        {items, "BUILD\t3\n", [&] { return ReadLevelItems(items.c_str(), &levelItems, &error); },
         "the file cannot be read to its end, line 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        error.clear();
        std::string log;
        EXPECT_EQ(LoadGrowingTextFile(c.path, c.head, "", "\"more\"\n", c.load, &log), 0);
        EXPECT_EQ(error, c.error);
    }
    // The failed info read leaves title untouched, as the refusal test above shows for author.
    EXPECT_EQ(sceneInfo.title, "");
}

}  // namespace
