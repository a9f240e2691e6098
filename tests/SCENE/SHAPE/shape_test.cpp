// One shape: its surface from the border-strip builder, its place in the split tree,
// its texture and point picking.

#include "shape_fixture.h"

#include "DEVICE/texture_server.h"

#include <gtest/gtest.h>

namespace {

using ShapeSurface = ShapeTest;

// The opacity byte of a vertex colour; the colour itself is always white.
uint32_t Opacity(const t_shape_vertex &vertex)
{
    return vertex.color >> 24;
}

TEST_F(ShapeSurface, AClosedOutlineIsFilledWithAFadeRingOf40)
{
    DrawClosed(kSquare, "road.tga", 7, 5.0f);
    ASSERT_EQ(Shapes().size(), 1u);
    CShape *shape = Shapes()[0];
    EXPECT_EQ(shape->GetMode(), kShapeClosed);
    EXPECT_EQ(shape->GetKindValue(), 7);
    ASSERT_GT(shape->GetTriangleCount(), 0);

    bool opaque = false, clear = false;
    for (int i = 0; i < shape->GetVertexCount(); ++i) {
        const t_shape_vertex &vertex = shape->GetVertices()[i];
        EXPECT_EQ(vertex.y, 5.0f);
        EXPECT_EQ(vertex.color & 0x00FFFFFFu, 0x00FFFFFFu);
        // Inside the square, fully opaque; on the ring's outer line, clear.
        bool inside = vertex.x >= 0 && vertex.x <= 100 && vertex.z >= 0 && vertex.z <= 100;
        opaque = opaque || (inside && Opacity(vertex) == 255);
        clear = clear || (!inside && Opacity(vertex) == 0);
    }
    EXPECT_TRUE(opaque);
    EXPECT_TRUE(clear);
    for (int i = 0; i < 3 * shape->GetTriangleCount(); ++i)
        EXPECT_LT(shape->GetIndices()[i], shape->GetVertexCount());

    EXPECT_NEAR(shape->GetBoxMin()[0], -40.0f, 0.01f);
    EXPECT_NEAR(shape->GetBoxMax()[0], 140.0f, 0.01f);
    EXPECT_NEAR(shape->GetBoxMin()[2], -40.0f, 0.01f);
    EXPECT_NEAR(shape->GetBoxMax()[2], 140.0f, 0.01f);
    EXPECT_EQ(shape->GetBoxMin()[1], 5.0f);
    EXPECT_EQ(shape->GetBoxMax()[1], 5.0f);
    EXPECT_GT(shape->GetLeaves().num(), 0);
}

// Half-width 10 and a fade of a fifth of it, reaching past both ends.
TEST_F(ShapeSurface, AnOpenPolylineIsAStripOfItsWidth)
{
    DrawOpen({{0, 0}, {100, 0}}, 10.0f, -2.0f);
    ASSERT_EQ(Shapes().size(), 1u);
    CShape *shape = Shapes()[0];
    EXPECT_EQ(shape->GetMode(), kShapeOpen);
    ASSERT_GT(shape->GetTriangleCount(), 0);
    EXPECT_NEAR(shape->GetBoxMin()[0], -2.0f, 0.01f);
    EXPECT_NEAR(shape->GetBoxMax()[0], 102.0f, 0.01f);
    EXPECT_NEAR(shape->GetBoxMin()[2], -12.0f, 0.01f);
    EXPECT_NEAR(shape->GetBoxMax()[2], 12.0f, 0.01f);
    EXPECT_EQ(shape->GetVertices()[0].y, -2.0f);
    EXPECT_GT(shape->GetLeaves().num(), 0);
}

TEST_F(ShapeSurface, CullingQueuesTheShapeWithItsKindValue)
{
    DrawClosed(kSquare, "road.tga", 42);
    const float eye[3] = {50, 100, 50};
    const float allInside[1][4] = {{0, 0, 0, 1}};
    std::vector<t_render_queue_entry> queue(kRenderQueueCapacity);
    int count = 0;
    m_tree->CullFrustum(m_tree->GetRoot(), eye, allInside, 1, 1, queue.data(), &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(queue[0].object, Shapes()[0]);
    EXPECT_EQ(queue[0].kind, kQueuedShape);
    EXPECT_EQ(queue[0].shapeKind, 42);
}

TEST_F(ShapeSurface, TheTextureIsHeldByNameWhileTheShapeLives)
{
    WriteTexture("DATA/TEXTURES/road.tga", 0xFF808080);
    DrawClosed(kSquare, "DATA\\TEXTURES\\road.tga");
    DrawClosed(kSquare, "DATA\\TEXTURES\\road.tga");
    t_bitmap *held = m_device->GetTextureServer()->FindBitmap("DATA\\TEXTURES\\road.tga");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->refcount, 2);
    EXPECT_EQ(Shapes()[0]->GetTexture(), held);
    m_set->Clear();
    EXPECT_EQ(m_device->GetTextureServer()->FindBitmap("DATA\\TEXTURES\\road.tga"), nullptr);
}

// An outline the builder refuses leaves a shape of points only, out of the tree.
TEST_F(ShapeSurface, AnOutlineWithoutSurfaceKeepsItsPointsOutOfTheTree)
{
    const std::vector<t_shape_point> same = {{10, 10}, {10, 10}, {10, 10}};
    CShape shape(m_device.get(), m_tree.get(), "road.tga", 1, same.data(), 3, kShapeClosed, 10.0f, 0.0f);
    CapturedLog log;
    EXPECT_EQ(shape.Triangulate(), 0);
    EXPECT_EQ(ShapeLines(log), 1u);
    EXPECT_EQ(shape.GetPointCount(), 3);
    EXPECT_EQ(shape.GetVertexCount(), 0);
    EXPECT_EQ(shape.GetTriangleCount(), 0);
    EXPECT_EQ(shape.GetLeaves().num(), 0);

    // One that had a surface loses it, and its place in the tree, when it no longer makes one.
    const std::vector<t_shape_point> line = {{0, 0}, {100, 0}};
    CShape strip(m_device.get(), m_tree.get(), "rail.tga", 0, line.data(), 2, kShapeOpen, 10.0f, 0.0f);
    ASSERT_EQ(strip.Triangulate(), 1);
    ASSERT_GT(strip.GetLeaves().num(), 0);
    strip.RemovePoint(1);
    EXPECT_EQ(strip.Triangulate(), 0);
    EXPECT_EQ(strip.GetVertexCount(), 0);
    EXPECT_EQ(strip.GetLeaves().num(), 0);
}

// Rays hit the plane y = 5 of the square's corners; the nearest corner within 20 is
// the answer.
TEST_F(ShapeSurface, IntersectSegmentFindsTheNearestPointWithin20)
{
    DrawClosed(kSquare, "road.tga", 0, 5.0f);
    CShape *shape = Shapes()[0];
    struct {
        float origin[3];
        float direction[3];
        int hit;
        int point;
        float squaredDistance;
        const char *why;
    } cases[] = {
        {{100, 1000, 3}, {0, -1, 0}, 1, 1, 9, "straight down beside a corner"},
        {{100, 1000, 19.9f}, {0, -1, 0}, 1, 1, 19.9f * 19.9f, "just within 20"},
        {{100, 1000, 20}, {0, -1, 0}, 0, 0, 0, "20 away is out of reach"},
        {{50, 1000, 50}, {0, -1, 0}, 0, 0, 0, "the middle is far from every corner"},
        {{90, 15, 90}, {1, -1, 1}, 1, 2, 0, "slanting down onto a corner"},
        {{0, 5, 0}, {1, 0.00005f, 0}, 0, 0, 0, "parallel to the plane"},
        {{0, 5, 0}, {1, -0.00004f, 0}, 0, 0, 0, "nearly parallel"},
    };
    for (const auto &c : cases) {
        float squaredDistance = -1.0f;
        int point = -1;
        ASSERT_EQ(shape->IntersectSegment(c.origin, c.direction, &squaredDistance, &point), c.hit) << c.why;
        if (c.hit) {
            EXPECT_EQ(point, c.point) << c.why;
            EXPECT_NEAR(squaredDistance, c.squaredDistance, 0.01f) << c.why;
        }
    }
}

}  // namespace
