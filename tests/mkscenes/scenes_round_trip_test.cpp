// The scene files are the system's own output: a scene loaded and saved again with its
// own start camera gives the same bytes, and skins that decode to the same picture
// within what DXT5 compression changes (a decoded skin need not encode to the same
// blocks).

#include "mkscenes/sample_scenes.h"

#include "SCENE/scene_fixture.h"

#include "COMMON/camera.h"
#include "platform/win/files.h"
#include "texcompress/dxt.h"

#include <cstring>

namespace {

// A DDS file: the magic word and the 124-byte header, then level 0.
constexpr size_t kDdsHeaderBytes = 128;
constexpr size_t kDdsHeightOffset = 12, kDdsWidthOffset = 16;
// How far a decoded channel may move when a decoded skin is compressed again.
constexpr int kLargestChannelChange = 24;
constexpr double kLargestMeanChange = 1.5;

std::string HostPath(const std::string &systemPath)
{
    std::string host;
    EXPECT_TRUE(platform::ResolvePath(systemPath.c_str(), host)) << systemPath;
    return host;
}

uint32_t Word(const std::string &bytes, size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The skin's level 0 as blue, green, red, alpha bytes; its side in *side.
std::vector<uint8_t> DecodeSkin(const std::string &dds, int *side)
{
    if (dds.size() < kDdsHeaderBytes)
        return {};
    int width = static_cast<int>(Word(dds, kDdsWidthOffset)), height = static_cast<int>(Word(dds, kDdsHeightOffset));
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (!DxtDecode(kDxtFormatDxt5, reinterpret_cast<const uint8_t *>(dds.data()) + kDdsHeaderBytes,
                   dds.size() - kDdsHeaderBytes, width, height, pixels.data(), static_cast<size_t>(width) * 4))
        return {};
    *side = width;
    return pixels;
}

// The first line where the two texts part, for the failure message.
std::string FirstDifference(const std::string &a, const std::string &b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return "built:  " + a.substr(start, a.find('\n', at) - start) + "\nsaved:  " +
           b.substr(start, b.find('\n', at) - start);
}

class SampleSceneRoundTripTest : public SceneTest, public ::testing::WithParamInterface<t_scene_census> {};

}  // namespace

TEST_P(SampleSceneRoundTripTest, SavingTheLoadedSceneGivesItsFilesBack)
{
    const t_scene_census &scene = GetParam();
    CScene loaded;
    ASSERT_EQ(loaded.Load(SceneFile(scene, "scene_scene.dat").c_str()), 1);
    float origin[3], direction[3];
    loaded.GetCamera(origin, direction);
    const float ahead[3] = {origin[0] + direction[0], origin[1] + direction[1], origin[2] + direction[2]};
    CCamera camera;
    camera.LookAt(origin, ahead, 0.0f);
    TempFolder saved;
    ASSERT_EQ(loaded.Save(&camera, SceneFileOf(saved).c_str()), 1);

    for (const char *name : {"scene_rgraph.dat", "scene_items.dat", "scene_scene.dat", "scene_terrain.trn"}) {
        const std::string built = ReadFile(HostPath(SceneFile(scene, name))), again = ReadFile(saved.PathOf(name));
        EXPECT_TRUE(built == again) << name << "\n" << FirstDifference(built, again);
    }
    for (const char *name : {"scene_skin.dds", "scene_skin2.dds"}) {
        int sideA = 0, sideB = 0;
        std::vector<uint8_t> a = DecodeSkin(ReadFile(HostPath(SceneFile(scene, name))), &sideA);
        std::vector<uint8_t> b = DecodeSkin(ReadFile(saved.PathOf(name)), &sideB);
        ASSERT_FALSE(a.empty()) << name;
        ASSERT_EQ(sideA, sideB) << name;
        ASSERT_EQ(a.size(), b.size()) << name;
        int largest = 0;
        double total = 0.0;
        for (size_t i = 0; i < a.size(); ++i) {
            int change = std::abs(a[i] - b[i]);
            largest = std::max(largest, change);
            total += change;
        }
        EXPECT_LE(largest, kLargestChannelChange) << name;
        EXPECT_LE(total / a.size(), kLargestMeanChange) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SampleSceneRoundTripTest, ::testing::ValuesIn(SampleScenes()), SceneTestName);
