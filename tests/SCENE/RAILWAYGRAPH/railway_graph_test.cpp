#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(RailwayGraph, CatalogueListsAreThoseOfTheTrackKinds)
{
    CRecordingScene scene;
    CRailwayGraph graph(&scene);
    for (int kind = 0; kind < TRACK_KIND_COUNT; ++kind) {
        ASSERT_NE(graph.GetCatalogList(kind), nullptr);
        EXPECT_EQ(graph.GetCatalogList(kind)->num(), 0);
    }
    for (int kind : {-1, 17, 18, 1000})
        EXPECT_EQ(graph.GetCatalogList(kind), nullptr) << kind;
    EXPECT_EQ(graph.FindCatalogTrack("6101"), nullptr);
    EXPECT_EQ(graph.FindCatalogTrain("53_1"), nullptr);
    EXPECT_TRUE(scene.log.empty());
}

// The graph owns its entries: the sanitizer build reports any it leaves behind.
TEST(RailwayGraph, FindsTheFirstEntryOfTheLowestKindAndDeletesAllEntries)
{
    TempFolder folder;
    std::string path = folder.Write("track_catalog.txt",
                                    "TRACK \"twin\" { SINGLE_POINT_RIGHT LENGTH = 100 ANGLE = 30 RADIUS = 300 }\n"
                                    "TRACK \"twin\" { CURVED RADIUS = 300 ANGLE = 30 }\n"
                                    "TRACK \"twin\" { CURVED RADIUS = 200 ANGLE = 30 }\n");
    CRailwayGraph graph(nullptr);
    ASSERT_EQ(graph.LoadTrackCatalog(path.c_str()), 1);
    CCatalogTrack *twin = graph.FindCatalogTrack("twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetKind(), TRACK_CURVED);
    EXPECT_EQ(twin->GetLayout().routes[0].radius, 261.0);
    EXPECT_EQ(graph.FindCatalogTrack("Twin"), nullptr);
}

}  // namespace
