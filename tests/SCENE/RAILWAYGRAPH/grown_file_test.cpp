#include "SCENE/RAILWAYGRAPH/graph_test_fixture.h"
#include "support/growing_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using GrownRailwayFiles = GraphTest;

// The 64 MiB read before the refusal make a whole file of each kind: taken for the end
// of the file, the refused read would let it load without what came after.
TEST_F(GrownRailwayFiles, AFileThatGrowsPastItsLimitWhileReadFailsWithItsReadersLine)
{
    TempFolder folder;
    const struct {
        const char *file;
        std::string head;
        std::function<int(const char *)> load;
        std::string line;
    } cases[] = {
        {"scene_rgraph.dat", "0 // num trains\n", [this](const char *path) { return graph.Load(path); },
         "Railway file syntax error on line 2\n"},
        {"track_catalog.txt", "TRACK \"S1\" { STRAIGHT LENGTH = 100 }\n",
         [this](const char *path) { return graph.LoadTrackCatalog(path); }, "Track catalog syntax error\n"},
        {"trains_catalog.txt", "TRAIN \"W\" { 0 WAGON LENGTH = 5 }\n",
         [this](const char *path) { return graph.LoadTrainCatalog(path); }, "Train catalog syntax error\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.PathOf(c.file);
        std::string log;
        EXPECT_EQ(LoadGrowingTextFile(path, c.head, "", "\n", [&] { return c.load(path.c_str()); }, &log), 0);
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
}

}  // namespace
