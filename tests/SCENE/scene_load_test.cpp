// Loading scene directories: the round trip through Save, each way a directory can be
// broken, and what Load collects for the map view and the track drawing.

#include "scene_fixture.h"

#include "COMMON/camera.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"
#include "SCENE/SKYBOX/skybox.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/level_items.h"
#include "SCENE/scene_folder_fixture.h"
#include "support/captured_log.h"
#include "support/comma_locale.h"
#include "support/watchdog.h"

#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <functional>

namespace {

// The four text files Save writes. A load and save of a saved folder must give them back byte for
// byte. The two DDS skins are left out because they are compressed again and are only compared
// within a tolerance.
const char *const kSavedTextFiles[] = {"scene_items.dat", "scene_rgraph.dat", "scene_scene.dat",
                                       "scene_terrain.trn"};

// Replaces only the first occurrence of what. If what is absent, the current test fails and the
// text comes back unchanged, so a fixture edit that no longer matches cannot pass unnoticed as a
// broken file.
std::string Replaced(std::string text, const std::string &what, const std::string &with)
{
    size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

// A camera standing where the scene's start camera stands, looking its way.
void StartCamera(CScene &scene, CCamera *camera)
{
    float origin[3], direction[3];
    scene.GetCamera(origin, direction);
    // The target is one direction step ahead of the origin. With origin (100, 200, 300) and
    // direction (0, -0.6, 0.8) it is (100, 199.4, 300.8).
    const float target[3] = {origin[0] + direction[0], origin[1] + direction[1], origin[2] + direction[2]};
    camera->LookAt(origin, target, 0.0f);
}

// The largest difference of any channel between the two terrains' skins.
int LargestSkinDifference(const TempFolder &a, const TempFolder &b, int skin)
{
    // Each folder's terrain is read with its own two skins into a separate block, so the two skin
    // sets are decoded independently of each other.
    CGridBlock blockA(g_RendDevice), blockB(g_RendDevice);
    const char *names[2] = {"scene_skin.dds", "scene_skin2.dds"};
    EXPECT_EQ(blockA.Load(a.PathOf("scene_terrain.trn").c_str(), a.PathOf(names[0]).c_str(),
                          a.PathOf(names[1]).c_str()),
              1);
    EXPECT_EQ(blockB.Load(b.PathOf("scene_terrain.trn").c_str(), b.PathOf(names[0]).c_str(),
                          b.PathOf(names[1]).c_str()),
              1);
    int bppA, pitchA, widthA, heightA, bppB, pitchB, widthB, heightB;
    uint8_t *pixelsA = blockA.LockSkin(skin, &bppA, &pitchA, &widthA, &heightA);
    uint8_t *pixelsB = blockB.LockSkin(skin, &bppB, &pitchB, &widthB, &heightB);
    // 1000 is more than any byte difference can be (at most 255). So a skin that fails to lock,
    // differs in size or is not 4 bytes per pixel fails the caller's check of at most 8.
    int largest = 1000;
    if (pixelsA && pixelsB && widthA == widthB && heightA == heightB && bppA == 4 && bppB == 4) {
        largest = 0;
        // Every byte of a row is compared, 4 channels per pixel. Rows are stepped by each skin's
        // own pitch, so bytes past width times 4 in a padded row are never read.
        for (int y = 0; y < heightA; ++y)
            for (int x = 0; x < widthA * 4; ++x)
                largest = std::max(largest, std::abs(pixelsA[y * pitchA + x] - pixelsB[y * pitchB + x]));
    }
    // Only a skin that was locked is unlocked, and both are unlocked before the blocks are
    // destroyed when the function returns.
    if (pixelsA)
        blockA.UnlockSkin(skin, 0, 0, 0, 0);
    if (pixelsB)
        blockB.UnlockSkin(skin, 0, 0, 0, 0);
    return largest;
}

// Loads the folder into a new scene and saves it into another with its start camera.
void LoadAndSave(const TempFolder &from, const TempFolder &to)
{
    CScene scene;
    // A failed ASSERT here returns from this helper only, not from the calling test. That test
    // then goes on and reports its own failures on files that were never written.
    ASSERT_EQ(scene.Load(SceneFileOf(from).c_str()), 1);
    CCamera camera;
    StartCamera(scene, &camera);
    ASSERT_EQ(scene.Save(&camera, SceneFileOf(to).c_str()), 1);
}

// Also records the loading screen's preparation.
class CLoadingApplication : public CRecordingApplication {
public:
    // With the fixture folder the first logged line is "InitLoadingScreen(2)".
    void InitLoadingScreen(int stages) override { log.push_back("InitLoadingScreen(" + std::to_string(stages) + ")"); }
};

class SceneLoadTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Every test starts from a freshly written fixture folder. Cases copy it before breaking
        // anything, so this source stays intact.
        WriteFixtureFolder(m_source);
    }

