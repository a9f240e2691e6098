// The frame and the map drawn on the offscreen context at 1024 x 768 as the
// application draws them, read back pixel by pixel.

#include "SCENE/scene_render_fixture.h"

#include "DEVICE/mesh_server.h"
#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "platform/d3d8/d3d8_device.h"

#include <cmath>
#include <cstdlib>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The skin's one colour, and the colour the frame is cleared to.
constexpr int kSkin[3] = {200, 120, 40};
constexpr int kClear[3] = {255, 0, 255};

struct t_rgb {
    int r, g, b;
    int Distance(const t_rgb &o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// A box 200 units on a side around its origin in one material, each face with its own
// normal.
std::string Box(const std::array<float, 4> &colour)
{
    std::vector<fixtures::t_xyz> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? 100.0f : -100.0f, i & 2 ? 100.0f : -100.0f, i & 4 ? 100.0f : -100.0f});
    std::vector<fixtures::t_corners> quads = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2},
                                              {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
    std::vector<fixtures::t_xyz> normals = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    std::vector<fixtures::t_corners> normalFaces;
    for (int i = 0; i < 6; ++i)
        normalFaces.push_back({i, i, i, i});
    return fixtures::XFile(fixtures::XMesh("Box", corners, quads,
                                           fixtures::XNormals(normals, normalFaces) +
                                               fixtures::XMaterialList({0, 0, 0, 0, 0, 0},
                                                                       {fixtures::XMaterial(colour)})));
}

std::string Translation(float x, float y, float z)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "1.00000 0.00000 0.00000 %.5f\n0.00000 1.00000 0.00000 %.5f\n0.00000 0.00000 1.00000 %.5f\n"
                  "0.00000 0.00000 0.00000 1.00000\n",
                  x, y, z);
    return text;
}

// Ten straight pieces along x at height 2, the sixth carrying the finish gate, and a
// train of two vehicles on the fourth.
std::string StraightRailway()
{
    std::string text = "1 // num trains\n";
    for (int i = 0; i < 10; ++i) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "TRACK { \"6101\",%d,%d,0,1,0.000000,%.6f,2.000000,0.000000,1.000000,0.000000,0.000000,"
                      "0.000000,0.000000,-1.000000 }\n",
                      i + 1, i == 5 ? 0 : -1, -435.0f + 87.0f * i);
        text += line;
    }
    return text + "TRAIN { 4, 40.000000, 1, 2,1,\"53_1\",1,\"12\"}\n";
}

// Flat ground of one colour, 129 vertices a side 40 apart, and its skins.
void WriteFlatTerrain(const TempFolder &folder)
{
    CGridBlock block(g_RendDevice);
    ASSERT_EQ(block.CreateFlat(40.0f, 129, 0, 0.0f), 1);
    int bpp, pitch, width, height;
    uint8_t *skin = block.LockSkin(&bpp, &pitch, &width, &height);
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(bpp, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t *pixel = skin + y * pitch + x * 4;
            pixel[0] = kSkin[2];
            pixel[1] = kSkin[1];
            pixel[2] = kSkin[0];
            pixel[3] = 255;
        }
    block.UnlockSkin(0, 0, width - 1, height - 1);
    ASSERT_EQ(block.Save(folder.PathOf("scene/scene_terrain.trn").c_str(),
                         folder.PathOf("scene/scene_skin.dds").c_str(), folder.PathOf("scene/scene_skin2.dds").c_str()),
              1);
}

}  // namespace

