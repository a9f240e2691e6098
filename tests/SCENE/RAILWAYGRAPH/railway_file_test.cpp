/*
 * Tests saving and loading a CRailwayGraph's railway file. BuildRoundTrip lays a fixed layout that
 * must save to a golden text, load back to a railway with the same railway_compare description,
 * and save again byte for byte. Further tests cover a comma-decimal locale, missing and empty
 * files, records that should be refused, automatic ids near the int32 maximum, and writes that
 * fail. Each test works in its own temp folder and reads saved output back as text. The
 * application double's log is checked so that every BeginProgress is matched by an EndProgress
 * even when a load fails.
 */
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_compare.h"
#include "SCENE/RAILWAYGRAPH/train_test_support.h"
#include "support/captured_log.h"
#include "support/comma_locale.h"
#include "support/temp_folder.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Golden files are read from the source tree, not from the build folder.
std::string RailwayFixture(const char *name)
{
    return (SourceTreePath("tests/SCENE/RAILWAYGRAPH/railways") / name).string();
}

// The names are sorted so a folder's contents compare equal whatever order the directory returns
// them in; tests use this to show that a save left no extra files.
std::vector<std::string> Listing(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class RailwayFileTest : public TrainTest {
protected:
    // Straights, a point on its branch (route 1) with a siding on its straight end, a
    // semaphore showing stop, a bridge, a tunnel and an expandable piece with lengths
    // of their own, markers of each kind, and two trains.
    void BuildRoundTrip()
    {
        // The chain's indices are used below: p[1] is the point, p[3] the semaphore, p[4] the
        // bridge of length 120, p[6] the tunnel of length 300 and p[8] the expandable piece of
        // length 45.5.
        std::vector<CBaseTrack *> p = LayChain({{"6101", -1},
                                                {"6171", 2},
                                                {"6101", -1},
                                                {"semaphore_100", -1},
                                                {"bridge", -1, 120.0},
                                                {"6101", -1},
                                                {"tunnel", -1, 300.0},
                                                {"6101", -1},
                                                {"expand", -1, 45.5},
                                                {"6101", -1},
                                                {"6101", -1}});
        // The siding goes on the point's end 1, and then the point's section is set to route 1.
        LayOn("6102", p[1], 1);
        p[1]->GetSection()->SetRoute(1);
        // Toggling the semaphore is what leaves it showing stop.
        graph.ToggleTrack(p[3]);
        // Five pieces receive different marker values, so the saved text covers every marker the
        // file records.
        graph.UpdateTrackMarker(p[0], 10);
        graph.UpdateTrackMarker(p[4], 7);
        graph.UpdateTrackMarker(p[6], 5);
        graph.UpdateTrackMarker(p[9], 0);
        graph.UpdateTrackMarker(p[10], 3);
        // One train of two vehicles stands on p[2] at distance 80, and one of a single vehicle
        // stands on p[9] at distance 20.
        PlaceNew({"53_1", "12"}, p[2], 80.0f, 1, 1);
        PlaceNew({"80"}, p[9], 20.0f, -1, 3);
    }

    // What Save writes, read back.
    std::string Saved()
    {
        // EXPECT rather than ASSERT, so the text is still returned and compared when Save reports
        // failure.
        std::string path = folder.PathOf("scene_rgraph.dat");
        EXPECT_EQ(graph.Save(path.c_str()), 1);
        return ReadWholeFile(path);
    }

    // After a failed load the progress display is not left showing.
    void ExpectProgressEnded()
    {
        // Adds one for each call that starts with BeginProgress and subtracts one for each
        // EndProgress; for example, Begin then End leaves 0, while a Begin left open leaves 1.
        int shown = 0;
        for (const std::string &call : application.log) {
            if (call.rfind("BeginProgress", 0) == 0)
                ++shown;
            else if (call == "EndProgress")
                --shown;
        }
        EXPECT_EQ(shown, 0);
    }

    TempFolder folder;
};

TEST_F(RailwayFileTest, TheRoundTripLayoutSavesToTheGoldenText)
{
    BuildRoundTrip();
    ExpectGraphConsistent(Trains());
    EXPECT_EQ(Saved(), ReadWholeFile(RailwayFixture("round_trip.dat")));
}

TEST_F(RailwayFileTest, ALoadedFileSavesBackByteForByteToTheSameRailway)
{
    BuildRoundTrip();
    // The built railway is described before the load replaces it. The log is cleared so that only
    // the load's progress calls remain to be checked.
    std::string built = railway_compare::Describe(&graph);
    std::string golden = RailwayFixture("round_trip.dat");
    application.log.clear();
    ASSERT_EQ(graph.Load(golden.c_str()), 1);
    std::vector<std::string> progress;
    for (const std::string &call : application.log)
        if (call.find("Progress") != std::string::npos)
            progress.push_back(call);
    // The load must make exactly these four progress calls, in this order.
    EXPECT_EQ(progress, (std::vector<std::string>{"BeginProgress(Loading railway ..., 2, 0)", "SetProgress(0)",
                                                  "SetProgress(1)", "EndProgress"}));
    ExpectGraphConsistent(Trains());
    EXPECT_EQ(railway_compare::Describe(&graph), built);
    std::string once = Saved();
    EXPECT_EQ(once, ReadWholeFile(golden));
    // Reloading the graph's own output and saving again must reproduce it, which shows that a save
    // followed by a load loses nothing. The listing then shows that Save left only its target file
    // in the folder.
    ASSERT_EQ(graph.Load(folder.PathOf("scene_rgraph.dat").c_str()), 1);
    EXPECT_EQ(Saved(), once);
    EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"scene_rgraph.dat"});
}

