#pragma once

#include <cstdint>

class CGFX2D;
class CRendDevice;
struct t_bitmap;

// The drawing steps the application's screens share, in the virtual 1024 x 768 screen.

constexpr float kVirtualScreenWidth = 1024.0f;
constexpr float kVirtualScreenHeight = 768.0f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr int kMaxDrawnCharacters = 511;  // the drawer asserts at 512

// The text's first 511 characters, terminated, in out; null gives "".
void CutForDrawing(const char *text, char (&out)[kMaxDrawnCharacters + 1]);

// Blends the colour (alpha in the top byte) over the whole screen.
void ShadeScreen(CGFX2D *gfx, uint32_t color);

// The texture stretched over the rectangle, (u0, v0) at its top-left; nothing for null.
void DrawTextureRect(CGFX2D *gfx, t_bitmap *texture, float x, float y, float w, float h, float u0, float v0,
                     float u1, float v1, uint32_t color = kOpaqueWhite);

// The text centred across the screen, its top at y; outside text is drawn as it is,
// never as a format, and cut to the 511 characters the drawer takes.
void DrawCentredText(CGFX2D *gfx, float y, float gw, float gh, const char *text);

// A dialog frame of 64 x 64 tiles around a box of about width x height whose top is y:
// corner, edge and middle tiles of application textures 198 to 201, centred across the
// screen and starting 40 units above y. x is not used.
void DrawFramedPanel(CRendDevice *device, float x, float y, float width, float height);
