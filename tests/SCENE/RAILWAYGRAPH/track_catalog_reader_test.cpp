/*
 * Tests how CRailwayGraph reads a text track catalog: which texts load, which fail with a syntax
 * or geometry diagnostic, and what layout numbers each accepted entry gets. The fixture writes
 * text into a temporary folder and loads it through LoadTrackCatalog with the log captured. It
 * also provides helpers to count entries over all kinds and to look up an entry's layout by name.
 * The table-driven test builds a fresh graph for each case so entries never carry over between
 * cases, while the other tests load one file into the fixture's graph.
 */
#include "SCENE/RAILWAYGRAPH/catalog_test_support.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TrackCatalogReader : public ::testing::Test {
protected:
    // Loads text that is meant to be valid, so the captured log must stay empty; the result is
    // returned for the caller to assert.
    int Load(const std::string &text)
    {
        std::string path = m_folder.Write("track_catalog.txt", text);
        CapturedLog lines;
        int result = graph.LoadTrackCatalog(path.c_str());
        EXPECT_EQ(lines.str(), "");
        return result;
    }

    int EntryCount()
    {
        int count = 0;
        for (int kind = 0; kind < TRACK_KIND_COUNT; ++kind)
            count += graph.GetCatalogList(kind)->num();
        return count;
    }

    // When the name is not found, a zeroed static layout is returned so the caller can still read
    // fields after the failure is recorded.
    const t_track_layout &Layout(const char *name)
    {
        CCatalogTrack *entry = graph.FindCatalogTrack(name);
        EXPECT_NE(entry, nullptr) << name;
        static t_track_layout none = {};
        return entry ? entry->GetLayout() : none;
    }

    CRecordingScene scene;
    CRailwayGraph graph{&scene};

private:
    TempFolder m_folder;
};

const char kSyntaxError[] = "Track catalog syntax error\n";