// The test scene in a program folder of its own that sees the sample data: the flat
// ground, the straight railway with its train and gate, and two white boxes at
// (2000, 5, 2000) and (-2000, 5, -2000).
class SceneRenderPixelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory_symlink(std::filesystem::path(SCENE_PROGRAM_FOLDER) / "DATA",
                                                  std::filesystem::path(m_program.Path()) / "DATA");
        m_program.Write("BOXES/white_box.x", Box({1, 1, 1, 1}));
        m_program.Write("BOXES/tinted_box.x", Box({0.5f, 1, 0.25f, 1}));
        m_here = std::make_unique<CurrentDirectory>(m_program.Path());
        device = std::make_unique<CRenderRecorder>();
        ASSERT_EQ(device->Init(kWidth, kHeight, 4, 0x88E, nullptr), 1);
        g_RendDevice = device.get();
        // Birds and fish would wander through the pixels looked at.
        application.SetRenderSwitch(IAppServices::kSwitchFlocks, 0);
        m_program.Write("scene/info.txt", "\"\"\n\"Pixels\"\n\"\"\n");
        m_program.Write("scene/scene_items.dat", kFixtureItems);
        const char box[] = "BOXES\\white_box.x";
        m_program.Write("scene/scene_rgraph.dat", StraightRailway());
        WriteFlatTerrain(m_program);
        LoadScene({ModelRecord(box, Translation(2000, 5, 2000), 0, kUnscaled),
                   ModelRecord(box, Translation(-2000, 5, -2000), 0, kUnscaled)});
    }
    void TearDown() override
    {
        scene.reset();
        g_RendDevice = nullptr;
        device.reset();
        m_here.reset();
    }

    static constexpr const char *kUnscaled = "1.00000 1.00000 1.00000";

    // The scene again with these model records.
    void LoadScene(const std::vector<std::string> &models)
    {
        std::string text = std::string(kSceneHead) + std::to_string(models.size()) + " //num models\n";
        for (const std::string &model : models)
            text += model;
        m_program.Write("scene/scene_scene.dat", text + kSkyLine);
        scene = std::make_unique<CScene>();
        ASSERT_EQ(scene->Load(m_program.PathOf("scene/scene_scene.dat").c_str()), 1);
    }

    // A frame as the application draws it: cleared, the scene, the map when asked.
    void Frame(const float eye[3], const float target[3], float time, bool map = false)
    {
        camera.LookAt(eye, target, 0.0f);
        device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, kClear[0], kClear[1], kClear[2]);
        float view[16];
        camera.GetViewMatrix(view);
        device->SetTransform(TRANSFORM_VIEW, view);
        device->SetPerspective(90.0f, 75.0f, 60.0f, 17000.0f);
        device->BeginScene();
        scene->Render(device.get(), 17000.0f, 4.0f, &camera, time, 1.0f / 60.0f, 0);
        if (map)
            scene->RenderMapView(device.get(), &camera, eye, 13.0f, 17000.0f, 4.0f, time, 1.0f / 60.0f);
        device->EndScene();
        ASSERT_EQ(device->Present(), 1);
    }

    // Where the world point lands in the last frame's camera, in pixels.
    void Project(const float point[3], int *x, int *y)
    {
        float view[16];
        camera.GetViewMatrix(view);
        device->SetTransform(TRANSFORM_VIEW, view);
        device->SetPerspective(90.0f, 75.0f, 60.0f, 17000.0f);
        float out[4];
        ASSERT_EQ(device->ProjectPoints(point, sizeof(float) * 3, out, sizeof out, 1), 1);
        *x = static_cast<int>(out[0]);
        *y = static_cast<int>(out[1]);
        ASSERT_TRUE(*x >= 0 && *x < kWidth && *y >= 0 && *y < kHeight) << point[0] << " " << point[2];
    }

    t_rgb Pixel(int x, int y)
    {
        void *bits = nullptr;
        int pitch = 0;
        EXPECT_EQ(device->LockBuffer(BUFFERBITS_COLOR, &bits, &pitch), 1);
        const uint8_t *pixel = static_cast<const uint8_t *>(bits) + y * pitch + x * 4;
        t_rgb colour = {pixel[2], pixel[1], pixel[0]};
        device->UnlockBuffer(BUFFERBITS_COLOR);
        return colour;
    }
    t_rgb PixelAt(const float point[3])
    {
        int x, y;
        Project(point, &x, &y);
        return Pixel(x, y);
    }
    // The mean colour of the 9 x 9 pixels around where the point lands.
    std::array<double, 3> MeanAround(const float point[3])
    {
        int x, y;
        Project(point, &x, &y);
        std::array<double, 3> sum = {};
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const t_rgb colour = Pixel(x + dx, y + dy);
                sum[0] += colour.r / 81.0;
                sum[1] += colour.g / 81.0;
                sum[2] += colour.b / 81.0;
            }
        return sum;
    }

    // The centres of the train's vehicles in the world.
    std::vector<std::array<float, 3>> VehicleCentres()
    {
        std::vector<std::array<float, 3>> centres;
        TGList<CTrain *> *trains = scene->GetRailwayGraph()->GetTrains();
        for (auto *train = FirstNode(trains); train; train = train->next)
            for (auto *vehicle = FirstNode(train->item->GetVehicles()); vehicle; vehicle = vehicle->next) {
                float boxMin[3], boxMax[3], local[3], world[3];
                vehicle->item->GetMeshBounds(boxMin, boxMax);
                for (int k = 0; k < 3; ++k)
                    local[k] = (boxMin[k] + boxMax[k]) / 2;
                TransformPoint(vehicle->item->GetWorldMatrix(), local, world);
                centres.push_back({world[0], world[1], world[2]});
            }
        return centres;
    }

    // Every texel of the terrain's skin (0 or 1) gets the light term (its alpha).
    void SetSkinLight(int skin, int alpha)
    {
        int bpp, pitch, width, height;
        uint8_t *pixels = scene->GetTerrain()->LockSkin(skin, &bpp, &pitch, &width, &height);
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(bpp, 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[y * pitch + x * 4 + 3] = static_cast<uint8_t>(alpha);
        scene->GetTerrain()->UnlockSkin(skin, 0, 0, width - 1, height - 1);
    }

    CRenderApplication application;
    std::unique_ptr<CRenderRecorder> device;
    std::unique_ptr<CScene> scene;
    CCamera camera;

private:
    TempFolder m_program;
    std::unique_ptr<CurrentDirectory> m_here;
};

