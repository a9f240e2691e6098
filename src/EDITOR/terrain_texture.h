#pragma once

#include <cstdint>

class CRegion;

// The terrain editor's texture tools: the skin blurred or regenerated from the three
// slope textures under the brush, and the texture synthesis of the whole terrain. They
// do nothing on a device that cannot paint textures. Main thread only.

// The texture tools (the last items of "Terrain modify").
enum {
    TERRAIN_TOOL_BLUR = 5035,
    TERRAIN_TOOL_GENERATE = 5040,
};

// True when the render device takes 32-bit textures of at least 512 x 512.
bool CanPaintTexture();
// The brush of the texture tools: twice the brush size, made at each stroke's start.
void PrepareTextureBrush(int brushSize);
// Skin 0 blurred under the tool brush centred on grid cell (column, row).
void BlurSkinAt(int column, int row, CRegion *brush);
// Both skins regenerated from the slope textures under the brush centred on the cell,
// then softened there; false (with the status message) when the terrain refuses.
bool RegenerateSkinAt(int column, int row);
// Both skins regenerated whole, then each texel replaced by the mean of its 3 x 3
// neighbourhood; the time it took goes to the status line.
void SynthesizeTerrainTexture();
// Each texel's four channels become the mean of the texels of its 3 x 3 neighbourhood
// that lie in the image, in place row by row (the texels above and to the left are
// already smoothed when a texel is computed).
void SmoothTexels(uint8_t *pixels, int pitch, int width, int height);
