// The tree the data step made in the build folder, against inventory.txt. Textures,
// models and sounds load through the game's own readers; the stored form of sounds
// and music is checked with small readers of our own.

#include "mkdata/formats.h"
#include "mkdata/inventory.h"
#include "mkdata/music_reader.h"
#include "mkdata/wav_reader.h"

#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "platform/a3d/wave_file.h"
#include "platform/d3dx/mesh_x_read.h"
#include "platform/win/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Check = std::function<void(const t_inventory_entry &, const std::string &hostPath)>;

void ExpectCatalogReads(const t_inventory_entry &entry, int (CRailwayGraph::*load)(const char *))
{
    CRailwayGraph graph(nullptr);
    EXPECT_EQ((graph.*load)(entry.path.c_str()), 1) << entry.path;
}

int Parameter(const t_inventory_entry &entry, size_t index)
{
    EXPECT_LT(index, entry.parameters.size()) << "missing parameter";
    return index < entry.parameters.size() ? std::stoi(entry.parameters[index]) : -1;
}

void ExpectTga(const t_inventory_entry &entry, const std::string &host)
{
    t_tga tga = ReadTga(host);
    EXPECT_EQ(tga.error, "");
    EXPECT_EQ(tga.width, Parameter(entry, 0));
    EXPECT_EQ(tga.height, Parameter(entry, 1));
    EXPECT_EQ(tga.bits, Parameter(entry, 2));
}

void ExpectDxt5(const t_inventory_entry &entry, const std::string &host)
{
    t_texture_file dds = LoadTextureFile(host);
    ASSERT_EQ(dds.error, "");
    EXPECT_EQ(dds.fileFormat, platform::D3DXIFF_DDS);
    EXPECT_EQ(dds.width, Parameter(entry, 0));
    EXPECT_EQ(dds.height, Parameter(entry, 1));
    EXPECT_EQ(dds.picture.format, platform::D3DFMT_DXT5);
    EXPECT_EQ(dds.picture.faces, 1);
    EXPECT_EQ(dds.picture.levels, 1);
    // Nothing after the one level.
    EXPECT_EQ(dds.fileSize, 128u + platform::LevelBytes(dds.picture.format, dds.width, dds.height));
}

// Six face names, each a sky texture that resolves; the rest of the file is ignored.
void ExpectSkyList(const t_inventory_entry &, const std::string &host)
{
    std::istringstream words(FileBytes(host));
    for (int face = 0; face < 6; ++face) {
        std::string name, texture;
        ASSERT_TRUE(words >> name) << "face " << face;
        EXPECT_TRUE(platform::ResolvePath(("DATA\\TEXTURES\\SKYBOX\\" + name).c_str(), texture)) << name;
    }
}

// An X model as the mesh loader reads it, every material's texture found in the
// model's folder, where the mesh server looks for it.
void ExpectXFile(const t_inventory_entry &entry, const std::string &host)
{
    std::string bytes = FileBytes(host);
    platform::t_x_mesh_data mesh;
    std::string reason;
    ASSERT_TRUE(platform::ReadXMesh(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), mesh, reason))
        << reason;
    EXPECT_FALSE(mesh.indices.empty());
    std::string folder = entry.path.substr(0, entry.path.rfind('\\') + 1);
    for (const platform::D3DXMATERIAL &material : mesh.materials) {
        std::string texture;
        if (!material.TextureFilename.empty()) {
            EXPECT_TRUE(platform::ResolvePath((folder + material.TextureFilename).c_str(), texture))
                << material.TextureFilename;
        }
    }
}

// A wave file stored as PCM, 16-bit mono at 22,050 Hz, which the sound layer loads
// with every sample.
void ExpectWav(const t_inventory_entry &, const std::string &host)
{
    t_wav wav = ReadWav(host);
    EXPECT_EQ(wav.error, "");
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.rate, 22050);
    EXPECT_FALSE(wav.samples.empty());

    platform::t_wave loaded;
    ASSERT_EQ(platform::LoadWave(host.c_str(), &loaded), platform::A3D_OK);
    EXPECT_EQ(loaded.rate, 22050);
    EXPECT_EQ(loaded.samples.size(), wav.samples.size());
}