TEST_F(SceneRenderPixelsTest, GroundTrackVehiclesAndSkyEachShowWhereTheyAre)
{
    const float eye[3] = {-300.0f, 300.0f, -700.0f};
    const float target[3] = {0.0f, 0.0f, 0.0f};
    const float ground[3] = {150.0f, 0.0f, -250.0f};
    const float track[3] = {150.0f, 2.0f, 0.0f};
    Frame(eye, target, 1.0f);
    const t_rgb bare = PixelAt(ground);
    // The skin's colour, shaded by the detail texture: red over green over blue.
    EXPECT_GT(bare.r, bare.g + 20);
    EXPECT_GT(bare.g, bare.b + 20);
    EXPECT_GT(PixelAt(track).Distance(bare), 40);
    const t_rgb sky = Pixel(kWidth / 2, 4);
    EXPECT_GT(sky.Distance({kClear[0], kClear[1], kClear[2]}), 40) << "the sky box above the horizon";

    const std::vector<std::array<float, 3>> centres = VehicleCentres();
    ASSERT_EQ(centres.size(), 2u);
    std::vector<t_rgb> withTrains;
    for (const auto &centre : centres)
        withTrains.push_back(PixelAt(centre.data()));
    application.SetRenderSwitch(IAppServices::kSwitchTrains, 0);
    Frame(eye, target, 1.0f);
    for (size_t i = 0; i < centres.size(); ++i)
        EXPECT_GT(PixelAt(centres[i].data()).Distance(withTrains[i]), 20) << "vehicle " << i;

    // Without the terrain the sky shows where the ground was.
    application.SetRenderSwitch(IAppServices::kSwitchTerrain, 0);
    Frame(eye, target, 1.0f);
    const t_rgb under = PixelAt(ground);
    EXPECT_GT(under.Distance({kClear[0], kClear[1], kClear[2]}), 40);
    EXPECT_GT(under.Distance(bare), 40);
}

