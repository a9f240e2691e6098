#pragma once

#include "SCENE/TERRAIN/grid_block.h"
#include "DEVICE/rend_device.h"
#include "support/temp_folder.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A scene directory written by the tests, in the canonical form a save gives back:
// numbers that a float keeps to five decimals, comments as the writers put them.

// The railway of the railway file's own round trip (a point, a semaphore, a bridge, a
// tunnel, an expandable piece, a finish flag, a teleport and two trains), with a second
// teleport of the same colour and a bridge carrying marker type 0, which is no gate.
inline std::string FixtureRailway()
{
    std::ifstream in(SourceTreePath("tests/SCENE/RAILWAYGRAPH/railways/round_trip.dat"),
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    const std::string extra =
        "TRACK { \"6101\",13,3,0,1,0.000000,0.000000,10.000000,600.000000,1.000000,0.000000,0.000000,0.000000,"
        "0.000000,-1.000000 }\n"
        "TRACK { \"bridge\",14,0,0,1,120.000000,0.000000,10.000000,900.000000,1.000000,0.000000,0.000000,0.000000,"
        "0.000000,-1.000000 }\n";
    size_t trains = text.find("TRAIN");
    EXPECT_NE(trains, std::string::npos);
    text.insert(trains, extra);
    return text;
}

const char kFixtureInfo[] = "\"Ann Author\"\n\"Round Trip\"\n\"third\"\n\"First line\"\n\"Second line\"\n";
const char kFixtureItems[] = "BUILD\t1\nPOINTS\t0\nTIME\t300\n";

// One model record of the scene file.
inline std::string ModelRecord(const std::string &path, const std::string &matrix, int flags,
                               const std::string &scale)
{
    return "\"" + path + "\"\n" + matrix + std::to_string(flags) + " // flags\n" + scale + " // scale variation\n";
}

const char kHouse[] = "DATA\\MODELS\\OBJECTS\\HOUSES\\100.x";
const char kTree[] = "DATA\\MODELS\\OBJECTS\\TREES\\strom1.x";
const char kMissingModel[] = "DATA\\MODELS\\OBJECTS\\HOUSES\\missing.x";
const char kHouseMatrix[] =
    "1.00000 0.00000 0.00000 100.00000\n0.00000 1.00000 0.00000 5.00000\n"
    "0.00000 0.00000 1.00000 -200.00000\n0.00000 0.00000 0.00000 1.00000\n";
const char kTreeMatrix[] =
    "0.86603 0.00000 -0.50000 -1500.25000\n0.00000 1.00000 0.00000 12.50000\n"
    "0.50000 0.00000 0.86603 2500.00000\n0.00000 0.00000 0.00000 1.00000\n";
const char kSceneHead[] =
    "1 // version\n100.000 200.000 300.000 0.000 -0.600 0.800 // cam_origin , cam_dir\n";
const char kSkyLine[] = "\"DATA\\SKYBOXES\\skybox4.txt\"\n";

// The scene file with the house, the missing model and the tree.
inline std::string FixtureScene()
{
    return std::string(kSceneHead) + "3 //num models\n" +
           ModelRecord(kHouse, kHouseMatrix, 0, "1.00000 1.00000 1.00000") +
           ModelRecord(kMissingModel, kHouseMatrix, 0, "1.00000 1.00000 1.00000") +
           ModelRecord(kTree, kTreeMatrix, 1, "1.10000 0.90000 1.00000") + kSkyLine;
}

// The same as a save writes it back: the missing model's record is gone.
inline std::string SavedFixtureScene()
{
    return std::string(kSceneHead) + "2 //num models\n" +
           ModelRecord(kHouse, kHouseMatrix, 0, "1.00000 1.00000 1.00000") +
           ModelRecord(kTree, kTreeMatrix, 1, "1.10000 0.90000 1.00000") + kSkyLine;
}

// A small terrain with a hill, saved by the terrain itself as "scene_terrain.trn" and
// the two DDS skins.
constexpr int kFixtureSide = 65;

inline void WriteFixtureTerrain(const TempFolder &folder)
{
    CGridBlock block(g_RendDevice);
    ASSERT_EQ(block.CreateFlat(40.0f, kFixtureSide, 0, 0.0f), 1);
    t_grid_vertex *vertices = block.GetVertices();
    for (int i = 0; i < kFixtureSide * kFixtureSide; ++i)
        vertices[i].y = 50.0f - 0.001f * (vertices[i].x * vertices[i].x + vertices[i].z * vertices[i].z) / 10.0f;
    const int start[2] = {0, 0}, size[2] = {kFixtureSide, kFixtureSide};
    block.WriteHeights(start, size);
    ASSERT_EQ(block.Save(folder.PathOf("scene_terrain.trn").c_str(), folder.PathOf("scene_skin.dds").c_str(),
                         folder.PathOf("scene_skin2.dds").c_str()),
              1);
}

// Every file of the round-trip scene.
inline void WriteFixtureFolder(const TempFolder &folder)
{
    folder.Write("info.txt", kFixtureInfo);
    folder.Write("scene_items.dat", kFixtureItems);
    folder.Write("scene_scene.dat", FixtureScene());
    folder.Write("scene_rgraph.dat", FixtureRailway());
    WriteFixtureTerrain(folder);
}
