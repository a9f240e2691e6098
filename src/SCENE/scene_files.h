#pragma once

#include <string>

// The files of a scene directory, named after the directory part of the scene file's
// path.

constexpr char kSceneInfoFile[] = "info.txt";
constexpr char kSceneItemsFile[] = "scene_items.dat";
constexpr char kSceneSceneFile[] = "scene_scene.dat";
constexpr char kSceneRailwayFile[] = "scene_rgraph.dat";
constexpr char kSceneTerrainFile[] = "scene_terrain.trn";
constexpr char kSceneSkinDds[] = "scene_skin.dds";
constexpr char kSceneSkin2Dds[] = "scene_skin2.dds";
constexpr char kSceneSkinTga[] = "scene_skin.tga";
constexpr char kSceneSkin2Tga[] = "scene_skin2.tga";

// The directory part of path with its closing separator, a drive letter dropped; ""
// for a bare file name.
std::string SceneFolderOf(const char *path);

// The name part of path, without its directory and extension: "DATA\A\300.X" gives
// "300". The hover texts and the ambient sounds go by it.
std::string FileTitleOf(const char *path);

// True when path names a file inside the program folder, where the game's data lies:
// relative, without a drive, and without a name of dots and blanks only (such as "..").
// Scene files come from users, and a model or sky path outside the data (a device
// file, another user's files) is not read.
bool IsProgramDataPath(const char *path);