TEST_F(SceneRenderPixelsTest, TheSunLightsModelsOnEitherSideOfTheOriginAlike)
{
    // Light colours: diffuse (0.75, 0.75, 0.6), ambient (0.35, 0.35, 0.35), shining
    // along (1, -1, 1). A face turned up, towards -x or towards -z meets it at
    // cos = 1 / sqrt(3): 0.35 + 0.75 x 0.577 = 0.783 (200) and 0.35 + 0.6 x 0.577 =
    // 0.696 (177); a face turned towards +x or +z gets ambient alone, 0.35 (89).
    const t_rgb sunny = {200, 200, 177};
    const t_rgb ambient = {89, 89, 89};
    struct t_box {
        float centre[3];
        bool faceToTheSun;  // the face seen across x from the origin
    } boxes[] = {{{2000.0f, 5.0f, 2000.0f}, true}, {{-2000.0f, 5.0f, -2000.0f}, false}};
    const float eye[3] = {0.0f, 400.0f, 0.0f};
    for (const t_box &box : boxes) {
        Frame(eye, box.centre, 1.0f);
        // The middle of the face turned to the origin across x, and of the top.
        const float sign = box.centre[0] > 0 ? -1.0f : 1.0f;
        const float face[3] = {box.centre[0] + sign * 100.0f, box.centre[1], box.centre[2] + sign * 50.0f};
        const float top[3] = {box.centre[0], box.centre[1] + 100.0f, box.centre[2]};
        EXPECT_LE(PixelAt(top).Distance(sunny), 12) << box.centre[0];
        EXPECT_LE(PixelAt(face).Distance(box.faceToTheSun ? sunny : ambient), 12) << box.centre[0];
    }
}