// Numbers are written and read with a point whatever the program's locale says.
TEST_F(RailwayFileTest, ACommaDecimalLocaleChangesNothing)
{
    CCommaDecimalLocale comma;
    // Some systems have no comma-decimal locale to install, so the test is skipped there rather
    // than failed.
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";

    BuildRoundTrip();
    std::string golden = RailwayFixture("round_trip.dat");
    EXPECT_EQ(Saved(), ReadWholeFile(golden));
    ASSERT_EQ(graph.Load(golden.c_str()), 1);
    EXPECT_EQ(Saved(), ReadWholeFile(golden));
    // Formatting 1.5 after the load and the saves still gives "1,5", which shows that neither call
    // left the process locale changed.
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1,5") << "the program's locale is left as it was";
}

TEST_F(RailwayFileTest, AMissingFileClearsTheRailwayAndAnEmptyOneLoads)
{
    // The railway is built first so that the failed load can be seen to clear it, tracks and
    // trains alike.
    BuildRoundTrip();
    CapturedLog lines;
    std::string missing = folder.PathOf("none.dat");
    EXPECT_EQ(graph.Load(missing.c_str()), 0);
    EXPECT_TRUE(lines.Contains("Cannot open railway file '" + missing + "'")) << lines.str();
    EXPECT_EQ(graph.GetTracks()->num(), 0);
    EXPECT_EQ(graph.GetTrains()->num(), 0);

    // A file holding only the header line loads successfully with no pieces.
    std::string empty = folder.Write("empty.dat", "0 // num trains\n");
    EXPECT_EQ(graph.Load(empty.c_str()), 1);
    EXPECT_EQ(graph.GetTracks()->num(), 0);
    ExpectProgressEnded();
}

// A train standing on no track is not written; the header counts it.
TEST_F(RailwayFileTest, ATrainOnNoTrackIsLeftOut)
{
    LayChain({{"6101", -1}});
    graph.CreateTrain(graph.FindCatalogTrain("53_1"), 4);
    std::string saved = Saved();
    // The first 16 characters are exactly "1 // num trains\n", so the header counts the train even
    // though no TRAIN record is written for it.
    EXPECT_EQ(saved.substr(0, 16), "1 // num trains\n");
    EXPECT_EQ(saved.find("TRAIN"), std::string::npos);
}

// One well-formed piece, then the record under test.
const char kFirstPiece[] = "TRACK { \"6101\",1,-1,0,1,0.0,0,10,0,1,0,0,0,0,-1 }\n";

// diagnostic is text the log must contain; piecesLeft is how many pieces remain after the refused
// load.
struct t_bad_file {
    const char *what;
    std::string text;
    const char *diagnostic;
    int piecesLeft;
};

