#pragma once

#include "COMMON/tglist.h"
#include "SCENE/RAYTRACE/octree_item.h"

#include <cstdint>
#include <string>
#include <vector>

class CRendDevice;
class CSceneOctree;
class CShape;
struct t_bitmap;

// One point of a shape's outline, on its plane.
struct t_shape_point {
    float x;
    float z;
};
static_assert(sizeof(t_shape_point) == 8, "the border-strip builder reads points 8 bytes apart");

// One vertex of a shape's surface: white, its opacity in the top byte of the colour.
struct t_shape_vertex {
    float x, y, z;
    uint32_t color;
};
static_assert(sizeof(t_shape_vertex) == 16, "shape vertices are drawn as 16-byte records");

// The shape's mode: an open polyline widened into a strip, or (any other value) a
// closed outline filled, with a fade ring around it.
constexpr int32_t kShapeOpen = 0;
constexpr int32_t kShapeClosed = 1;

// The texture server's flags for shape textures.
constexpr uint32_t kShapeTextureFlags = 0x1000;

// A flat textured surface on the horizontal plane y = height, made from its outline by
// the border-strip builder and filed in the scene's split tree while it has a surface.
class CShape : public COctreeShape {
public:
    // Keeps the values and a copy of the count points, and takes the texture of the
    // name (none for an empty name). Not filed in the tree until Triangulate. The
    // device and the tree must outlive the shape.
    CShape(CRendDevice *device, CSceneOctree *tree, const std::string &name, int32_t kindValue,
           const t_shape_point *points, int count, int32_t mode, float width, float height);
    // Leaves the tree and gives the texture back.
    virtual ~CShape();

    // 1 when the ray meets the shape's plane within 20 units of one of its points: the
    // nearest such point's index and squared distance in x and z. 0 otherwise.
    virtual int IntersectSegment(const float origin[3], const float direction[3], float *squaredDistance,
                                 int *pointIndex);
    // Builds the surface from the points and files the shape in the tree: 1. 0, with a
    // logged line, when the outline makes no surface: the shape then keeps its points,
    // has no surface and is out of the tree.
    virtual int Triangulate();

    // Takes out the point (0 <= index < point count); the surface is not rebuilt.
    void RemovePoint(int index);

    const std::string &GetName() const { return m_name; }
    t_bitmap *GetTexture() const { return m_texture; }
    int32_t GetMode() const { return m_mode; }
    bool IsClosed() const { return m_mode != kShapeOpen; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    int GetPointCount() const { return int(m_points.size()); }
    const t_shape_point *GetPoints() const { return m_points.data(); }

    // The surface: vertices, and three vertex indices per triangle.
    int GetVertexCount() const { return int(m_vertices.size()); }
    const t_shape_vertex *GetVertices() const { return m_vertices.data(); }
    int GetTriangleCount() const { return int(m_indices.size() / 3); }
    const uint16_t *GetIndices() const { return m_indices.data(); }

    // The shape's node in its shape set's list.
    t_list_node<CShape *> *GetListNode() const { return m_listNode; }
    void SetListNode(t_list_node<CShape *> *node) { m_listNode = node; }

private:
    // Drops the surface and leaves the tree.
    void ClearSurface();

    CRendDevice *m_device;
    CSceneOctree *m_tree;
    t_list_node<CShape *> *m_listNode = nullptr;
    std::string m_name;
    t_bitmap *m_texture = nullptr;
    int32_t m_mode;
    float m_width;
    float m_height;
    std::vector<t_shape_point> m_points;
    std::vector<t_shape_vertex> m_vertices;
    std::vector<uint16_t> m_indices;
};
