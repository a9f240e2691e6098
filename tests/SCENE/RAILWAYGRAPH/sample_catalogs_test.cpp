/*
 * Loads the sample track and train catalogues into a CRailwayGraph that is bound to a recording
 * scene, and checks their contents. LoadSamples reads both catalogues by the relative paths the
 * scene uses, from the sample data folder, and expects them to write nothing to the log. The tests
 * then check several things. Every track kind must have entries whose routes close under
 * route_walk. Curves must add up to whole circles, and the branches of "6170" and "6171" must
 * match the first curve. Every vehicle in the name lists must be present with consistent axles and
 * three model files. Copies of the catalogues rewritten with CRLF line endings must load to
 * identical data.
 */
#include "SCENE/RAILWAYGRAPH/catalog_test_support.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "SCENE/RAILWAYGRAPH/route_walk.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The names the editor's track and train panels create pieces and vehicles by.
const char *const kTrackPanelNames[] = {
    "6101",      "6102",      "6103",      "6107",      "6120_right", "6122_right", "6125_right",
    "6127_right", "6131_right", "6133_right", "6138_right", "6120_left",  "6122_left",  "6125_left",
    "6127_left", "6131_left", "6133_left", "6138_left", "6170",       "6171",       "6160",
    "6162",      "6163",      "6164",      "6165",      "6157",       "bridge",     "tunnel",
    "expand",
};
// The vehicles are split by the kind each must load as; the vehicle test and the CRLF test both
// walk these lists.
const char *const kLocomotiveNames[] = {"53_1", "59", "71", "73", "74", "76", "78",
                                        "79",   "80", "81", "82", "84", "88"};
const char *const kWagonNames[] = {"12", "13", "15", "17", "18", "19",   "20",   "23",   "25",
                                   "26", "27", "3",  "3_1", "3_2", "3_3", "34",   "35",   "37",
                                   "39", "41", "5",  "50", "52", "53_2", "53_3", "6",    "60",
                                   "61", "62", "63", "7",  "8",  "9",    "91",   "92"};

class SampleCatalogs : public ::testing::Test {
protected:
    // Loads both catalogues by the paths the scene uses, from the data folder.
    void LoadSamples(CRailwayGraph *graph)
    {
        // Both catalogue paths are relative, so they are read while inData is alive.
        CurrentDirectory inData(SampleDataFolder());
        CapturedLog lines;
        EXPECT_EQ(graph->LoadTrackCatalog("DATA\\TRACKINFO\\track_catalog.txt"), 1);
        EXPECT_EQ(graph->LoadTrainCatalog("DATA\\TRACKINFO\\trains_catalog.txt"), 1);
        // An empty capture means that neither load wrote anything to the log.
        EXPECT_EQ(lines.str(), "");
    }

    // One scene serves every graph in a test; the CRLF test binds two graphs to it.
    CRecordingScene scene;
};

TEST_F(SampleCatalogs, EveryTrackKindIsThereAndEveryRouteCloses)
{
    CRailwayGraph graph(&scene);
    LoadSamples(&graph);
    for (int kind = 0; kind < TRACK_KIND_COUNT; ++kind) {
        std::vector<CCatalogTrack *> entries = Items(graph.GetCatalogList(kind));
        EXPECT_GE(entries.size(), 1u) << "kind " << kind;
        // For double slips, route_walk skips the arrival-direction check on arcs, because their
        // curves reach the far ends' positions but not their directions.
        bool slip = kind == TRACK_DOUBLE_SLIP_LEFT || kind == TRACK_DOUBLE_SLIP_RIGHT;
        for (CCatalogTrack *entry : entries) {
            EXPECT_EQ(entry->GetKind(), kind);
            route_walk::ExpectRoutesClose(entry->GetLayout(), entry->GetName(), slip);
        }
    }
    for (const char *name : kTrackPanelNames)
        EXPECT_NE(graph.FindCatalogTrack(name), nullptr) << name;
}

TEST_F(SampleCatalogs, CurvesCloseWholeCirclesAndPointsFollowTheFirstCurve)
{
    CRailwayGraph graph(&scene);
    LoadSamples(&graph);
    for (CCatalogTrack *curve : Items(graph.GetCatalogList(TRACK_CURVED))) {
        // How many of these curves make a full turn; it must be whole within 1e-6, so that a
        // circle of them closes.
        double piecesPerCircle = 2 * 3.141592502593994 / std::fabs(curve->GetLayout().routes[0].angle);
        EXPECT_NEAR(piecesPerCircle, std::round(piecesPerCircle), 1e-6) << curve->GetName();
    }
    const t_catalog_route &curve = graph.FindCatalogTrack("6120_right")->GetLayout().routes[0];
    for (const char *name : {"6170", "6171"}) {
        // Route 1 of each point is compared with route 0 of "6120_right" by magnitude only, so a
        // curve of either hand matches.
        const t_catalog_route &branch = graph.FindCatalogTrack(name)->GetLayout().routes[1];
        EXPECT_EQ(std::fabs(branch.radius), std::fabs(curve.radius)) << name;
        EXPECT_EQ(std::fabs(branch.angle), std::fabs(curve.angle)) << name;
    }
}