TEST_F(RailwayFileTest, BadFilesAreRefusedWithTheirLineAndKeepWhatCameBefore)
{
    const std::string head = std::string("1 // num trains\n") + kFirstPiece;
    const t_bad_file cases[] = {
        {"no header", kFirstPiece, "Railway file syntax error on line 1", 0},
        {"fourteen track fields", head + "TRACK { \"6101\",2,-1,0,1,0,87,10,0,1,0,0,0,0 }\n",
         "Railway file syntax error on line 3", 1},
        {"fewer vehicles than announced", head + "TRAIN { 1, 80.0, 1, 2,1,\"53_1\"}\n",
         "Railway file syntax error on line 3", 1},
        {"a stray token", head + "}\n", "Railway file syntax error on line 3", 1},
        {"a string without end", head + "TRACK { \"6101,2", "Railway file syntax error", 1},
        {"unknown track", head + "TRACK { \"9999\",2,-1,0,1,0,87,10,0,1,0,0,0,0,-1 }\n",
         "Railway file line 3: unknown track '9999'", 1},
        {"route outside", head + "TRACK { \"6101\",2,-1,1,1,0,87,10,0,1,0,0,0,0,-1 }\n",
         "Railway file line 3: route the track does not have", 1},
        {"id below -1", head + "TRACK { \"6101\",-2,-1,0,1,0,87,10,0,1,0,0,0,0,-1 }\n",
         "Railway file line 3: track id below -1", 1},
        {"a track id used twice", head + "TRACK { \"6101\",1,-1,0,1,0,87,10,0,1,0,0,0,0,-1 }\n",
         "Railway file line 3: track id used twice", 1},
        {"a train id used twice",
         head + "TRACK { \"6101\",2,-1,0,1,0,87,10,0,1,0,0,0,0,-1 }\n" +
             "TRACK { \"6101\",3,-1,0,1,0,174,10,0,1,0,0,0,0,-1 }\n" + "TRAIN { 2, 60.0, -1, 1,5,\"80\"}\n" +
             "TRAIN { 3, 60.0, -1, 1,5,\"80\"}\n",
         "Railway file line 6: train id used twice", 3},
        {"coordinate beyond a float", head + "TRACK { \"6101\",2,-1,0,1,0,1e39,10,0,1,0,0,0,0,-1 }\n",
         "Railway file line 3: track placement out of range", 1},
        {"special length beyond thousandths", head + "TRACK { \"tunnel\",2,-1,0,1,2200000,87,10,0,1,0,0,0,0,-1 }\n",
         "Railway file line 3: track length too large", 1},
        {"no direction", head + "TRACK { \"6101\",2,-1,0,1,0,87,10,0,0,0,0,0,0,-1 }\n",
         "Railway file line 3: track direction or side of no length", 1},
        {"side too short", head + "TRACK { \"6101\",2,-1,0,1,0,87,10,0,1,0,0,0,0,-0.000001 }\n",
         "Railway file line 3: track direction or side of no length", 1},
        {"unknown piece", head + "TRAIN { 7, 80.0, 1, 1,1,\"53_1\"}\n",
         "Railway file line 3: train on a track that is not there", 1},
        {"direction 2", head + "TRAIN { 1, 80.0, 2, 1,1,\"53_1\"}\n",
         "Railway file line 3: train direction other than 1 or -1", 1},
        {"65 vehicles", head + "TRAIN { 1, 80.0, 1, 65,1,\"53_1\"}\n",
         "Railway file line 3: train vehicle count outside 0 to 64", 1},
        {"off its piece", head + "TRAIN { 1, 500.0, 1, 1,1,\"53_1\"}\n",
         "Railway file line 3: train position off its track", 1},
        {"unknown vehicle", head + "TRAIN { 1, 80.0, 1, 1,1,\"none\"}\n", "Railway file line 3: unknown vehicle 'none'",
         1},
        {"vehicle without model", head + "TRAIN { 1, 80.0, 1, 1,1,\"71\"}\n",
         "Railway file line 3: vehicle that cannot be made '71'", 1},
        {"tail past the open end", head + "TRAIN { 1, 80.0, 1, 1,1,\"53_1\"}\n",
         "Railway file line 3: train that cannot be placed", 1},
        {"coupling past the open end",
         head + "TRACK { \"6101\",2,-1,0,1,0,87,10,0,1,0,0,0,0,-1 }\n" +
             "TRACK { \"6101\",3,-1,0,1,0,174,10,0,1,0,0,0,0,-1 }\n" +
             "TRACK { \"6101\",4,-1,0,1,0,261,10,0,1,0,0,0,0,-1 }\n" + "TRAIN { 2, 81.0, -1, 2,2,\"80\",2,\"12\"}\n",
         "Railway file line 6: vehicle that cannot be coupled '12'", 4},
    };
    // The scene double reports this model file as missing, which is what makes the "vehicle
    // without model" case fail.
    scene.missing.insert("DATA\\MODELS\\TRAINS\\71_lod1.x");
    for (const t_bad_file &c : cases) {
        SCOPED_TRACE(c.what);
        application.log.clear();
        CapturedLog lines;
        // Every case overwrites the same file, and the log is cleared first so that
        // ExpectProgressEnded sees only this load.
        std::string path = folder.Write("bad.dat", c.text);
        EXPECT_EQ(graph.Load(path.c_str()), 0);
        EXPECT_TRUE(lines.Contains(c.diagnostic)) << lines.str();
        EXPECT_EQ(graph.GetTracks()->num(), c.piecesLeft);
        ExpectProgressEnded();
        ExpectGraphConsistent(Trains());
    }
}

