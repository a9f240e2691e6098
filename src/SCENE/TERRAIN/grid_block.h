#pragma once

#include "COMMON/root_object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCamera;
class CElevationGrid;
class CRegularGrid;
class CRendDevice;
class CTextureSurface;
struct t_bitmap;

// One terrain vertex; y is the height. The terrain editor steps through the array by
// this size, so it stays 20 bytes.
struct t_grid_vertex {
    float x;
    float y;
    float z;
    float spare[2];  // never written or read by the terrain
};
static_assert(sizeof(t_grid_vertex) == 20, "terrain vertex stride");

// Where the grid lies: vertex (row i, column j) is at origin + j * spacingU * u +
// i * spacingV * v, with its height along y (origin.y is not added).
struct t_grid_frame {
    float origin[3];
    float u[3];
    float v[3];
    float spacingU;
    float spacingV;
};
static_assert(sizeof(t_grid_frame) == 44, "terrain frame");

// A square 32-bit material texture (rows of side * 4 bytes) and how many of its texels
// one world unit spans. The skin generator tiles it every 128 texels, or every side
// texels when it is smaller.
struct t_skin_material {
    const uint8_t *pixels;
    int side;
    float scale;
};

// The terrain of one scene: an N x N height field (N - 1 a power of two), the two skin
// textures painted over it, a tiling detail texture, and the level-of-detail grid that
// draws it and answers ray tests. Main thread only.
//
// Empty after construction and Release (no vertices, textures or grid; N and the frame
// keep their last values); CreateFlat and a successful Load make it complete. On an
// empty block heights are 0.0, ray tests miss and drawing draws nothing.
class CGridBlock : public CRootObject {
public:
    explicit CGridBlock(CRendDevice *device);
    ~CGridBlock() override;  // runs Release
    CGridBlock(const CGridBlock &) = delete;
    CGridBlock &operator=(const CGridBlock &) = delete;

    // Reads the height file and the two skins: 1, or 0 with the block empty when the
    // file is missing, a skin cannot be loaded, or the file is short or broken (logged).
    virtual int Load(const char *terrainPath, const char *skin0Path, const char *skin1Path);
    // Writes the height file and both skins as DXT5 DDS files, all three or none: 1, or 0
    // with the old files untouched (an empty block writes nothing).
    virtual int Save(const char *terrainPath, const char *skin0Path, const char *skin1Path);
    // A new flat terrain of n x n vertices at the height, centred on the world origin,
    // with the default skins; n - 1 must be a power of two of at least 64 (assertion).
    // The third argument is not read. The regular grid's result.
    virtual int CreateFlat(float spacing, int n, int unused, float height);
    // Brings the regular grid's level of detail in step with its current thresholds.
    virtual void RefreshLod();
    // Gives the textures back, frees the vertices and the regular grid.
    virtual void Release();
    // Bytes held: the block and its vertices.
    virtual int MemSize();
    virtual int GetSide();
    // Copies origin, u axis and v axis (9 floats) out; returns frame.
    virtual float *GetFrame(float *frame);
    // Nodes per side at a quadtree level, and a node's index in a quadtree stored level
    // by level, root first.
    virtual int LevelSide(int level);
    virtual int QuadIndex(int level, int row, int column);

    // Draws the terrain as the camera sees it up to the view distance: the detail texture
    // on stage 0 times skin 0 on stage 1, both from camera-space positions, every state
    // it changes restored. With noTextures set no stage state, texture transform or
    // texture is touched. The fourth argument is not read. 1.
    virtual int Render(CCamera *camera, CRendDevice *device, float viewDistance, int unused, int noTextures);
    // Stores a rectangle for the editor; no terrain operation reads it.
    virtual void SetMarker(const int *a, const int *b);
    virtual void ClearMarker();
    virtual float GetSizeX();
    virtual float GetSizeZ();
    virtual float GetSpacingX();
    virtual float GetSpacingZ();
    // The height under world (x, z) on the triangulated grid; 0.0 outside it, on its far
    // edges and on an empty block.
    virtual float GetHeight(float x, float z);
    // The detail texture repeats that many times across the terrain.
    virtual void SetSkinScale(float repeats);

    // The first point where the segment start -> end meets the terrain: 1 with the point
    // in hit, else 0. The mode is passed on unread.
    virtual int HitTest(const float start[3], const float end[3], int mode, float hit[3]);
    virtual int HitTest(const float start[3], const float end[3], int mode);

    // Level 0 of skin 0, or of skin index (0 or 1, assertion), for the caller to edit
    // until the matching unlock: the pixels with their bytes per pixel, pitch and size.
    // Without the texture: null with pitch -1. A failed lock is an assertion failure.
    virtual uint8_t *LockSkin(int *bpp, int *pitch, int *width, int *height);
    virtual uint8_t *LockSkin(int index, int *bpp, int *pitch, int *width, int *height);
    // Reports the changed rectangle (corners included; nothing when x0 = x1 or y0 = y1)
    // and unlocks: 1, or 0 without the texture.
    virtual int UnlockSkin(int x0, int y0, int x1, int y1);
    virtual int UnlockSkin(int index, int x0, int y0, int x1, int y1);