    // Records the calls the scene makes on the application. Tests read its log and set its detail
    // level.
    CLoadingApplication m_application;
    TempFolder m_source;
};

TEST_F(SceneLoadTest, ALoadedSceneSavesBackAsItWasRead)
{
    CapturedLog log;
    TempFolder first;
    {
        CScene scene;
        ASSERT_EQ(scene.Load(SceneFileOf(m_source).c_str()), 1) << log.str();
        EXPECT_STREQ(scene.GetAuthor(), "Ann Author");
        EXPECT_STREQ(scene.GetTitle(), "Round Trip");
        ASSERT_EQ(scene.GetInfoLineCount(), 2);
        EXPECT_STREQ(scene.GetInfoLine(0), "First line");
        EXPECT_STREQ(scene.GetInfoLine(1), "Second line");
        EXPECT_EQ(g_LevelItems.build, 1);
        EXPECT_EQ(g_LevelItems.points, 0);
        EXPECT_EQ(g_LevelItems.pointsSet, 1);
        EXPECT_EQ(g_LevelItems.time, 300);
        EXPECT_EQ(g_LevelItems.timeSet, 1);
        EXPECT_EQ(g_LevelItems.waterSet, 0);
        float origin[3], direction[3];
        scene.GetCamera(origin, direction);
        EXPECT_EQ(std::vector<float>(origin, origin + 3), (std::vector<float>{100.0f, 200.0f, 300.0f}));
        EXPECT_EQ(std::vector<float>(direction, direction + 3), (std::vector<float>{0.0f, -0.6f, 0.8f}));
        EXPECT_EQ(scene.GetSceneryModels()->num(), 2);
        // The fixture lists three models, and one of them does not exist. The load logs it, keeps
        // going and ends with two.
        EXPECT_TRUE(log.Contains("Cannot load model \"DATA\\MODELS\\OBJECTS\\HOUSES\\missing.x\""));
        EXPECT_NE(scene.GetSkyBox(), nullptr);
        EXPECT_EQ(scene.GetRailwayGraph()->GetTracks()->num(), 14);
        EXPECT_EQ(scene.GetTeleports()->num(), 2);
        EXPECT_EQ(scene.GetTerrain()->GetSide(), kFixtureSide);
        EXPECT_GT(scene.GetTrackVertexCount(), 0);
        EXPECT_GT(scene.GetTrackRuns()->num(), 0);

        // The railway, then the models, each with its own progress display.
        ASSERT_FALSE(m_application.log.empty());
        EXPECT_EQ(m_application.log.front(), "InitLoadingScreen(2)");
        // Keeps the name before the parenthesis, so "BeginProgress(Loading models ..., 3, 1)"
        // counts as "BeginProgress" whatever its title and numbers.
        std::vector<std::string> progress;
        for (const std::string &line : m_application.log)
            if (line.find("Progress") != std::string::npos)
                progress.push_back(line.substr(0, line.find('(')));
        // Two displays begun, two ended and nothing after the last end, so no display is left open
        // when the load returns.
        EXPECT_EQ(std::count(progress.begin(), progress.end(), "BeginProgress"), 2);
        EXPECT_EQ(std::count(progress.begin(), progress.end(), "EndProgress"), 2);
        EXPECT_EQ(progress.back(), "EndProgress");
        // The models display is sized by the three listed models, the missing one included.
        EXPECT_NE(std::find(m_application.log.begin(), m_application.log.end(),
                            "BeginProgress(Loading models ..., 3, 1)"),
                  m_application.log.end());

        CCamera camera;
        StartCamera(scene, &camera);
        // Saving happens inside the block, so the scene is destroyed before the saved files are
        // read below.
        ASSERT_EQ(scene.Save(&camera, SceneFileOf(first).c_str()), 1) << log.str();
    }
    // The saved scene file is compared with its expected saved form, not with the source, because
    // what Save writes there differs from the fixture. The other three text files must come back
    // identical to the source.
    EXPECT_EQ(ReadFile(first.PathOf("scene_scene.dat")), SavedFixtureScene());
    for (const char *name : {"scene_items.dat", "scene_rgraph.dat", "scene_terrain.trn"})
        EXPECT_EQ(ReadFile(first.PathOf(name)), ReadFile(m_source.PathOf(name))) << name;
    // The skins are compressed again from what was decoded.
    EXPECT_LE(LargestSkinDifference(m_source, first, 0), 8);
    EXPECT_LE(LargestSkinDifference(m_source, first, 1), 8);
    // Only the six files, and no info file.
    EXPECT_EQ(Listing(first.Path()),
              (std::vector<std::string>{"scene_items.dat", "scene_rgraph.dat", "scene_scene.dat", "scene_skin.dds",
                                        "scene_skin2.dds", "scene_terrain.trn"}));

    TempFolder second;
    // A second load and save, starting from the saved folder, must reproduce every text file
    // exactly: the saved form is a fixed point.
    LoadAndSave(first, second);
    for (const char *name : kSavedTextFiles)
        EXPECT_EQ(ReadFile(second.PathOf(name)), ReadFile(first.PathOf(name))) << name;
}