// A music track as FFmpeg's demuxer finds it: wmav2 in ASF, 44.1 kHz stereo at
// 128 kbit/s, 75 to 90 seconds long.
void ExpectWma(const t_inventory_entry &, const std::string &host)
{
    t_music_file music = ReadMusic(host);
    EXPECT_EQ(music.error, "");
    EXPECT_EQ(music.container, "asf");
    EXPECT_EQ(music.codec, "wmav2");
    EXPECT_EQ(music.rate, 44100);
    EXPECT_EQ(music.channels, 2);
    EXPECT_EQ(music.bitRate, 128000);
    EXPECT_GE(music.seconds, 75.0);
    EXPECT_LE(music.seconds, 90.0);
    EXPECT_NEAR(static_cast<double>(music.mono.size()) / 44100, music.seconds, 0.5);
}

const std::map<std::string, Check> &Checks()
{
    static const std::map<std::string, Check> checks = {
        {"text", [](const t_inventory_entry &, const std::string &host) { EXPECT_GT(fs::file_size(host), 0u); }},
        {"tga", ExpectTga},
        {"dds", ExpectDxt5},
        {"skylist", ExpectSkyList},
        {"wav", ExpectWav},
        {"wma", ExpectWma},
        {"x", ExpectXFile},
        {"track_catalog",
         [](const t_inventory_entry &entry, const std::string &) {
             ExpectCatalogReads(entry, &CRailwayGraph::LoadTrackCatalog);
         }},
        {"train_catalog",
         [](const t_inventory_entry &entry, const std::string &) {
             ExpectCatalogReads(entry, &CRailwayGraph::LoadTrainCatalog);
         }},
    };
    return checks;
}

class Inventory : public ::testing::Test {
protected:
    std::vector<t_inventory_entry> entries = ReadInventory(MKDATA_INVENTORY);
    CurrentDirectory inProgramFolder{MKDATA_PROGRAM_FOLDER};
};

TEST_F(Inventory, EveryFileResolvesAsTheGameSpellsItAndReadsAsItsKind)
{
    ASSERT_FALSE(entries.empty());
    for (const t_inventory_entry &entry : entries) {
        SCOPED_TRACE("inventory line " + std::to_string(entry.line) + ": \"" + entry.path + "\"");
        std::string host;
        ASSERT_TRUE(platform::ResolvePath(entry.path.c_str(), host));
        auto check = Checks().find(entry.kind);
        ASSERT_NE(check, Checks().end()) << "unknown kind " << entry.kind;
        check->second(entry, host);
    }
}

TEST_F(Inventory, TheTreeHoldsExactlyTheListedFiles)
{
    std::set<std::string> listed;
    for (const t_inventory_entry &entry : entries) {
        std::string host;
        if (platform::ResolvePath(entry.path.c_str(), host)) {
            EXPECT_TRUE(listed.insert(fs::canonical(host).string()).second) << "listed twice: " << entry.path;
        }
    }
    // The sample scenes, built over this tree by their own tool, have their own tests.
    const std::string scenes = fs::weakly_canonical("DATA/SCENES").string() + "/";
    std::set<std::string> made = {fs::canonical("users.ini").string()};
    for (const fs::directory_entry &file : fs::recursive_directory_iterator("DATA")) {
        const std::string path = fs::canonical(file.path()).string();
        if (file.is_regular_file() && path.rfind(scenes, 0) != 0)
            made.insert(path);
    }
    EXPECT_EQ(made, listed);
}

TEST_F(Inventory, ANameEndingInABlankOpensTheFileWrittenWithoutIt)
{
    FILE *file = platform::OpenFile("DATA\\TEXTURES\\UI\\TRACK_ED\\TRACKEXT\\et_rup.tga ", "rb");
    EXPECT_NE(file, nullptr);
    if (file)
        std::fclose(file);
}

}  // namespace
