#pragma once

#include <string>

class CCamera;
class CScene;

// The level's two button pictures, 128 x 128: "shot.tga", the scene as the game shows
// it from the start camera, and "shotDUO.tga", the same picture in two tones (slate
// where it is dark, cream where it is light). Written into the folder (a host path
// ending in '/').
// The game's screen, which the scenes are built over and pictured on.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

void WriteLevelPictures(CScene *scene, CCamera *camera, const std::string &folder);
