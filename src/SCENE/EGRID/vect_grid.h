#pragma once

#include "COMMON/root_object.h"
#include "SCENE/EGRID/scalar_grid.h"

#include <cstddef>

// A rectangular grid of vertices in the caller's memory kept in step with a scalar
// elevation grid: it writes vertex positions from the elevations, recomputes vertex
// normals, answers the height at a world point and finds the cell a ray meets first.
// Vertex (j, i) (column j, row i) is three floats x, y, z at
// vertices + j * vertex_step + i * vertex_row_step, its normal three floats at
// normals + j * normal_step + i * normal_row_step. The grid owns nothing; copies
// address the same memory. World y is up; rows run along z.
class CVectGrid : public CRootObject {
public:
    // Stores the layout, the world spacing between neighbouring vertices, the
    // height scale and origin, and the elevation grid. No pointer may be null.
    // Normals may sit in their own array or inside each vertex record behind the
    // position; a layout where they would cover a position is accepted, but
    // RecalcNormals then leaves the memory alone. Returns 1.
    virtual int Init(void *vertices, int vertex_step, int vertex_row_step, void *normals, int normal_step,
                     int normal_row_step, int sx, int sy, float spacing, float height_scale, float origin[3],
                     CScalarGrid<float> *grid);
    // The rectangle is columns from[0]..to[0] - 1 and rows from[1]..to[1] - 1. Unless
    // it lies wholly outside, the caller's arrays are clamped to the grid in place.
    // Positions: x and z from the spacing and origin, y sampled bilinearly from the
    // elevation grid stretched over the vertex grid.
    virtual void RecalcXYZ(int from[2], int to[2]);
    // Normals from the slopes to the neighbours along x and z (row 0 never serves);
    // a vertex with no neighbour gets (0, 1, 0).
    virtual void RecalcNormals(int from[2], int to[2]);
    // 1 and the cell (column, row) of the first triangle the ray from -> to (made
    // endless) meets from above; 0 with both -1 for a miss or a ray of no length.
    // Both point arrays are overwritten with the ends in grid units; an end clipped
    // to the grid rectangle is moved on by half a unit in x and z.
    virtual int HitTest(float from[3], float to[3], int &cell_x, int &cell_y);

    // The height interpolated from the vertices at a world point; 0 outside the grid.
    float GetElevation(float x, float z);

protected:
    // Tests the two one-sided triangles of cell (cx, cy) against the ray from origin
    // along the unit dir; a hit nearer than t_best records itself and returns 1. The
    // cell already recorded and cells off the grid are skipped.
    int HitTestMinimum(float origin[3], float dir[3], int cx, int cy, float &t_best, int &best_x, int &best_y);

private:
    float *Vertex(int j, int i) const;
    float *Normal(int j, int i) const;
    // Clamps the caller's rectangle to the grid; false when it lies wholly outside.
    bool ClampRect(int from[2], int to[2]) const;
    bool NormalsCoverPositions() const;

    void *m_vertices = nullptr;
    void *m_normals = nullptr;
    int m_vertexStep = 0;
    int m_normalStep = 0;
    int m_vertexRowStep = 0;
    int m_normalRowStep = 0;
    int m_sizeX = 0;
    int m_sizeY = 0;
    float m_spacing = 0.0f;
    float m_heightScale = 0.0f;
    float m_origin[3] = {0.0f, 0.0f, 0.0f};
    CScalarGrid<float> *m_grid = nullptr;
    float m_invSizeX = 1.0f;  // 1 / (size x - 1), 1 for a single column
    float m_invSizeY = 1.0f;
    float m_invSpacing = 1.0f;
};
