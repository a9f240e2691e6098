// The models of the data step against what their callers assume of them: closed and
// facing out, within their triangle budgets, vehicles fitting their catalogue
// entries, and each marker, flock and house where the game expects it.

#include "mkdata/inventory.h"
#include "mkdata/xfile_reader.h"

#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "platform/win/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

class Models : public ::testing::Test {
protected:
    // A model as the game names it, read through the files layer.
    t_xread_model Model(const std::string &path)
    {
        // A failed resolve or read records a failure but still returns what ReadXFile gave, so
        // tests that index meshes or materials guard with ASSERT first.
        std::string host;
        EXPECT_TRUE(platform::ResolvePath(path.c_str(), host)) << path;
        t_xread_model model = ReadXFile(host);
        EXPECT_EQ(model.error, "") << path;
        return model;
    }

    // Every model of the inventory by its path.
    std::vector<std::string> AllModels()
    {
        // The inventory is read again on each call, and only entries of kind "x" are kept.
        std::vector<std::string> paths;
        for (const t_inventory_entry &entry : ReadInventory(MKDATA_INVENTORY))
            if (entry.kind == "x")
                paths.push_back(entry.path);
        return paths;
    }

    // Built and destroyed with the fixture, so whatever it sets up spans each whole test.
    CurrentDirectory inProgramFolder{MKDATA_PROGRAM_FOLDER};
};

bool EndsWith(const std::string &text, const std::string &end)
{
    // The size check comes first so the start position text.size() - end.size() cannot wrap below
    // zero.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const std::string &text, const std::string &start)
{
    // compare clips its length to the text, so a text shorter than start compares unequal instead
    // of failing.
    return text.compare(0, start.size(), start) == 0;
}

// Points spread over every triangle, corners included.
void ForEachSurfacePoint(const t_xread_model &model, const std::function<void(const std::array<float, 3> &)> &visit)
{
    // A barycentric grid with i + j at most 8 gives 1 + 2 + ... + 9 = 45 points per triangle, the
    // three corners among them at (0,0), (8,0) and (0,8).
    const int steps = 8;
    for (const t_xread_mesh &mesh : model.meshes)
        for (const auto &t : mesh.triangles)
            for (int i = 0; i <= steps; ++i)
                for (int j = 0; i + j <= steps; ++j) {
                    // a weights corner t[1], b weights t[2] and the rest goes to t[0]; i = 2, j =
                    // 6 gives 0.25 and 0.75 with nothing for t[0], a point on the edge from t[1]
                    // to t[2].
                    float a = static_cast<float>(i) / steps, b = static_cast<float>(j) / steps;
                    std::array<float, 3> p;
                    for (int k = 0; k < 3; ++k)
                        p[k] = mesh.positions[t[0]][k] * (1 - a - b) + mesh.positions[t[1]][k] * a +
                               mesh.positions[t[2]][k] * b;
                    visit(p);
                }
}

TEST_F(Models, EveryModelIsClosedFacingOutAndWithinItsTriangleBudget)
{
    // Budgets by the model's folder and name; vehicles are checked against their
    // level of detail below.
    const struct {
        const char *prefix;
        const char *suffix;
        size_t budget;
    } budgets[] = {
        {"DATA\\MODELS\\OBJECTS\\HOUSES\\", ".x", 1500}, {"DATA\\MODELS\\OBJECTS\\TREES\\", ".x", 800},
        {"DATA\\MODELS\\MISC\\bird_", ".x", 120},        {"DATA\\MODELS\\MISC\\fish", ".x", 40},
    };
    std::vector<std::string> paths = AllModels();
    // The exact count means any model added to or dropped from the inventory fails here until this
    // number changes.
    ASSERT_EQ(paths.size(), 260u);
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        t_xread_model model = Model(path);
        EXPECT_GT(model.Volume(), 0.0);
        for (const t_xread_mesh &mesh : model.meshes) {
            // Below 65535 vertices, every index fits a 16-bit index.
            EXPECT_LT(mesh.positions.size(), 65535u);
            // Each triangle needs a normal triangle and a material, and each position a texture
            // coordinate.
            EXPECT_EQ(mesh.normalTriangles.size(), mesh.triangles.size());
            EXPECT_EQ(mesh.triangleMaterials.size(), mesh.triangles.size());
            EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
        }
        // Each budget is checked on its own; a path matching no prefix and suffix pair has no
        // budget in this test.
        for (const auto &b : budgets) {
            if (StartsWith(path, b.prefix) && EndsWith(path, b.suffix)) {
                EXPECT_LE(model.TriangleCount(), b.budget);
            }
        }
    }
}

