/*
 * Lists each full-screen picture for composing, one row per picture in t_screen field order: path,
 * on-screen size, composing unit, background, texture size, alpha flag and painter.
 */
#include "screens.h"

#include "screen_painters.h"
#include "ui_style.h"

// Only the file dialog keeps alpha, with a fully transparent background; it composes at 512/299
// pixels a unit. The splashes compose at 1.3, and the 1024 x 768 pictures at 1 on opaque black.
const t_screen kScreens[] = {
    {"DATA\\TEXTURES\\filedlg.tga", 400, 300, 512 / 299.0f, {0, 0, 0, 0}, 512, 512, true, PaintFileDialog},
    {"DATA\\TEXTURES\\Brennick.tga", 400, 400, 1.3f, ui::kSlateDeep, 512, 512, false, PaintNameSplash},
    {"DATA\\TEXTURES\\intro2.tga", 400, 400, 1.3f, ui::kSlateDeep, 512, 512, false, PaintViaductSplash},
    {"DATA\\TEXTURES\\intro1.tga", 200, 200, 1.3f, ui::kSlateDeep, 256, 256, false, PaintSignalSplash},
    {"DATA\\TEXTURES\\LANG\\GB_DEMO\\game.tga", 1024, 768, 1, {0, 0, 0, 1}, 1024, 768, false, PaintGameLoading},
    {"DATA\\TEXTURES\\LANG\\GB_DEMO\\editor.tga", 1024, 768, 1, {0, 0, 0, 1}, 1024, 768, false, PaintEditorLoading},
    {"DATA\\TEXTURES\\LANG\\GB_DEMO\\last.tga", 1024, 768, 1, {0, 0, 0, 1}, 1024, 768, false, PaintLastPicture},
    {"DATA\\TEXTURES\\LANG\\GB_DEMO\\menu.tga", 1024, 768, 1, {0, 0, 0, 1}, 1024, 768, false, PaintMainMenu},
};
// Derived from the array's size, so adding a row needs no other change.
const int kScreenCount = static_cast<int>(sizeof kScreens / sizeof kScreens[0]);
