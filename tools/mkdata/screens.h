#pragma once

#include "draw.h"
#include "typeface.h"

// The game's full pictures: the file dialog, the three splash pictures, the loading
// pictures of the game and the editor, the last picture and the main menu. Each is
// composed at its on-screen size, in bands, then resampled to its texture's size.
struct t_screen {
    const char *path;
    float width, height;          // on screen
    float unit;                   // pixels a screen unit while composing
    t_rgba background;
    int textureWidth, textureHeight;
    bool withAlpha;
    void (*paint)(CCanvas &canvas, CTypeface &typeface);
};

extern const t_screen kScreens[];
extern const int kScreenCount;