TEST_F(Models, FarMeshesAreLighterThanTheirModels)
{
    for (const std::string &path : AllModels())
        if (EndsWith(path, "_min.x")) {
            SCOPED_TRACE(path);
            // Drops the six characters "_min.x" and adds ".x", so "tree_min.x" pairs with
            // "tree.x".
            std::string near = path.substr(0, path.size() - 6) + ".x";
            EXPECT_LT(Model(path).TriangleCount(), Model(near).TriangleCount());
        }
}

TEST_F(Models, VehiclesFitTheirCatalogueEntries)
{
    CRailwayGraph graph(nullptr);
    ASSERT_EQ(graph.LoadTrainCatalog("DATA\\TRACKINFO\\trains_catalog.txt"), 1);
    // Triangle budgets indexed by level of detail: 800 for model 0, then 200, then 30.
    const size_t budgets[] = {800, 200, 30};
    int vehicles = 0;
    // Catalogue lists 17 and 18 are the ones walked; together they must hold the 48 vehicles
    // counted at the end.
    for (int list : {17, 18}) {
        TGList<CCatalogTrain *> *entries = graph.GetTrainCatalogList(list);
        entries->to_head();
        // The list is walked by count from its head: copy_item reads the current entry, succ
        // advances, and each pass adds one to vehicles.
        for (int n = entries->num(); n > 0; --n, ++vehicles) {
            const CCatalogTrain *entry = entries->copy_item();
            entries->succ();
            // A vehicle spans its length centred on the origin along z; length 200 puts the front
            // at z = 100 and the back at z = -100.
            float half = entry->GetLength() / 2;
            for (int lod = 0; lod < entry->GetModelCount(); ++lod) {
                SCOPED_TRACE(entry->GetModelName(lod));
                t_xread_model model = Model(entry->GetModelName(lod));
                std::array<float, 3> low, high;
                model.Bounds(low, high);
                EXPECT_NEAR(high[2], half, 0.01f) << "the front at +z, half the length ahead";
                EXPECT_NEAR(low[2], -half, 0.01f);
                EXPECT_NEAR(low[1], 0.0f, 0.001f) << "wheel treads on the rails";
                // At most 34 units wide, with the two x bounds summing to near zero.
                EXPECT_LE(high[0] - low[0], 34.0f);
                EXPECT_NEAR(high[0] + low[0], 0.0f, 0.01f) << "centred on the track";
                EXPECT_LE(model.TriangleCount(), budgets[lod]);
                if (lod > 0)
                    continue;
                // Wheels touch the rails at both of the entry's axles.
                for (float axle : {half - entry->GetFrontAxle(), half - entry->GetBackAxle()}) {
                    bool touches = false;
                    for (const t_xread_mesh &mesh : model.meshes)
                        for (const auto &p : mesh.positions)
                            touches = touches || (p[1] < 0.01f && std::fabs(p[2] - axle) < 13);
                    EXPECT_TRUE(touches) << "no wheel at the axle " << axle;
                }
            }
        }
    }
    EXPECT_EQ(vehicles, 48);
}

TEST_F(Models, TheTeleportIsRoundAboutYWithOnePlainWhiteMaterial)
{
    t_xread_model teleport = Model("DATA\\MODELS\\teleport.x");
    std::array<float, 3> low, high;
    teleport.Bounds(low, high);
    // Bounds symmetric in x and z, about 9 across each half, 12 tall and standing on y = 0.
    EXPECT_NEAR(low[0] + high[0], 0, 0.01f);
    EXPECT_NEAR(low[2] + high[2], 0, 0.01f);
    EXPECT_NEAR(high[0], 9, 0.5f);
    EXPECT_NEAR(low[1], 0, 0.001f);
    EXPECT_NEAR(high[1], 12, 0.01f);
    ASSERT_EQ(teleport.meshes.size(), 1u);
    ASSERT_EQ(teleport.meshes[0].materials.size(), 1u);
    const t_xread_material &material = teleport.meshes[0].materials[0];
    EXPECT_EQ(material.texture, "");
    EXPECT_EQ(material.diffuse, (std::array<float, 4>{1, 1, 1, 1}));
    // Distinct coordinate pairs, since a mesh whose texture coordinates all coincide would pass a
    // count of uvs alone.
    std::set<std::pair<float, float>> uvs;
    for (const auto &uv : teleport.meshes[0].uvs)
        uvs.insert({uv[0], uv[1]});
    EXPECT_GT(uvs.size(), 20u) << "the caustics need texture coordinates";
}

