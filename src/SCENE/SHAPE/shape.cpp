/*
 * Holds a shape's outline and builds its flat surface from it. Triangulate hands the points to the
 * border-strip builder, turns its output into coloured vertices at the shape's height and 16-bit
 * indices, computes the world box and files the shape in the tree. ClearSurface drops the surface
 * and takes the shape out of the tree, and the destructor also takes it out. IntersectSegment
 * picks the outline point nearest to where a ray meets the shape's plane.
 */
#include "SCENE/SHAPE/shape.h"

#include "COMMON/reporters.h"
#include "DEVICE/rend_device.h"
#include "SCENE/RAYTRACE/scene_octree.h"
#include "SCENE/SHAPE/shape_plane.h"
#include "triangulation/sidewalk.h"

#include <algorithm>

namespace {

// A point is picked within 20 units of the ray's meeting point.
constexpr float kPickSquaredDistance = 400.0f;

// A closed outline's fade ring, and an open strip's fade as a share of its width.
constexpr float kClosedRingWidth = 40.0f;
constexpr float kClosedRingFade = 20.0f;
constexpr float kOpenFadeShare = 0.2f;

// The surface's indices are 16-bit.
constexpr int kMaxSurfaceVertices = 65536;

// The border-strip builder's vertex: x, y, 0 and the weight the opacity comes from.
struct t_strip_vertex {
    float x, y, zero, weight;
};

// The box starts inverted, so the first vertex sets both ends in x and z.
constexpr float kBoxStart = 1e9f;

}  // namespace

CShape::CShape(CRendDevice *device, CSceneOctree *tree, const std::string &name, int32_t kindValue,
               const t_shape_point *points, int count, int32_t mode, float width, float height)
    : m_device(device), m_tree(tree), m_name(name), m_mode(mode), m_width(width), m_height(height),
      m_points(points, points + (count > 0 ? count : 0))
{
    // m_kindValue is not declared in this class, so it belongs to the base and is set here rather
    // than in the initialiser list.
    m_kindValue = kindValue;
    // With an empty name m_texture stays null, and the destructor releases only a non-null
    // texture.
    if (!m_name.empty())
        m_texture = m_device->GetBitmap(m_name.c_str(), kShapeTextureFlags);
}

CShape::~CShape()
{
    // The shape leaves every leaf before its memory goes, so no leaf keeps a pointer to it.
    ASSERT(m_tree->RemoveObject(this));
    if (m_texture)
        m_device->ReleaseBitmap(m_texture);
}

int CShape::IntersectSegment(const float origin[3], const float direction[3], float *squaredDistance,
                             int *pointIndex)
{
    float hit[2];
    if (!MeetShapePlane(origin, direction, m_height, hit))
        return 0;
    int nearest = -1;
    // Starting at the reach limit means only points strictly nearer than 20 units count; with
    // none, the result is 0 and the outputs are untouched.
    float nearestDistance = kPickSquaredDistance;
    for (int i = 0; i < GetPointCount(); ++i) {
        // Distance is measured in x and z only, since the hit lies on the plane.
        float dx = m_points[i].x - hit[0];
        float dz = m_points[i].z - hit[1];
        float distance = dx * dx + dz * dz;
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    if (nearest < 0)
        return 0;
    *squaredDistance = nearestDistance;
    *pointIndex = nearest;
    return 1;
}

int CShape::Triangulate()
{
    // The old surface and filing go first, so a failed build leaves the shape without a surface
    // and out of the tree.
    ClearSurface();
    CSideWalk strips;
    // A closed outline uses its mode with a ring 40 wide fading over 20. An open one is widened by
    // m_width and fades over a fifth of it, so width 10 fades over 2.
    int made = IsClosed() ? strips.SetData(m_points.data(), GetPointCount(), sizeof(t_shape_point), m_mode,
                                           kClosedRingWidth, kClosedRingFade)
                          : strips.SetData(m_points.data(), GetPointCount(), sizeof(t_shape_point), kShapeOpen,
                                           m_width, m_width * kOpenFadeShare);
    if (!made) {
        DebugLog("Shape '%s' of %d points has an outline that makes no surface", m_name.c_str(), GetPointCount());
        return 0;
    }
    void *stripVertices = nullptr;
    int *stripIndices = nullptr;
    int vertexCount = 0, triangleCount = 0;
    ASSERT(strips.GetTris(&stripVertices, vertexCount, &stripIndices, triangleCount));
    // Indices are 16-bit, so a build with more vertices is dropped and the builder's arrays are
    // freed first.
    if (vertexCount > kMaxSurfaceVertices) {
        strips.DeleteTris(stripVertices, stripIndices);
        DebugLog("Shape '%s' makes %d vertices, more than a surface holds", m_name.c_str(), vertexCount);
        return 0;
    }

    for (int i = 0; i < 3; ++i) {
        m_boxMin[i] = kBoxStart;
        m_boxMax[i] = -kBoxStart;
    }
    // The surface is flat, so the box's y range is just the height.
    m_boxMin[1] = m_boxMax[1] = m_height;
    const t_strip_vertex *from = static_cast<const t_strip_vertex *>(stripVertices);
    m_vertices.resize(vertexCount);
    for (int i = 0; i < vertexCount; ++i) {
        // Weight 0.5 gives 127 (0x7F) in the top byte, so the colour is 0x7FFFFFFF.
        uint32_t opacity = uint32_t(int(from[i].weight * 255.0f)) << 24;
        // The builder's 2D y becomes the world z.
        m_vertices[i] = {from[i].x, m_height, from[i].y, 0x00FFFFFFu + opacity};
        m_boxMin[0] = std::min(m_boxMin[0], from[i].x);
        m_boxMax[0] = std::max(m_boxMax[0], from[i].x);
        m_boxMin[2] = std::min(m_boxMin[2], from[i].y);
        m_boxMax[2] = std::max(m_boxMax[2], from[i].y);
    }
    m_indices.assign(stripIndices, stripIndices + 3 * triangleCount);
    strips.DeleteTris(stripVertices, stripIndices);
    // The shape is filed only now, because the tree files it by the box computed just above.
    ASSERT(m_tree->InsertObject(this));
    return 1;
}

void CShape::RemovePoint(int index)
{
    ASSERT(index >= 0 && index < GetPointCount());
    // The surface is left as it was until the next Triangulate.
    m_points.erase(m_points.begin() + index);
}

void CShape::ClearSurface()
{
    ASSERT(m_tree->RemoveObject(this));
    m_vertices.clear();
    m_indices.clear();
}
