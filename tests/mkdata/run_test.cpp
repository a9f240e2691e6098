// Whole runs of mkdata into folders of the test's own.

#include "mkdata/run_mkdata.h"

#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace fs = std::filesystem;

namespace {

// Every file under the folder by its relative path, with its bytes.
std::map<std::string, std::string> TreeBytes(const fs::path &folder)
{
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry &file : fs::recursive_directory_iterator(folder)) {
        if (!file.is_regular_file())
            continue;
        tree[file.path().lexically_relative(folder).string()] = FileBytes(file.path().string());
    }
    return tree;
}

// Where mkscenes adds the sample scenes to the tree, and the files a run of mkdata
// leaves beside its DATA folder.
constexpr const char *kScenesFolder = "DATA/SCENES";
constexpr const char *kRunsTopFiles[] = {"users.ini", "mkdata.stamp"};

// What the build's own run of mkdata made in the program folder (the data fixture's
// tree), by relative path, with its bytes: the sample scenes left out.
std::map<std::string, std::string> BuildsTree()
{
    const fs::path program = MKDATA_PROGRAM_FOLDER;
    std::map<std::string, std::string> tree;
    for (auto file = fs::recursive_directory_iterator(program / "DATA"); file != fs::recursive_directory_iterator();
         ++file) {
        const std::string relative = file->path().lexically_relative(program).string();
        if (relative == kScenesFolder)
            file.disable_recursion_pending();
        else if (file->is_regular_file())
            tree[relative] = FileBytes(file->path().string());
    }
    for (const char *name : kRunsTopFiles)
        tree[name] = FileBytes((program / name).string());
    return tree;
}

// Copies the build's run's tree (see BuildsTree) into the folder, as a run would have
// left it there.
void CopyBuildsTree(const std::string &folder)
{
    const fs::path program = MKDATA_PROGRAM_FOLDER;
    fs::create_directories(fs::path(folder) / "DATA");
    for (const fs::directory_entry &entry : fs::directory_iterator(program / "DATA")) {
        const fs::path to = fs::path(folder) / "DATA" / entry.path().filename();
        if (entry.path().lexically_relative(program) != kScenesFolder)
            fs::copy(entry.path(), to, fs::copy_options::recursive);
    }
    for (const char *name : kRunsTopFiles)
        fs::copy_file(program / name, fs::path(folder) / name);
}

// A copy of the hand-written sources that a test may spoil.
std::string CopyOfSources(const TempFolder &folder)
{
    fs::copy(MKDATA_SOURCE, folder.PathOf("source"), fs::copy_options::recursive);
    return folder.PathOf("source");
}

// The other run is the build's own, which made the data fixture's tree from the same
// sources: a whole run costs most of this test.
TEST(MkdataRun, TwoRunsWriteTheSameBytes)
{
    TempFolder second;
    ASSERT_EQ(RunMkdata(MKDATA_SOURCE, second.Path()).status, 0);
    std::map<std::string, std::string> a = BuildsTree(), b = TreeBytes(second.Path());
    EXPECT_GT(a.size(), 2u);
    EXPECT_EQ(a.size(), b.size());
    for (const auto &[path, bytes] : a) {
        auto other = b.find(path);
        ASSERT_NE(other, b.end()) << path;
        EXPECT_TRUE(other->second == bytes) << path << " differs";
    }
}

TEST(MkdataRun, ARunReplacesTheOldTreeAndLeavesNoStagingFolder)
{
    TempFolder program;
    program.Write("DATA/stale.txt", "from an older run");
    ASSERT_EQ(RunMkdata(MKDATA_SOURCE, program.Path()).status, 0);
    EXPECT_FALSE(fs::exists(program.PathOf("DATA/stale.txt")));
    EXPECT_TRUE(fs::exists(program.PathOf("users.ini")));
    EXPECT_TRUE(fs::exists(program.PathOf("mkdata.stamp")));
    EXPECT_FALSE(fs::exists(program.PathOf("mkdata.staging")));
}

// Each spoilt input stops the run with its message and no stamp, so the build runs
// mkdata again; a tree from an earlier run is not replaced. A part the system lacks
// stops the run before it has made anything.
struct t_bad_input {
    const char *name;
    std::function<std::string(const TempFolder &)> spoil;  // returns the source folder
    const char *message;
    std::function<std::string(const TempFolder &)> environment;  // "NAME=value ..." for the run
    bool systemPart = false;
};