TEST_F(SampleCatalogs, EveryVehicleThePanelAsksForIsThere)
{
    CRailwayGraph graph(&scene);
    LoadSamples(&graph);
    std::set<float> topSpeeds;
    std::set<float> wagonLengths;
    auto check = [&](const char *name, int32_t kind) {
        CCatalogTrain *entry = graph.FindCatalogTrain(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->GetKind(), kind) << name;
        // The axles must satisfy 0 < front < back ≤ length.
        EXPECT_GT(entry->GetFrontAxle(), 0.0f) << name;
        EXPECT_LT(entry->GetFrontAxle(), entry->GetBackAxle()) << name;
        EXPECT_LE(entry->GetBackAxle(), entry->GetLength()) << name;
        // Each vehicle has exactly three models: the base file, then "_lod1" and "_lod2", all
        // under the trains folder.
        ASSERT_EQ(entry->GetModelCount(), 3) << name;
        const std::string prefix = std::string("DATA\\MODELS\\TRAINS\\") + name;
        EXPECT_EQ(entry->GetModelName(0), prefix + ".x");
        EXPECT_EQ(entry->GetModelName(1), prefix + "_lod1.x");
        EXPECT_EQ(entry->GetModelName(2), prefix + "_lod2.x");
        if (kind == VEHICLE_LOCOMOTIVE)
            topSpeeds.insert(entry->GetTopSpeed());
        else
            wagonLengths.insert(entry->GetLength());
    };
    for (const char *name : kLocomotiveNames)
        check(name, VEHICLE_LOCOMOTIVE);
    for (const char *name : kWagonNames)
        check(name, VEHICLE_WAGON);
    // As many distinct top speeds as there are locomotives, so no two locomotives share one.
    EXPECT_EQ(topSpeeds.size(), std::size(kLocomotiveNames));
    EXPECT_GT(*topSpeeds.begin(), 0.0f);
    // At least five different wagon lengths must appear among the wagons.
    EXPECT_GE(wagonLengths.size(), 5u);
}

// Every compared field is checked for exact equality. Both sides parse the same numbers and differ
// only in line endings, so any gap means the endings changed the parse.
void ExpectSameLayout(const t_track_layout &a, const t_track_layout &b, const char *name)
{
    SCOPED_TRACE(name);
    ASSERT_EQ(a.numEnds, b.numEnds);
    for (int i = 0; i < a.numEnds; ++i) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(a.ends[i].position[k], b.ends[i].position[k]);
            EXPECT_EQ(a.ends[i].direction[k], b.ends[i].direction[k]);
            EXPECT_EQ(a.ends[i].side[k], b.ends[i].side[k]);
        }
    }
    ASSERT_EQ(a.numRoutes, b.numRoutes);
    for (int r = 0; r < a.numRoutes; ++r) {
        EXPECT_EQ(a.routes[r].firstEnd, b.routes[r].firstEnd);
        EXPECT_EQ(a.routes[r].secondEnd, b.routes[r].secondEnd);
        EXPECT_EQ(a.routes[r].type, b.routes[r].type);
        EXPECT_EQ(a.routes[r].angle, b.routes[r].angle);
        EXPECT_EQ(a.routes[r].radius, b.routes[r].radius);
        EXPECT_EQ(a.routes[r].length, b.routes[r].length);
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(a.modelOffset[k], b.modelOffset[k]);
        EXPECT_EQ(a.centerOffset[k], b.centerOffset[k]);
    }
}

TEST_F(SampleCatalogs, CrLfCopiesLoadTheSame)
{
    CRailwayGraph lf(&scene);
    LoadSamples(&lf);

    TempFolder copies;
    std::string source = SampleDataFolder() + "/DATA/TRACKINFO/";
    std::string tracks = copies.Write("track_catalog.txt", WithCrLf(ReadWholeFile(source + "track_catalog.txt")));
    std::string trains = copies.Write("trains_catalog.txt", WithCrLf(ReadWholeFile(source + "trains_catalog.txt")));
    // This makes sure the copy really has CRLF endings, so the comparison below is not between two
    // identical files.
    ASSERT_NE(ReadWholeFile(tracks).find("\r\n"), std::string::npos);
    CRailwayGraph crlf(&scene);
    // The copies are loaded by their paths in the temporary folder, without changing the working
    // directory.
    ASSERT_EQ(crlf.LoadTrackCatalog(tracks.c_str()), 1);
    ASSERT_EQ(crlf.LoadTrainCatalog(trains.c_str()), 1);

    for (int kind = 0; kind < TRACK_KIND_COUNT; ++kind) {
        std::vector<CCatalogTrack *> expected = Items(lf.GetCatalogList(kind));
        std::vector<CCatalogTrack *> read = Items(crlf.GetCatalogList(kind));
        // Each kind must hold the same number of entries in the same order, because the entries
        // are paired by index.
        ASSERT_EQ(read.size(), expected.size()) << "kind " << kind;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_STREQ(read[i]->GetName(), expected[i]->GetName());
            ExpectSameLayout(read[i]->GetLayout(), expected[i]->GetLayout(), expected[i]->GetName());
        }
    }
    auto same = [&](const char *name) {
        CCatalogTrain *a = lf.FindCatalogTrain(name);
        CCatalogTrain *b = crlf.FindCatalogTrain(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(a->GetKind(), b->GetKind()) << name;
        EXPECT_EQ(a->GetLength(), b->GetLength()) << name;
        EXPECT_EQ(a->GetFrontAxle(), b->GetFrontAxle()) << name;
        EXPECT_EQ(a->GetBackAxle(), b->GetBackAxle()) << name;
        EXPECT_EQ(a->GetTopSpeed(), b->GetTopSpeed()) << name;
        ASSERT_EQ(a->GetModelCount(), b->GetModelCount()) << name;
        for (int i = 0; i < a->GetModelCount(); ++i)
            EXPECT_STREQ(a->GetModelName(i), b->GetModelName(i)) << name;
    };
    for (const char *name : kLocomotiveNames)
        same(name);
    for (const char *name : kWagonNames)
        same(name);
}

}  // namespace