// Numbers are read and written with a point whatever the program's locale says.
TEST_F(SceneLoadTest, ACommaDecimalLocaleChangesNothing)
{
    // Switches the numeric locale to one with a decimal comma for the test's lifetime. Where none
    // can be made, the test is skipped.
    CCommaDecimalLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";

    TempFolder first, second;
    LoadAndSave(m_source, first);
    LoadAndSave(first, second);
    // The first save matches the same expected text as under the default locale, so numbers still
    // carry a point. The second hop must then change nothing.
    EXPECT_EQ(ReadFile(first.PathOf("scene_scene.dat")), SavedFixtureScene());
    for (const char *name : kSavedTextFiles)
        EXPECT_EQ(ReadFile(second.PathOf(name)), ReadFile(first.PathOf(name))) << name;
}

TEST_F(SceneLoadTest, EachBrokenFileFailsTheLoadWithOneLineAndNothingElse)
{
    // Both the bare word and the quoted string run to 300 characters, for readers that take words
    // or strings of bounded length.
    const std::string longWord(300, 'w');
    const std::string longString = "\"" + std::string(300, 's') + "\"";
    const std::string scene = FixtureScene();
    struct t_case {
        const char *fault;
        const char *file;  // the file the log line names; none for a load that succeeds
        std::function<void(const TempFolder &)> breakFolder;
        // Defaults to empty. find of an empty string returns 0, so for most cases the check on it
        // passes at once.
        std::string alsoLogged = "";  // the line of the reader that refused, where it matters
    };
    // Name and text are captured by value, so the returned closure stays valid after write returns
    // and can run later, once per case.
    auto write = [](const char *name, std::string text) {
        return [name, text](const TempFolder &folder) { folder.Write(name, text); };
    };
    auto remove = [](const char *name) {
        return [name](const TempFolder &folder) { std::filesystem::remove(folder.PathOf(name)); };
    };
    // A folder from another player may hold a pipe or a link to a device in a file's place.
    auto pipe = [](const char *name) {
        // A failed ASSERT in this closure returns from the closure only, leaving the file merely
        // removed; the test is already failed by then.
        return [name](const TempFolder &folder) {
            std::filesystem::remove(folder.PathOf(name));
            // Opening a FIFO for reading waits for a writer, so a reader that does not check the
            // file's kind could wait without end. The watchdog below bounds each load.
            ASSERT_EQ(mkfifo(folder.PathOf(name).c_str(), 0600), 0);
        };
    };
    auto device = [](const char *name) {
        return [name](const TempFolder &folder) {
            std::filesystem::remove(folder.PathOf(name));
            // The link's target yields zeros for as long as it is read.
            std::filesystem::create_symlink("/dev/zero", folder.PathOf(name));
        };
    };
    // Or a link to a procfs file, which reports 0 bytes and reads on without end: the TGA
    // skin pair in place of the DDS one, its first skin such a link.
    const std::string pagemap = "/proc/self/pagemap";
    struct stat pagemapInfo;
    // The last case runs only where stat succeeds and reports 0 bytes for the procfs file;
    // elsewhere it is skipped.
    const bool readsOn = stat(pagemap.c_str(), &pagemapInfo) == 0 && pagemapInfo.st_size == 0;
    // The DDS first skin is removed and the second is renamed to TGA. The load can then only take
    // the TGA pair, whose first skin is the link.
    auto skinReadingOn = [pagemap](const TempFolder &folder) {
        std::filesystem::remove(folder.PathOf("scene_skin.dds"));
        std::filesystem::rename(folder.PathOf("scene_skin2.dds"), folder.PathOf("scene_skin2.tga"));
        std::filesystem::create_symlink(pagemap, folder.PathOf("scene_skin.tga"));
    };
    // Each case names the one file its single log line must quote. A fault in either skin is
    // blamed on scene_terrain.trn, not on the skin file itself.
    const t_case cases[] = {
        {"info: two strings", "info.txt", write("info.txt", "\"a\" \"b\"\n")},
        {"info: a number after three strings", "info.txt", write("info.txt", "\"a\" \"b\" \"c\" 1\n")},
        {"info: a 300-character string", "info.txt", write("info.txt", longString)},
        {"info: a 300-character word", "info.txt", write("info.txt", "\"a\" \"b\" \"c\" " + longWord)},
        {"items: missing", "scene_items.dat", remove("scene_items.dat")},
        {"items: POINTS x", "scene_items.dat", write("scene_items.dat", "POINTS x\n")},
        {"items: a 300-character word", "scene_items.dat", write("scene_items.dat", "BUILD\t3\n" + longWord)},
        {"items: a string cut off", "scene_items.dat", write("scene_items.dat", "BUILD\t3\n\"cut off")},
        {"scene: missing", "scene_scene.dat", remove("scene_scene.dat")},
        {"scene: a matrix value 1", "scene_scene.dat",
         write("scene_scene.dat", Replaced(scene, "1.00000 0.00000 0.00000 100.00000", "1 0.00000 0.00000 100.00000"))},
        {"scene: 1e39 in a matrix", "scene_scene.dat",
         write("scene_scene.dat",
               Replaced(scene, "0.00000 1.00000 0.00000 12.50000", "0.00000 1e39 0.00000 12.50000"))},
        {"scene: 1e39 in the camera", "scene_scene.dat",
         write("scene_scene.dat", Replaced(scene, "100.000 200.000", "100.000 -1e39"))},
        {"scene: more models counted than given", "scene_scene.dat",
         write("scene_scene.dat", Replaced(scene, "3 //num models", "4 //num models"))},
        {"scene: no sky path", "scene_scene.dat", write("scene_scene.dat", Replaced(scene, kSkyLine, ""))},
        {"scene: a 300-character string", "scene_scene.dat",
         write("scene_scene.dat", Replaced(scene, kSkyLine, longString))},
        {"scene: a 300-character word", "scene_scene.dat",
         write("scene_scene.dat", Replaced(scene, "1 // flags", longWord))},
        {"railway: missing", "scene_rgraph.dat", remove("scene_rgraph.dat")},
        {"railway: an unknown piece name", "scene_rgraph.dat",
         write("scene_rgraph.dat", Replaced(FixtureRailway(), "\"6102\"", "\"no such piece\""))},
        {"terrain: missing", "scene_terrain.trn", remove("scene_terrain.trn")},
        {"terrain: a skin missing", "scene_terrain.trn", remove("scene_skin2.dds")},
        {"scene: a pipe", "scene_scene.dat", pipe("scene_scene.dat")},
        {"items: a link to a device", "scene_items.dat", device("scene_items.dat")},
        {"terrain: a pipe", "scene_terrain.trn", pipe("scene_terrain.trn")},
        {"terrain: a skin linked to a device", "scene_terrain.trn", device("scene_skin.dds")},
        {"terrain: the second skin a pipe", "scene_terrain.trn", pipe("scene_skin2.dds")},
        {"terrain: a skin linked to a file that reads on", "scene_terrain.trn", skinReadingOn,
         "scene_skin.tga\": it reads on past the 134217728 bytes a file of its kind may have\n"},
    };
    for (const t_case &c : cases) {
        SCOPED_TRACE(c.fault);
        // Only the procfs case carries alsoLogged, so a non-empty value marks the one case that
        // needs readsOn.
        if (!c.alsoLogged.empty() && !readsOn)
            continue;  // no procfs here
        TempFolder folder;
        // Each case breaks a fresh copy, so faults never accumulate across cases.
        CopyFolder(m_source, folder);
        c.breakFolder(folder);
        // Cleared so that the progress counts below see only this case's load.
        m_application.log.clear();
        CapturedLog log;
        // Kept on the heap and reset explicitly at the end, so the half-loaded scene is torn down
        // while this case's trace is still in scope.
        auto loaded = std::make_unique<CScene>();
        {
            // The watchdog covers only the load, the part a pipe or an endless file could hang,
            // and is named after the fault.
            Watchdog watchdog(60, c.fault);
            EXPECT_EQ(loaded->Load(SceneFileOf(folder).c_str()), 0);
        }
        // The expected line quotes the blamed file's full path inside this copy, not just its
        // name.
        const std::string line = "Cannot load scene \"" + folder.PathOf(c.file) + "\": ";
        size_t at = log.str().find(line);
        ASSERT_NE(at, std::string::npos) << log.str();
        // Searching again from just past the first match finds any second "Cannot load scene"
        // line.
        EXPECT_EQ(log.str().find("Cannot load scene", at + 1), std::string::npos) << "one line only";
        EXPECT_NE(log.str().find(c.alsoLogged), std::string::npos) << log.str();
        // rfind with position 0 tests for a prefix, because begin lines carry a title and numbers;
        // end lines are matched whole.
        const size_t begun = std::count_if(m_application.log.begin(), m_application.log.end(),
                                           [](const std::string &l) { return l.rfind("BeginProgress", 0) == 0; });
        const size_t ended = std::count(m_application.log.begin(), m_application.log.end(), "EndProgress");
        // Whatever stage the fault stops the load in, every display it began has been ended.
        EXPECT_EQ(begun, ended);
        loaded.reset();
    }
}