TEST_F(TrackCatalogReader, TextToResultEntriesAndDiagnostic)
{
    // In the case where an error keeps earlier entries, the second entry puts LENGTH on CURVED and
    // is rejected, so only 'a' is kept and 'c' is never read.
    struct Case {
        const char *what;
        std::string text;
        int result;
        std::string log;
        int entries;
    } cases[] = {
        {"empty file", "", 1, "", 0},
        {"only comments", "// nothing\n/* here\n either */\n", 1, "", 0},
        {"one straight", "TRACK \"S1\" { STRAIGHT LENGTH = 100 }\n", 1, "", 1},
        {"keywords in lower case", "track \"S1\" { straight length = 100 }", 1, "", 1},
        {"no blanks", "TRACK\"S1\"{STRAIGHT LENGTH=100}", 1, "", 1},
        {"special straights take no parameters",
         "TRACK \"b\" { BRIDGE_STRAIGHT } TRACK \"t\" { TUNNEL_STRAIGHT } TRACK \"e\" { EXPANDABLE }", 1, "", 3},
        {"a length on a bridge", "TRACK \"b\" { BRIDGE_STRAIGHT LENGTH = 50 }", 0, kSyntaxError, 0},
        {"a parameter the kind does not allow", "TRACK \"s\" { STRAIGHT RADIUS = 3 }", 0, kSyntaxError, 0},
        {"missing =", "TRACK \"s\" { STRAIGHT LENGTH 100 }", 0, kSyntaxError, 0},
        {"a word for a value", "TRACK \"s\" { STRAIGHT LENGTH = long }", 0, kSyntaxError, 0},
        {"a string for a value", "TRACK \"s\" { STRAIGHT LENGTH = \"100\" }", 0, kSyntaxError, 0},
        {"a symbol for a value", "TRACK \"s\" { STRAIGHT LENGTH = #5 }", 0, kSyntaxError, 0},
        {"missing kind", "TRACK \"s\" { LENGTH = 100 }", 0, kSyntaxError, 0},
        {"a kind twice", "TRACK \"s\" { STRAIGHT CURVED }", 0, kSyntaxError, 0},
        {"a word instead of TRACK", "TRAIN \"s\" { STRAIGHT LENGTH = 100 }", 0, kSyntaxError, 0},
        {"a name that is no string", "TRACK s { STRAIGHT LENGTH = 100 }", 0, kSyntaxError, 0},
        {"missing brace", "TRACK \"s\" STRAIGHT LENGTH = 100 }", 0, kSyntaxError, 0},
        {"entry cut off by the end of the file", "TRACK \"s\" { STRAIGHT LENGTH = 100", 0, kSyntaxError, 0},
        {"value cut off by the end of the file", "TRACK \"s\" { STRAIGHT LENGTH =", 0, kSyntaxError, 0},
        {"string cut off by the end of the file", "TRACK \"s", 0, kSyntaxError, 0},
        {"overlong symbol", "TRACK \"s\" { STRAIGHT LENGTH = " + std::string(300, '1') + " }", 0, kSyntaxError, 0},
        {"an error keeps the entries before it",
         "TRACK \"a\" { STRAIGHT LENGTH = 1 }\nTRACK \"b\" { CURVED LENGTH = 2 }\nTRACK \"c\" { STRAIGHT LENGTH = 1 }",
         0, kSyntaxError, 1},
        {"double slip with angle 0",
         "TRACK \"a\" { STRAIGHT LENGTH = 1 }\n"
         "TRACK \"slip\" { DOUBLE_SLIP_LEFT LENGTH = 100 ANGLE = 0 RADIUS = 300 }\n"
         "TRACK \"c\" { STRAIGHT LENGTH = 1 }",
         0, "Track catalog entry 'slip' has invalid geometry\n", 1},
        {"a straight too long to count", "TRACK \"far\" { STRAIGHT LENGTH = 3000000 }", 0,
         "Track catalog entry 'far' has invalid geometry\n", 0},
        {"a side crossing at a right angle", "TRACK \"x\" { CROSSING_LEFT LENGTH = 100 ANGLE = 90 }", 0,
         "Track catalog entry 'x' has invalid geometry\n", 0},
    };
    // A result of 1 means the whole file loaded; 0 comes with the logged line, and entries counts
    // what was kept before the failure.
    for (const Case &c : cases) {
        CRailwayGraph fresh(&scene);
        std::string path;
        {
            TempFolder folder;
            path = folder.Write("track_catalog.txt", c.text);
            CapturedLog lines;
            EXPECT_EQ(fresh.LoadTrackCatalog(path.c_str()), c.result) << c.what;
            EXPECT_EQ(lines.str(), c.log) << c.what;
        }
        int entries = 0;
        for (int kind = 0; kind < TRACK_KIND_COUNT; ++kind)
            entries += fresh.GetCatalogList(kind)->num();
        EXPECT_EQ(entries, c.entries) << c.what;
    }
}

TEST_F(TrackCatalogReader, MissingFileIsReportedWithItsPath)
{
    CapturedLog lines;
    // The path is echoed into the message exactly as passed, backslashes included, and nothing is
    // added to the lists.
    EXPECT_EQ(graph.LoadTrackCatalog("DATA\\NOWHERE\\track_catalog.txt"), 0);
    EXPECT_EQ(lines.str(), "Cannot open track catalog 'DATA\\NOWHERE\\track_catalog.txt'\n");
    EXPECT_EQ(EntryCount(), 0);
}

TEST_F(TrackCatalogReader, StraightLengthBecomesInternalUnits)
{
    // 0x64 is hexadecimal for 100, so both entries must end with the same numbers: a LENGTH of 100
    // is stored as 87, with end 1 on the x axis.
    ASSERT_EQ(Load("TRACK \"S1\" { STRAIGHT LENGTH = 100 }\nTRACK \"S2\" { STRAIGHT LENGTH = 0x64 }"), 1);
    for (const char *name : {"S1", "S2"}) {
        const t_track_layout &layout = Layout(name);
        EXPECT_EQ(layout.routes[0].length, 87.0) << name;
        EXPECT_EQ(layout.ends[1].position[0], 87.0) << name;
        EXPECT_EQ(layout.ends[1].position[2], 0.0) << name;
    }
    // The per-kind list keeps entries in the order they appear in the file.
    std::vector<CCatalogTrack *> straights = Items(graph.GetCatalogList(TRACK_STRAIGHT));
    ASSERT_EQ(straights.size(), 2u);
    EXPECT_STREQ(straights[0]->GetName(), "S1");
    EXPECT_STREQ(straights[1]->GetName(), "S2");
    EXPECT_EQ(straights[0]->GetKind(), TRACK_STRAIGHT);
}