    // Regenerates both skins in the rectangle x0..x1, y0..y1 (clamped to 1..width and
    // 1..height) from three 32-bit material tiles (pixels, side, texels per world unit:
    // flat, middle and steep ground) and the direction the light travels. 0 with no
    // pixel changed when a skin is missing, skin 0's rows have gaps, skin 1's layout
    // differs from skin 0's or a material has no pixels or a side below 1; else 1.
    virtual int RepaintSkin(int x0, int y0, int x1, int y1, const uint8_t *flatPixels, int flatSide, float flatScale,
                            const uint8_t *middlePixels, int middleSide, float middleScale,
                            const uint8_t *steepPixels, int steepSide, float steepScale, const float light[3]);
    // Paints the skin texels x0..x1 - 1, y0..y1 - 1 (rows of width * 4 bytes, both skins
    // alike) from the materials mixed by the slope under each texel, the light that
    // travels along light, the shadows of the terrain and of the current scene's models
    // and railway objects, and gradient noise: skin 0 takes the lit colour, skin 1 only
    // a light term in its alpha. Rows from 1 and columns from 0 (the skin's row 0 lies
    // past the grid's last row), within the skin; needs the vertices.
    void GenerateSkin(uint8_t *skin0, uint8_t *skin1, int width, int height, const t_skin_material &steep,
                      const t_skin_material &middle, const t_skin_material &flat, const float light[3], int x0,
                      int y0, int x1, int y1);
    // Sets the alpha byte of every pixel of skin 0 to 0: 1, or 0 without skin 0.
    virtual int ClearSkinAlpha();

    // After the editor changed vertex heights in the columns start[0] .. start[0] +
    // size[0] - 1 and rows start[1] .. start[1] + size[1] - 1: the regular grid takes
    // the cells of that rectangle that lie in the grid. 1.
    virtual int WriteHeights(const int start[2], const int size[2]);
    // Skin 1 for index 1, else skin 0.
    virtual t_bitmap *GetSkinTexture(int index);
    // Level-of-detail thresholds from the application's detail level.
    virtual void SetDetailLevel();
    // Vertex array from a square height grid (side - 1 a power of two, assertion): each
    // vertex at origin + su * j * u + sv * i * v + h(i, j) * (v x u). 1.
    virtual int InitVertices(CElevationGrid *grid, const float origin[3], const float u[3], const float v[3],
                             float su, float sv);

    // The smooth surface at fractional grid position (column, row), both in [0, N - 1)
    // (assertion): the point on the triangulated grid and the blend of the vertex
    // normals, built with vertical differences multiplied by heightScale.
    void InterpolateSurface(float column, float row, float point[3], float normal[3], float heightScale);

    // What the railway's strips cover, as world rectangles (x min, z min, x max, z max):
    // the ground there keeps its true heights at any distance, so that its coarser far
    // meshes never rise over the track. Kept for every later terrain of the block (a
    // load, a new flat terrain) until the next call.
    void KeepFullDetail(std::vector<std::array<float, 4>> rects);

    // The editor's access to the vertices (N x N, row by row) and the regular grid;
    // null on an empty block.
    t_grid_vertex *GetVertices() { return m_vertices.get(); }
    CRegularGrid *GetRegularGrid() { return m_rgrid.get(); }

private:
    static constexpr int kBlockBytes = 37648;  // what the block itself counts for in MemSize

    // Binds the detail texture and skin 0, has the regular grid draw, and unbinds them.
    void BindTextures(CCamera *camera, CRendDevice *device, int noTextures);
    // The texture matrices of stages 0 and 1, from camera space, in the engine layout.
    void TextureMatrices(CCamera *camera, float detail[16], float skin[16]);
    bool AllocateVertices(int n);
    // Copies the vertex heights into a new regular grid and sets its thresholds and
    // bounds; the grid's result.
    int BuildRegularGrid();
    void LogMemory();
    // The surface of skin index; null without the texture.
    CTextureSurface *SkinSurface(int index);
    const t_grid_vertex &Vertex(int row, int column) const { return m_vertices[row * m_n + column]; }
    void VertexNormal(int row, int column, float heightScale, float normal[3]) const;

    t_bitmap *m_skin0 = nullptr;   // drawn on stage 1
    t_bitmap *m_detail = nullptr;  // drawn on stage 0
    t_bitmap *m_skin1 = nullptr;   // edited and saved, never drawn
    float m_detailScale[2] = {};
    float m_skinScale[2] = {};
    int m_markerFlag = 0;
    int m_markerA[2] = {};
    int m_markerB[2] = {};
    std::unique_ptr<t_grid_vertex[]> m_vertices;
    int m_n = 0;
    int m_k = 0;
    t_grid_frame m_frame = {};
    CRendDevice *m_device;
    CCamera *m_camera = nullptr;  // of the last Render
    uint32_t m_vertexFormat = 0;
    float m_viewPosition[3] = {};
    float m_planes[6][4] = {};
    int m_planeCount = 0;
    std::unique_ptr<CRegularGrid> m_rgrid;
    std::vector<std::array<float, 4>> m_fullDetail;  // rectangles the regular grid keeps at full detail
};