TEST_F(SceneRenderPixelsTest, AModelShowsItsMaterialsColourAndTheMaterialIsPutBack)
{
    // The box's material (0.5, 1, 0.25) under the sun's 0.783 (200) and 0.696 (177)
    // on its top: (100, 200, 44).
    LoadScene({ModelRecord("BOXES\\tinted_box.x", Translation(2000, 5, 2000), 0, kUnscaled)});
    const t_rend_color before[4] = {{0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    device->SetMaterial(&before[0], &before[1], &before[2], &before[3]);
    const float eye[3] = {0.0f, 400.0f, 0.0f};
    const float centre[3] = {2000.0f, 5.0f, 2000.0f};
    Frame(eye, centre, 1.0f);
    const float top[3] = {2000.0f, 105.0f, 2000.0f};
    EXPECT_LE(PixelAt(top).Distance({100, 200, 44}), 12);
    t_rend_color after[4];
    device->GetMaterial(&after[0], &after[1], &after[2], &after[3]);
    EXPECT_FLOAT_EQ(after[0].g, 0.2f);
    EXPECT_FLOAT_EQ(after[1].b, 0.6f);
}

// Two meshes in one place meet at one depth everywhere, where the one drawn first or
// last shows. Which mesh is loaded first (and so, most often, which sits lower in
// memory) must not decide it: the same view gives the same picture in every run.
TEST_F(SceneRenderPixelsTest, TwoMeshesAtOneDepthShowTheSameWhicheverWasLoadedFirst)
{
    const std::string white = ModelRecord("BOXES\\white_box.x", Translation(2000, 5, 2000), 0, kUnscaled);
    const std::string tinted = ModelRecord("BOXES\\tinted_box.x", Translation(2000, 5, 2000), 0, kUnscaled);
    const float eye[3] = {0.0f, 400.0f, 0.0f};
    const float top[3] = {2000.0f, 105.0f, 2000.0f};
    LoadScene({white, tinted});
    Frame(eye, top, 1.0f);
    const t_rgb whiteFirst = PixelAt(top);
    LoadScene({tinted, white});
    Frame(eye, top, 1.0f);
    const t_rgb tintedFirst = PixelAt(top);
    EXPECT_EQ(whiteFirst.Distance(tintedFirst), 0) << whiteFirst.r << " " << whiteFirst.g << " " << whiteFirst.b
                                                    << " against " << tintedFirst.r << " " << tintedFirst.g << " "
                                                    << tintedFirst.b;
}

TEST_F(SceneRenderPixelsTest, SampleTreesAndHousesKeepTheirColourFromNearToFarAndAreLitInEveryHalfOfTheLevel)
{
    // Models of the sample data at (-1200, 0, -1200), where x - y + z < 0, each seen
    // from its sunny side within detail level 3's far-mesh distance (1000) and beyond
    // it, over ground whose skins give full light. (At level 3 culling measures each
    // model's own distance.)
    struct t_case {
        const char *model;
        float point[3];      // looked at: on the crown, on the sunny wall
        int strong;          // the colour's strongest channel ...
        double margin[3];    // ... above each other channel by this much
        double shares;       // how far near and far may differ in each channel's share
    };
    const t_case cases[] = {
        {"DATA\\MODELS\\OBJECTS\\TREES\\strom1.x", {-1200.0f, 106.0f, -1200.0f}, 1, {20, 0, 40}, 0.04},  // green oak
        // The barn's weatherboards, barn red, on its wall turned to -x. Its blue is
        // faint, so the sun's yellowish light (blue 0.6 of the others) and the far
        // atlas's coarser levels move the blue share the most (seen: 0.145 near, 0.199
        // far); the untinted atlas far away would give about 0.3.
        {"DATA\\MODELS\\OBJECTS\\HOUSES\\198.x", {-1242.5f, 40.0f, -1200.0f}, 0, {0, 40, 40}, 0.07},
    };
    application.SetDetailDistances(3);
    const float nearEye[3] = {-1600.0f, 300.0f, -1600.0f};
    const float farEye[3] = {-2500.0f, 500.0f, -2500.0f};
    auto farMeshes = [this] {
        int count = 0;
        for (int i = 0; i < scene->GetDrawQueueCount(); ++i)
            count += scene->GetDrawQueue()[i].lod == 1 ? 1 : 0;
        return count;
    };
    for (const t_case &c : cases) {
        SCOPED_TRACE(c.model);
        LoadScene({ModelRecord(c.model, Translation(-1200, 0, -1200), 0, kUnscaled)});
        SetSkinLight(0, 255);
        SetSkinLight(1, 255);
        Frame(nearEye, c.point, 1.0f);
        ASSERT_EQ(farMeshes(), 0);
        const std::array<double, 3> near = MeanAround(c.point);
        Frame(farEye, c.point, 1.0f);
        ASSERT_EQ(farMeshes(), 1);
        const std::array<double, 3> far = MeanAround(c.point);

        // The colour apart from its brightness: each channel's share of the sum.
        const double nearSum = near[0] + near[1] + near[2], farSum = far[0] + far[1] + far[2];
        ASSERT_GT(farSum, 60.0) << "the far mesh is drawn";
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(near[k] / nearSum, far[k] / farSum, c.shares) << "channel " << k << ": near " << near[k] << ", far " << far[k];
        for (int k = 0; k < 3; ++k) {
            if (k != c.strong) {
                EXPECT_GT(near[c.strong], near[k] + c.margin[k]) << "its colour, channel " << k;
            }
        }
        // The far mesh shows the texture as it is under full light; the ambient light
        // alone would give 0.35 of that.
        EXPECT_GT(nearSum, 0.7 * farSum) << "lit by the sun, not by the ambient light alone";
    }
}

TEST_F(SceneRenderPixelsTest, TheMapShowsGroundVehiclesBlinkingGatesAndForwardUp)
{
    const float eye[3] = {-1500.0f, 400.0f, 0.0f};
    const float target[3] = {0.0f, 0.0f, 0.0f};
    // Off the track, the map's translucent green over the frame.
    const int offX = kWidth / 2 + 200, offY = kHeight / 2 + 150;
    Frame(eye, target, 0.05f);
    const t_rgb scenePixel = Pixel(offX, offY);
    device->renderedMeshes.clear();
    Frame(eye, target, 0.05f, true);
    const float alpha = 0xA0 / 255.0f;
    const t_rgb expected = {static_cast<int>(scenePixel.r * (1 - alpha)),
                            static_cast<int>(0x32 * alpha + scenePixel.g * (1 - alpha)),
                            static_cast<int>(0x0A * alpha + scenePixel.b * (1 - alpha))};
    EXPECT_LE(Pixel(offX, offY).Distance(expected), 9);

    auto drawn = [this](const std::string &name) {
        int count = 0;
        for (t_mesh_ref *mesh : device->renderedMeshes)
            count += mesh->id.find(name) != std::string::npos ? 1 : 0;
        return count;
    };
    EXPECT_EQ(drawn("map_l.x"), 2) << "one marker for each vehicle";
    EXPECT_EQ(drawn("map_viewer.x"), 1);
    // sin(14 x 0.05) > 0 and sin(14 x 0.3) < 0.
    EXPECT_EQ(drawn("map_gate.x"), 1);
    device->renderedMeshes.clear();
    Frame(eye, target, 0.3f, true);
    EXPECT_EQ(drawn("map_gate.x"), 0);

    // The railway lies 1,300 ahead of the camera along its heading, 100 pixels above
    // the map's centre, whichever way along x the camera looks; behind it is ground.
    for (float side : {-1.0f, 1.0f}) {
        const float from[3] = {side * -1300.0f, 400.0f, 0.0f};
        const float ahead[3] = {0.0f, 0.0f, 0.0f};
        Frame(from, ahead, 0.3f, true);
        const t_rgb ground = Pixel(kWidth / 2 + 200, kHeight / 2 + 100);
        EXPECT_GT(Pixel(kWidth / 2, kHeight / 2 - 100).Distance(ground), 40) << "camera along " << side << " x";
        EXPECT_LE(Pixel(kWidth / 2, kHeight / 2 + 100).Distance(ground), 12) << "camera along " << side << " x";
    }
}

TEST_F(SceneRenderPixelsTest, TheTerrainsLightDarkensTrackAndVehiclesNearByTheGroundFarByTheSky)
{
    // A quarter of the light: what lies under it shows at a quarter of its colour.
    constexpr int kShaded = 64;
    const std::vector<std::array<float, 3>> centres = VehicleCentres();
    ASSERT_EQ(centres.size(), 2u);
    const float *vehicle = centres[0].data();
    const float track[3] = {150.0f, 2.0f, 0.0f};
    const float ground[3] = {150.0f, 0.0f, -250.0f};
    const float farEye[3] = {-300.0f, 300.0f, -700.0f}, origin[3] = {0.0f, 0.0f, 0.0f};
    const float nearEye[3] = {vehicle[0], vehicle[1] + 60.0f, vehicle[2] - 110.0f};
    struct t_case {
        const float *eye, *target;
        int skin;  // whose light the points take
        std::vector<const float *> points;
    } cases[] = {
        {farEye, origin, 1, {track, centres[0].data(), centres[1].data()}},
        {nearEye, vehicle, 0, {vehicle}},
    };
    auto sum = [](const t_rgb &c) { return c.r + c.g + c.b; };
    for (const t_case &c : cases) {
        Frame(c.eye, c.target, 1.0f);
        std::vector<t_rgb> lit;
        for (const float *point : c.points)
            lit.push_back(PixelAt(point));
        const t_rgb bare = c.eye == farEye ? PixelAt(ground) : t_rgb{};

        SetSkinLight(c.skin, kShaded);
        Frame(c.eye, c.target, 1.0f);
        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_LT(sum(PixelAt(c.points[i])), sum(lit[i]) * 6 / 10) << "skin " << c.skin << " point " << i;
        if (c.eye == farEye) {
            EXPECT_LE(PixelAt(ground).Distance(bare), 12) << "the ground keeps its colour";
        }
        SetSkinLight(c.skin, 255);

        // The other skin's light does not reach them.
        SetSkinLight(1 - c.skin, kShaded);
        Frame(c.eye, c.target, 1.0f);
        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_LE(PixelAt(c.points[i]).Distance(lit[i]), 12) << "skin " << 1 - c.skin << " point " << i;
        SetSkinLight(1 - c.skin, 255);
    }
}

// Boxes of one mesh are drawn together: more of them in view add no draw. Nothing of
// that outlives the frame: a box moved shows at once where it now is, a box removed
// not at all.
TEST_F(SceneRenderPixelsTest, MoreBoxesOfOneMeshAddNoDrawAndAMovedOrRemovedBoxShowsAtOnce)
{
    const float eye[3] = {0.0f, 600.0f, -1500.0f};
    const float target[3] = {0.0f, 0.0f, 0.0f};
    const float left[3] = {-400.0f, 100.0f, 0.0f}, right[3] = {400.0f, 100.0f, 0.0f};
    const float middle[3] = {0.0f, 100.0f, -400.0f}, farther[3] = {0.0f, 100.0f, 500.0f};
    Frame(eye, target, 0.05f);
    const t_rgb ground[4] = {PixelAt(left), PixelAt(right), PixelAt(middle), PixelAt(farther)};
    auto place = [this](CSceneModel *box, const float at[3]) {
        const float matrix[4][4] = {{1, 0, 0, at[0]}, {0, 1, 0, at[1]}, {0, 0, 1, at[2]}, {0, 0, 0, 1}};
        box->SetMatrix(matrix, 1);
    };
    auto add = [&](const float at[3]) {
        CSceneModel *box = scene->AddModel("BOXES\\white_box.x", 1, 1, 1);
        EXPECT_NE(box, nullptr);
        if (box)
            place(box, at);
        return box;
    };
    // What GL is given for the models' pass of the last frame's view.
    auto modelDraws = [this] {
        float planes[6][4];
        camera.GetFrustumPlanes(0.0f, 17000.0f, planes);
        const uint64_t before = device->GetD3DDevice()->GetDrawCount();
        scene->RenderModels(device.get(), planes, 6, &camera, 0.05f, 1.0f / 60.0f, 0, 0);
        return device->GetD3DDevice()->GetDrawCount() - before;
    };

    CSceneModel *first = add(left);
    Frame(eye, target, 0.05f);
    EXPECT_GT(PixelAt(left).Distance(ground[0]), 40) << "the box shows";
    const uint64_t withOne = modelDraws();
    CSceneModel *second = add(right);
    CSceneModel *third = add(middle);
    ASSERT_TRUE(first && second && third);
    Frame(eye, target, 0.05f);
    EXPECT_GT(PixelAt(right).Distance(ground[1]), 40);
    EXPECT_GT(PixelAt(middle).Distance(ground[2]), 40);
    EXPECT_EQ(modelDraws(), withOne) << "three boxes in the draws of one";

    place(third, farther);
    Frame(eye, target, 0.05f);
    EXPECT_LE(PixelAt(middle).Distance(ground[2]), 6) << "gone from where it was";
    EXPECT_GT(PixelAt(farther).Distance(ground[3]), 40) << "shown where it went";
    scene->RemoveModel(second, 1);
    Frame(eye, target, 0.05f);
    EXPECT_LE(PixelAt(right).Distance(ground[1]), 6);
    EXPECT_GT(PixelAt(left).Distance(ground[0]), 40);
}