TEST_F(TrackCatalogReader, QuarterCurveNumbers)
{
    // A radius of 100 becomes 87, as lengths do, and a quarter arc of radius 87 is 87 × π/2 ≈
    // 136.659 long; a positive radius gives a negative angle with end 1 at z ≈ -87, and a negative
    // radius mirrors both.
    ASSERT_EQ(Load("TRACK \"C\" { CURVED RADIUS = 100 ANGLE = 90 }\nTRACK \"L\" { CURVED RADIUS = -100 ANGLE = 90 }"),
              1);
    const t_track_layout &right = Layout("C");
    EXPECT_NEAR(right.ends[1].position[0], 87.0, 1e-9);
    EXPECT_NEAR(right.ends[1].position[2], -86.99999, 1e-5);
    EXPECT_NEAR(right.ends[1].direction[0], 0.0, 1e-6);
    EXPECT_NEAR(right.ends[1].direction[2], 1.0, 1e-12);
    // Compared exactly against π/2 worked out with the π value 3.141592502593994 used in a later
    // test.
    EXPECT_EQ(right.routes[0].angle, -1.570796251296997);
    EXPECT_EQ(right.routes[0].radius, 87.0);
    EXPECT_NEAR(right.routes[0].length, 136.65927, 1e-5);
    EXPECT_EQ(right.routes[0].type, ROUTE_ARC);

    const t_track_layout &left = Layout("L");
    EXPECT_NEAR(left.ends[1].position[2], 86.99999, 1e-5);
    EXPECT_EQ(left.routes[0].angle, 1.570796251296997);
    EXPECT_EQ(left.routes[0].length, right.routes[0].length);
}

TEST_F(TrackCatalogReader, RepeatedParameterKeepsTheLastValue)
{
    // The second LENGTH replaces the first, giving 87 rather than the 8.7 that 10 would give.
    ASSERT_EQ(Load("TRACK \"S\" { STRAIGHT LENGTH = 10 LENGTH = 100 }"), 1);
    EXPECT_EQ(Layout("S").routes[0].length, 87.0);
}

TEST_F(TrackCatalogReader, LeftOutParametersCarryOverAndStartAtZero)
{
    ASSERT_EQ(Load("TRACK \"first\" { SEMAPHORE_STRAIGHT }\n"
                   "TRACK \"point\" { SINGLE_POINT_LEFT LENGTH = 100 ANGLE = 30 RADIUS = 300 }\n"
                   "TRACK \"straight\" { STRAIGHT }\n"
                   "TRACK \"curve\" { CURVED RADIUS = 300 }\n"),
              1);
    EXPECT_EQ(Layout("first").routes[0].length, 0.0);      // nothing set yet
    EXPECT_EQ(Layout("straight").routes[0].length, 87.0);  // P1 of the point
    // The curve's P2 is the point's ANGLE.
    EXPECT_EQ(Layout("curve").routes[0].angle, -(30 * 3.141592502593994 / 180.0));
}

TEST_F(TrackCatalogReader, SystemPathFindsTheFileWithoutRegardToCase)
{
    TempFolder root;
    // The file on disk differs in case from the requested path in every folder name and in the
    // file name.
    root.Write("data/trackinfo/Track_Catalog.TXT", "TRACK \"6101\" { STRAIGHT LENGTH = 100 }");
    // Relative paths resolve against the temporary root while this object is in scope.
    CurrentDirectory inRoot(root.Path());
    // The request uses backslash separators and upper-case folder names and still finds the file.
    EXPECT_EQ(graph.LoadTrackCatalog("DATA\\TRACKINFO\\track_catalog.txt"), 1);
    EXPECT_NE(graph.FindCatalogTrack("6101"), nullptr);
}

}  // namespace