TEST_F(Models, ArrowsPointDownWithTheirTipAtTheOrigin)
{
    for (const char *path : {"DATA\\MODELS\\MISC\\arrow.x", "DATA\\MODELS\\MISC\\v_arrow.x"}) {
        SCOPED_TRACE(path);
        t_xread_model arrow = Model(path);
        std::array<float, 3> low, high;
        arrow.Bounds(low, high);
        EXPECT_NEAR(low[1], 0, 0.001f);
        EXPECT_GT(high[1], 30);
        // The tip: a point, or the short edge of a flat arrow, centred on the origin.
        float sum[2] = {0, 0};
        int count = 0;
        for (const t_xread_mesh &mesh : arrow.meshes)
            for (const auto &p : mesh.positions)
                if (p[1] < 1) {
                    EXPECT_LT(std::hypot(p[0], p[2]), 3.5f);
                    sum[0] += p[0];
                    sum[1] += p[2];
                    ++count;
                }
        ASSERT_GT(count, 0);
        EXPECT_NEAR(sum[0] / count, 0, 0.01f);
        EXPECT_NEAR(sum[1] / count, 0, 0.01f);
    }
}

TEST_F(Models, MapMarkersAreFlatAndCarryTheirColoursInTheirVertices)
{
    for (const char *name : {"map_w", "map_l", "map_gate", "map_viewer"}) {
        std::string path = std::string("DATA\\MODELS\\MISC\\") + name + ".x";
        SCOPED_TRACE(path);
        t_xread_model marker = Model(path);
        std::array<float, 3> low, high;
        marker.Bounds(low, high);
        // Flat: under 10 units tall while over 40 units wide along x.
        EXPECT_LT(high[1] - low[1], 10);
        EXPECT_GT(high[0] - low[0], 40);
        // Distinct vertex colours across all meshes; a single colour fails the at-least-two check.
        std::set<std::array<float, 4>> colours;
        for (const t_xread_mesh &mesh : marker.meshes) {
            EXPECT_EQ(mesh.colours.size(), mesh.positions.size());
            colours.insert(mesh.colours.begin(), mesh.colours.end());
        }
        EXPECT_GE(colours.size(), 2u) << "a marker and its rim";
    }
}

TEST_F(Models, EachFishHasOneMaterialNamingTheFishTextureAndStaysInItsBand)
{
    for (int kind = 0; kind < 4; ++kind) {
        std::string path = "DATA\\MODELS\\MISC\\fish" + std::to_string(kind + 1) + ".x";
        SCOPED_TRACE(path);
        t_xread_model fish = Model(path);
        ASSERT_EQ(fish.meshes.size(), 1u);
        ASSERT_EQ(fish.meshes[0].materials.size(), 1u);
        EXPECT_EQ(fish.meshes[0].materials[0].texture, "fish.tga");
        for (const auto &uv : fish.meshes[0].uvs) {
            // Fish kind k maps into the k-th quarter of fish.tga vertically; fish3 (kind 2) must
            // keep v between 0.5 and 0.75.
            EXPECT_GE(uv[1], kind / 4.0f);
            EXPECT_LE(uv[1], (kind + 1) / 4.0f);
        }
        std::array<float, 3> low, high;
        fish.Bounds(low, high);
        EXPECT_GT(high[2] - low[2], high[0] - low[0]) << "long along z";
    }
}

TEST_F(Models, BirdFramesShareTheirVertexOrder)
{
    t_xread_model first = Model("DATA\\MODELS\\MISC\\bird_01.x");
    // Each frame's positions, concatenated across meshes, go into a set, so six entries mean no
    // two frames are equal.
    std::set<std::vector<std::array<float, 3>>> poses;
    for (int frame = 1; frame <= 6; ++frame) {
        char path[64];
        // %02d gives bird_01.x through bird_06.x; frame 1 is compared with itself, which always
        // matches.
        std::snprintf(path, sizeof path, "DATA\\MODELS\\MISC\\bird_%02d.x", frame);
        SCOPED_TRACE(path);
        t_xread_model bird = Model(path);
        ASSERT_EQ(bird.meshes.size(), first.meshes.size());
        EXPECT_EQ(bird.VertexCount(), first.VertexCount());
        std::vector<std::array<float, 3>> all;
        for (size_t m = 0; m < bird.meshes.size(); ++m) {
            EXPECT_EQ(bird.meshes[m].triangles, first.meshes[m].triangles);
            all.insert(all.end(), bird.meshes[m].positions.begin(), bird.meshes[m].positions.end());
        }
        poses.insert(all);
    }
    EXPECT_EQ(poses.size(), 6u) << "each frame a different wing position";
}

TEST_F(Models, SmokeRisesFromTheChimneysOfTheTwoSmokingHouses)
{
    const struct {
        const char *path;
        float x, y, z;
    } chimneys[] = {{"DATA\\MODELS\\OBJECTS\\HOUSES\\960.x", 55, 150, 0},
                    {"DATA\\MODELS\\OBJECTS\\HOUSES\\2520.x", -65, 160, -85}};
    for (const auto &chimney : chimneys) {
        SCOPED_TRACE(chimney.path);
        // If no vertex lies within 10 units of the chimney horizontally, top stays at -1e9 and the
        // check below fails.
        float top = -1e9f;
        for (const t_xread_mesh &mesh : Model(chimney.path).meshes)
            for (const auto &p : mesh.positions)
                if (std::hypot(p[0] - chimney.x, p[2] - chimney.z) < 10)
                    top = std::max(top, p[1]);
        EXPECT_NEAR(top, chimney.y, 0.01f);
    }
}