TEST_F(SceneLoadTest, WhatALoadForgivesAndDefaults)
{
    struct t_case {
        const char *fault;
        std::function<void(const TempFolder &)> change;
        std::function<void(CScene &)> check;
    };
    const std::string scene = FixtureScene();
    // Turns each newline into CR LF. Text that already holds CR LF would gain a second CR.
    auto toCrLf = [](std::string text) {
        std::string crlf;
        for (char c : text)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return crlf;
    };
    // Each case changes one thing in a fresh copy, and the load must still succeed. The check then
    // reads what the scene kept or fell back to.
    const t_case cases[] = {
        {"info: missing", [](const TempFolder &folder) { std::filesystem::remove(folder.PathOf("info.txt")); },
         [](CScene &s) {
             EXPECT_STREQ(s.GetAuthor(), "");
             EXPECT_STREQ(s.GetTitle(), "");
             EXPECT_EQ(s.GetInfoLineCount(), 0);
         }},
        {"items: time in lower case", [](const TempFolder &folder) { folder.Write("scene_items.dat", "time\t30"); },
         [](CScene &) {
             // A lower-case key is accepted. build is 0 here although the case before loaded the
             // fixture's build of 1, so item values do not carry over from an earlier load.
             EXPECT_EQ(g_LevelItems.time, 30);
             EXPECT_EQ(g_LevelItems.timeSet, 1);
             EXPECT_EQ(g_LevelItems.build, 0);
         }},
        {"scene: version 0 without camera",
         [scene](const TempFolder &folder) {
             // Everything before the model count, the camera included, is replaced by a version
             // line of 0. The camera then comes from defaults: origin (0, 1000, 0), looking along
             // z.
             folder.Write("scene_scene.dat", "0 // version\n" + scene.substr(scene.find("3 //num models")));
         },
         [](CScene &s) {
             float origin[3], direction[3];
             s.GetCamera(origin, direction);
             EXPECT_EQ(std::vector<float>(origin, origin + 3), (std::vector<float>{0.0f, 1000.0f, 0.0f}));
             EXPECT_EQ(std::vector<float>(direction, direction + 3), (std::vector<float>{0.0f, 0.0f, 1.0f}));
             EXPECT_EQ(s.GetVersion(), 0);
             EXPECT_EQ(s.GetSceneryModels()->num(), 2);
         }},
        {"sky list: missing",
         [scene](const TempFolder &folder) {
             // The scene now names a sky list that does not exist. No sky is built, but the path
             // is kept as written.
             folder.Write("scene_scene.dat", Replaced(scene, "skybox4", "skybox99"));
         },
         [](CScene &s) {
             EXPECT_EQ(s.GetSkyBox(), nullptr);
             EXPECT_STREQ(s.GetSkyListPath(), "DATA\\SKYBOXES\\skybox99.txt");
         }},
        {"models and sky outside the program's data",
         [scene](const TempFolder &folder) {
             // Both name real models, by an absolute path and by a way out and back in.
             std::string outside =
                 Replaced(scene, kHouse, std::string(SCENE_PROGRAM_FOLDER) + "/DATA/MODELS/OBJECTS/HOUSES/100.x");
             // The program folder's own name, so the tree path leaves the working folder and comes
             // straight back into it.
             const std::string folderName = std::filesystem::path(SCENE_PROGRAM_FOLDER).filename().string();
             outside = Replaced(outside, kTree, "..\\" + folderName + "\\DATA\\MODELS\\OBJECTS\\TREES\\strom1.x");
             folder.Write("scene_scene.dat", Replaced(outside, "DATA\\SKYBOXES", "..\\DATA\\SKYBOXES"));
         },
         [](CScene &s) {
             // Both models and the sky are refused although their files exist, so the load rejects
             // paths that leave the program's data. The sky path is still kept as written.
             EXPECT_EQ(s.GetSceneryModels()->num(), 0);
             EXPECT_EQ(s.GetSkyBox(), nullptr);
             EXPECT_STREQ(s.GetSkyListPath(), "..\\DATA\\SKYBOXES\\skybox4.txt");
         }},
        {"skins: both pairs, the TGA pair unreadable",
         [](const TempFolder &folder) {
             // With both pairs present, the load succeeds although the TGA pair cannot be read, so
             // the DDS pair is the one taken.
             folder.Write("scene_skin.tga", "not a picture");
             folder.Write("scene_skin2.tga", "not a picture");
         },
         [](CScene &s) { EXPECT_EQ(s.GetTerrain()->GetSide(), kFixtureSide); }},
        {"every text file with CR LF line ends",
         [toCrLf](const TempFolder &folder) {
             // Only the four text files are rewritten; the terrain and skins are binary and stay
             // as they were.
             for (const char *name : {"info.txt", "scene_items.dat", "scene_scene.dat", "scene_rgraph.dat"})
                 folder.Write(name, toCrLf(ReadFile(folder.PathOf(name))));
         },
         [](CScene &s) {
             EXPECT_STREQ(s.GetTitle(), "Round Trip");
             EXPECT_STREQ(s.GetInfoLine(1), "Second line");
             EXPECT_EQ(g_LevelItems.time, 300);
             EXPECT_EQ(s.GetSceneryModels()->num(), 2);
             EXPECT_EQ(s.GetRailwayGraph()->GetTracks()->num(), 14);
             EXPECT_STREQ(s.GetSkyListPath(), "DATA\\SKYBOXES\\skybox4.txt");
         }},
    };
    for (const t_case &c : cases) {
        SCOPED_TRACE(c.fault);
        TempFolder folder;
        CopyFolder(m_source, folder);
        c.change(folder);
        CScene loaded;
        // An ASSERT failure ends the whole test at that case, and later cases do not run.
        ASSERT_EQ(loaded.Load(SceneFileOf(folder).c_str()), 1);
        c.check(loaded);
    }
}

