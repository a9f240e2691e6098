// The track and bridge passes' limits on a recording device: at most 512, 2,048 and
// 2,048 runs in the three track groups of each layer, and 128 bridges, whatever lies in
// view.

#include "SCENE/scene_render_fixture.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"

#include <cstdio>

namespace {

// A railway of loose bridges, 13 in a row, rows 300 apart.
std::string BridgesRailway(int count)
{
    std::string text = "0 // num trains\n";
    for (int i = 0; i < count; ++i) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "TRACK { \"bridge\",%d,-1,0,1,120.000000,%.6f,10.000000,%.6f,1.000000,0.000000,0.000000,"
                      "0.000000,0.000000,-1.000000 }\n",
                      i + 1, 300.0f * (i % 13), 300.0f * (i / 13));
        text += line;
    }
    return text;
}

}  // namespace

class SceneRenderLimitsTest : public SceneRenderTest {
protected:
    // The strips drawn under each stage-0 texture.
    std::map<std::string, int> StripsByTexture()
    {
        const std::string strip = "DrawPrimitive " + std::to_string(PRIMITIVE_TRIANGLESTRIP) + " " +
                                  std::to_string(device->ConvertVertexFlags(VertexLayout.flags));
        std::map<std::string, int> strips;
        std::string stage0;
        for (const std::string &call : device->calls) {
            if (call.rfind("Bind 0 ", 0) == 0)
                stage0 = call.substr(7);
            if (call == strip)
                ++strips[stage0];
        }
        return strips;
    }
};

TEST_F(SceneRenderLimitsTest, EachTrackGroupDrawsAtMost512Or2048Runs)
{
    // Copies of the first run drawn, in every group: plain runs, other routes, current
    // routes with and without a marker.
    Frame(1.0f);
    const t_track_run *shown = nullptr;
    for (t_list_node<t_track_run> *node = FirstNode(scene->GetTrackRuns()); node && !shown; node = node->next)
        for (const void *vertices : device->primitiveVertices)
            if (vertices == scene->GetTrackVertices() +
                                static_cast<size_t>(node->item.firstVertex) * VertexLayout.stride)
                shown = &node->item;
    ASSERT_NE(shown, nullptr);
    const t_track_run model = *shown;
    // A point's route records, as the copies' pieces would hold them.
    t_route_geometry routes[2] = {*model.geometry, *model.geometry};
    routes[0].active = 0;
    routes[1].active = 1;
    struct t_copies {
        int multiRoute, active, marker, count;
    } copies[] = {{0, 0, 0, 600}, {1, 0, 0, 2100}, {1, 1, 0, 1200}, {1, 1, 1, 1200}};
    for (const t_copies &c : copies)
        for (int i = 0; i < c.count; ++i) {
            t_track_run run = model;
            run.multiRoute = c.multiRoute;
            run.geometry = &routes[c.active];
            run.marker = c.marker;
            scene->GetTrackRuns()->add_tail(run);
        }

    device->calls.clear();
    Frame(1.1f);
    const std::map<std::string, int> strips = StripsByTexture();
    auto count = [&strips](const char *texture) {
        auto found = strips.find(texture);
        return found == strips.end() ? 0 : found->second;
    };
    // Both layers alike; the current routes' marker runs take the group's second texture.
    EXPECT_EQ(count("APP 202"), 512);
    EXPECT_EQ(count("APP 204"), 2048);
    EXPECT_EQ(count("APP 206") + count("APP 207"), 2048);
    EXPECT_GT(count("APP 207"), 0);
    EXPECT_EQ(count("APP 208"), 512);
    EXPECT_EQ(count("APP 210"), 2048);
    EXPECT_EQ(count("APP 212") + count("APP 213"), 2048);
}

TEST_F(SceneRenderLimitsTest, AtMost128BridgesAreDrawn)
{
    TempFolder folder;
    struct t_case {
        int bridges, drawn;
    } cases[] = {{100, 100}, {128, 128}, {130, 128}};
    // From high over the middle of the rows, every bridge in view.
    const float eye[3] = {1800.0f, 7000.0f, 1400.0f}, target[3] = {1800.0f, 0.0f, 1401.0f};
    camera.LookAt(eye, target, 0.0f);
    for (const t_case &c : cases) {
        folder.Write("bridges.dat", BridgesRailway(c.bridges));
        ASSERT_EQ(scene->GetRailwayGraph()->Load(folder.PathOf("bridges.dat").c_str()), 1);
        ASSERT_EQ(scene->GetRailwayGraph()->GetBridges()->num(), c.bridges);
        scene->BuildTrackGeometry(1);
        device->calls.clear();
        Frame(1.0f);
        // Each bridge draws its five parts, the first with texture 214.
        int drawn = 0;
        const std::vector<std::string> &calls = device->calls;
        for (size_t i = 1; i < calls.size(); ++i)
            drawn += calls[i].rfind("DrawIndexed", 0) == 0 && calls[i - 1] == "Bind 0 APP 214" ? 1 : 0;
        EXPECT_EQ(drawn, c.drawn) << c.bridges;
    }
}