// Collects ids in list order by walking the raw nodes, so the test checks the order of the list
// and not only the set of ids.
std::vector<int32_t> PieceIds(CRailwayGraph &graph)
{
    std::vector<int32_t> ids;
    for (t_list_node<CBaseTrack *> *node = FirstNode(graph.GetTracks()); node; node = node->next)
        ids.push_back(node->item->GetId());
    return ids;
}

// Automatic ids never wrap: after the largest id a new piece takes the lowest id from
// 0 up that no piece holds, and what is saved reloads with the same ids.
TEST_F(RailwayFileTest, IdsNearTheLargestNeverWrapAndReloadAsSaved)
{
    // The -1 record asks for an automatic id. The held ids are 2147483646, 1 and 2147483647, so
    // the lowest free id from 0 up is 0. The two pieces created below then get 2 and 3, as the
    // expected list shows.
    std::string path = folder.Write("ids.dat", "0 // num trains\n"
                                               "TRACK { \"6101\",2147483646,-1,0,1,0,0,10,0,1,0,0,0,0,-1 }\n"
                                               "TRACK { \"6101\",1,-1,0,1,0,87,10,0,1,0,0,0,0,-1 }\n"
                                               "TRACK { \"6101\",2147483647,-1,0,1,0,174,10,0,1,0,0,0,0,-1 }\n"
                                               "TRACK { \"6101\",-1,-1,0,1,0,261,10,0,1,0,0,0,0,-1 }\n");
    ASSERT_EQ(graph.Load(path.c_str()), 1);
    // An identity rotation with end 0 placed at (348, 10, 0); both new pieces use the same frame.
    const float matrix[4][4] = {{1, 0, 0, 348}, {0, 1, 0, 10}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    ASSERT_NE(graph.CreateTrackAt("6101", matrix, -1, 0), nullptr);
    ASSERT_NE(graph.CreateTrackAt("6101", matrix, -1, 0), nullptr);
    const std::vector<int32_t> expected = {2147483646, 1, 2147483647, 0, 2, 3};
    EXPECT_EQ(PieceIds(graph), expected);

    // Saving and reloading must keep every id, automatic ones included, and saving again must give
    // the same text.
    std::string once = Saved();
    ASSERT_EQ(graph.Load(folder.PathOf("scene_rgraph.dat").c_str()), 1);
    EXPECT_EQ(PieceIds(graph), expected);
    EXPECT_EQ(Saved(), once);
}

// Writing fails in a folder that does not exist, in a folder that cannot be written
// and when the disk takes no more; the old file stays whole and nothing else is left.
TEST_F(RailwayFileTest, AFailedSaveKeepsTheOldFile)
{
    BuildRoundTrip();
    CapturedLog lines;
    // The target's folder does not exist, so Save must fail and log that it cannot write.
    EXPECT_EQ(graph.Save(folder.PathOf("missing/scene_rgraph.dat").c_str()), 0);
    EXPECT_TRUE(lines.Contains("Cannot write railway file")) << lines.str();

    std::string old = folder.Write("saved/scene_rgraph.dat", "old railway\n");
    std::string saved = folder.PathOf("saved");
    // The permission case is skipped when running as root, since root can write despite the mode.
    // Full permissions are restored before the old file is read back and before the folder is
    // cleaned up.
    if (geteuid() != 0) {
        std::filesystem::permissions(saved, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_EQ(graph.Save(old.c_str()), 0);
        std::filesystem::permissions(saved, std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadWholeFile(old), "old railway\n");
    }

    // Writes past 100 bytes fail, as on a full disk.
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    struct rlimit small = limit;
    small.rlim_cur = 100;
    // With SIGXFSZ ignored, exceeding the file-size limit makes the write return an error instead
    // of killing the test process.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int answer = graph.Save(old.c_str());
    // The limit and the signal handler are restored immediately after the save, before any
    // expectation can end the test early.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(ReadWholeFile(old), "old railway\n");
    // Only the old file remains in the folder, so a failed save leaves no partial file beside it.
    EXPECT_EQ(Listing(saved), std::vector<std::string>{"scene_rgraph.dat"});
}

}  // namespace