TEST_F(SceneLoadTest, MapGatesAreTheFinishFlagsOfPiecesOtherThanBridges)
{
    CScene scene;
    ASSERT_EQ(scene.Load(SceneFileOf(m_source).c_str()), 1);
    std::vector<int32_t> gates;
    // Walks the scene's map gate list and collects each piece's id.
    for (t_list_node<CBaseTrack *> *node = FirstNode(scene.GetMapGates()); node; node = node->next)
        gates.push_back(node->item->GetId());
    // Piece 10 carries the finish flag; bridge 14 carries marker type 0 as its lifetime.
    EXPECT_EQ(gates, std::vector<int32_t>{10});
    EXPECT_EQ(scene.GetRailwayGraph()->FindTrack(14)->GetMarkerType(), 0);
}

TEST_F(SceneLoadTest, TrackGeometryFollowsTheDetailLevel)
{
    CScene scene;
    ASSERT_EQ(scene.Load(SceneFileOf(m_source).c_str()), 1);
    struct t_case {
        int level;
        float segmentLength;
    };
    // The levels go 4, 0, 2, so each change moves the length. The three pairs lie on 100 − 15 ×
    // level.
    for (t_case c : {t_case{4, 40.0f}, t_case{0, 100.0f}, t_case{2, 70.0f}}) {
        m_application.detailLevel = c.level;
        scene.OnDetailLevelChanged();
        // Flags and stride stay the same at every level; only the segment length follows the
        // level.
        EXPECT_EQ(VertexLayout.flags, 1032u) << c.level;
        EXPECT_EQ(VertexLayout.stride, 20) << c.level;
        EXPECT_FLOAT_EQ(VertexLayout.segmentLength, c.segmentLength) << c.level;
        EXPECT_GT(scene.GetTrackVertexCount(), 0);
    }
    // Coarser curves need fewer vertices.
    m_application.detailLevel = 4;
    scene.OnDetailLevelChanged();
    int fine = scene.GetTrackVertexCount();
    m_application.detailLevel = 0;
    scene.OnDetailLevelChanged();
    EXPECT_LT(scene.GetTrackVertexCount(), fine);

    // An empty railway builds nothing.
    CScene empty;
    // A new scene's railway has no tracks, so building leaves no vertex buffer and a count of 0.
    empty.BuildTrackGeometry(1);
    EXPECT_EQ(empty.GetTrackVertices(), nullptr);
    EXPECT_EQ(empty.GetTrackVertexCount(), 0);
}

}  // namespace