std::string NoEnvironment(const TempFolder &)
{
    return "";
}

// FFmpeg without its encoders or its muxers (hide_ffmpeg.c). The sanitizers' runtime
// accepts a library preloaded before it.
std::string HidingFFmpeg(const std::string &part)
{
    return "MKDATA_HIDE_FFMPEG=" + part + " LD_PRELOAD='" + MKDATA_HIDE_FFMPEG +
           "' ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\"";
}

TEST(MkdataRun, BadInputStopsWithItsMessageAndNoStamp)
{
    const t_bad_input cases[] = {
        {"broken track catalogue",
         [](const TempFolder &folder) {
             std::string source = CopyOfSources(folder);
             folder.Write("source/DATA/TRACKINFO/track_catalog.txt", "TRACK \"6101\" { STRAIGHT LENGTH = }");
             return source;
         },
         "the track catalogue", NoEnvironment},
        {"missing train catalogue",
         [](const TempFolder &folder) {
             std::string source = CopyOfSources(folder);
             fs::remove(folder.PathOf("source/DATA/TRACKINFO/trains_catalog.txt"));
             return source;
         },
         "the train catalogue", NoEnvironment},
        {"vehicle without a model design",
         [](const TempFolder &folder) {
             std::string source = CopyOfSources(folder);
             folder.Write("source/DATA/TRACKINFO/trains_catalog.txt",
                          "TRAIN \"999\" { 1 \"DATA\\MODELS\\TRAINS\\999.x\" WAGON LENGTH = 10 AXLE_FRONT = 2 AXLE_BACK = 8 }");
             return source;
         },
         "the train catalogue names the vehicle \"999\"", NoEnvironment},
        {"vehicle model outside the trains' folder",
         [](const TempFolder &folder) {
             std::string source = CopyOfSources(folder);
             folder.Write("source/DATA/TRACKINFO/trains_catalog.txt",
                          "TRAIN \"12\" { 1 \"DATA\\MODELS\\TRAINS\\..\\..\\..\\12.x\" WAGON LENGTH = 8 }");
             return source;
         },
         "the train catalogue names the model", NoEnvironment},
        {"no typeface",
         [](const TempFolder &folder) {
             folder.Write("fonts.conf", "<?xml version=\"1.0\"?><fontconfig><cachedir>" + folder.PathOf("cache") +
                                            "</cachedir></fontconfig>");
             return std::string(MKDATA_SOURCE);
         },
         "the typeface DejaVu Sans Bold is missing: install the package fonts-dejavu-core",
         [](const TempFolder &folder) { return "FONTCONFIG_FILE='" + folder.PathOf("fonts.conf") + "'"; }, true},
        {"no wmav2 encoder", [](const TempFolder &) { return std::string(MKDATA_SOURCE); },
         "the FFmpeg encoder wmav2 is missing", [](const TempFolder &) { return HidingFFmpeg("encoder"); }, true},
        {"no asf muxer", [](const TempFolder &) { return std::string(MKDATA_SOURCE); }, "the FFmpeg muxer asf is missing",
         [](const TempFolder &) { return HidingFFmpeg("muxer"); }, true},
    };
    // The tree of an earlier good run, the build's own, copied for each case.
    for (const t_bad_input &bad : cases) {
        SCOPED_TRACE(bad.name);
        TempFolder folder;
        std::string program = folder.PathOf("program");
        CopyBuildsTree(program);
        ASSERT_TRUE(fs::exists(folder.PathOf("program/mkdata.stamp")));
        std::string source = bad.spoil(folder);
        t_program_run run = RunMkdata(source, program, bad.environment(folder));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(std::string("mkdata: ") + bad.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(folder.PathOf("program/mkdata.stamp")));
        EXPECT_TRUE(fs::exists(folder.PathOf("program/DATA/TRACKINFO/track_catalog.txt")));
        if (bad.systemPart && fs::exists(folder.PathOf("program/mkdata.staging"))) {
            EXPECT_TRUE(TreeBytes(folder.PathOf("program/mkdata.staging")).empty()) << "files made before the check";
        }
    }
}

TEST(MkdataRun, AnUnwritableProgramFolderStopsTheRun)
{
    TempFolder folder;
    folder.Write("program", "a file where the program folder should be");
    t_program_run run = RunMkdata(MKDATA_SOURCE, folder.PathOf("program"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("mkdata: cannot"), std::string::npos) << run.output;
}

}  // namespace
