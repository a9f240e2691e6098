#pragma once

#include "draw.h"
#include "typeface.h"

// The painters behind screens.h. Each draws its whole picture at its on-screen size
// on the canvas it is given (a band of the picture, see CBandedPicture).

// "DATA\TEXTURES\filedlg.tga", 400 x 300: its list rows, arrows and name field where
// the file-name dialog takes its clicks.
void PaintFileDialog(CCanvas &canvas, CTypeface &typeface);
// The splash pictures "Brennick.tga" and "intro2.tga" (400 x 400), "intro1.tga" (200 x 200).
void PaintNameSplash(CCanvas &canvas, CTypeface &typeface);
void PaintViaductSplash(CCanvas &canvas, CTypeface &typeface);
void PaintSignalSplash(CCanvas &canvas, CTypeface &typeface);
// The loading pictures of the game and of the editor, and the last picture, 1024 x 768.
void PaintGameLoading(CCanvas &canvas, CTypeface &typeface);
void PaintEditorLoading(CCanvas &canvas, CTypeface &typeface);
void PaintLastPicture(CCanvas &canvas, CTypeface &typeface);
// "DATA\TEXTURES\LANG\GB_DEMO\menu.tga", 1024 x 768, behind the selection screen.
void PaintMainMenu(CCanvas &canvas, CTypeface &typeface);