TEST_F(Models, HousesAndTreesStandOnTheMiddleOfTheirFootprintWithAPlinth)
{
    for (const std::string &path : AllModels()) {
        if (!StartsWith(path, "DATA\\MODELS\\OBJECTS\\"))
            continue;
        SCOPED_TRACE(path);
        t_xread_model model = Model(path);
        std::array<float, 3> low, high;
        model.Bounds(low, high);
        // Each object's lowest point is the plinth bottom at y = -40.
        EXPECT_NEAR(low[1], -40, 0.001f);
        float footLow[2] = {1e9f, 1e9f}, footHigh[2] = {-1e9f, -1e9f};
        // The footprint comes from vertices at the plinth bottom only; k * 2 picks x for k = 0 and
        // z for k = 1.
        for (const t_xread_mesh &mesh : model.meshes)
            for (const auto &p : mesh.positions)
                if (p[1] < -39.99f)
                    for (int k = 0; k < 2; ++k) {
                        footLow[k] = std::min(footLow[k], p[k * 2]);
                        footHigh[k] = std::max(footHigh[k], p[k * 2]);
                    }
        // Round footings are polygons: their middle may stray a little.
        EXPECT_NEAR((footLow[0] + footHigh[0]) / 2, 0, 1.0f);
        EXPECT_NEAR((footLow[1] + footHigh[1]) / 2, 0, 1.0f);
    }
}

TEST_F(Models, PieceModelsTakeThePieceFrame)
{
    // The portal's mouth leaves the track's strip and the vehicles' height clear.
    ForEachSurfacePoint(Model("DATA\\MODELS\\TUNNEL_PORTALS\\tunnel_portal.x"), [](const std::array<float, 3> &p) {
        // Points sampled inside triangles catch a triangle that crosses the clearance box while
        // all its corners lie outside; the ASSERT returns from the lambda only, so sampling goes
        // on.
        ASSERT_FALSE(std::fabs(p[2]) < 43 && p[1] < 50 && p[1] > -10)
            << "portal in the way at " << p[0] << ", " << p[1] << ", " << p[2];
    });
    std::array<float, 3> low, high;
    Model("DATA\\MODELS\\TUNNEL_PORTALS\\tunnel_portal.x").Bounds(low, high);
    EXPECT_GT(high[0], 50) << "the tunnel runs into +x";
    // Signals: the mast at the origin, the arm reaching towards -z; stop and go differ
    // in the arm alone.
    for (const char *path : {"DATA\\MODELS\\SEMAPHORES\\s_go.x", "DATA\\MODELS\\SEMAPHORES\\s_stop.x"}) {
        SCOPED_TRACE(path);
        t_xread_model signal = Model(path);
        signal.Bounds(low, high);
        // The arm reaches past z = -15, while nothing extends beyond z = 6.
        EXPECT_LT(low[2], -15);
        EXPECT_LT(high[2], 6);
        ASSERT_EQ(signal.meshes.size(), 2u);
        // The mast's foot is taken from mesh 0's vertices below y = 0; its x and z bounds must
        // each sum to near zero.
        float footLow[2] = {1e9f, 1e9f}, footHigh[2] = {-1e9f, -1e9f};
        for (const auto &p : signal.meshes[0].positions)
            if (p[1] < 0)
                for (int k = 0; k < 2; ++k) {
                    footLow[k] = std::min(footLow[k], p[k * 2]);
                    footHigh[k] = std::max(footHigh[k], p[k * 2]);
                }
        EXPECT_NEAR(footLow[0] + footHigh[0], 0, 0.01f) << "the mast stands at the origin";
        EXPECT_NEAR(footLow[1] + footHigh[1], 0, 0.01f);
    }
    // Mesh 0 must match position for position between the two signals while mesh 1 differs, so
    // only the second mesh tells stop from go.
    EXPECT_EQ(Model("DATA\\MODELS\\SEMAPHORES\\s_go.x").meshes[0].positions,
              Model("DATA\\MODELS\\SEMAPHORES\\s_stop.x").meshes[0].positions);
    EXPECT_NE(Model("DATA\\MODELS\\SEMAPHORES\\s_go.x").meshes[1].positions,
              Model("DATA\\MODELS\\SEMAPHORES\\s_stop.x").meshes[1].positions);
}

}  // namespace
