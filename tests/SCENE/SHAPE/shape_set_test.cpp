// Editing shapes point by point from pick rays.

#include "shape_fixture.h"


#include <gtest/gtest.h>

namespace {

using ShapeEdit = ShapeTest;

// Copies the set's edit buffer into a vector so that it can be compared with the fixture's
// operator==, which looks only at x and z.
std::vector<t_shape_point> EditPoints(const CShapeSet *set)
{
    return std::vector<t_shape_point>(set->GetEditPoints(), set->GetEditPoints() + set->GetEditCount());
}

TEST_F(ShapeEdit, ClickingNextToTheFirstPointClosesTheOutline)
{
    // The next test shows that 221 is not next to the first point, so the closing reach lies
    // between a squared distance of 194 and 221.
    ShapeTest::t_ray a = Down(0, 0), b = Down(100, 0), c = Down(100, 100), nearA = Down(13, 5);  // 13² + 5² = 194
    m_set->BeginShape(a.origin, a.direction, "road.tga", 9, 10.0f, 5.0f);
    // BeginShape puts down two points at the first click: the fixed one and the one that follows
    // the ray.
    EXPECT_EQ(EditPoints(m_set.get()), (std::vector<t_shape_point>{{0, 0}, {0, 0}}));
    m_set->MoveLastPoint(b.origin, b.direction);
    // AddPoint fixes the point that was following the ray and starts a new following point, so
    // each call grows the edit buffer by one.
    EXPECT_EQ(m_set->AddPoint(b.origin, b.direction), 1);
    m_set->MoveLastPoint(c.origin, c.direction);
    EXPECT_EQ(m_set->AddPoint(c.origin, c.direction), 1);
    m_set->MoveLastPoint(nearA.origin, nearA.direction);
    // Moving the following point next to the first one does not close anything; only the click
    // does.
    EXPECT_TRUE(Shapes().empty());

    // This click closes the outline; the following point is dropped, so the shape keeps the three
    // fixed points with the kind and height given to BeginShape.
    EXPECT_EQ(m_set->AddPoint(nearA.origin, nearA.direction), 1);
    ASSERT_EQ(Shapes().size(), 1u);
    CShape *shape = Shapes()[0];
    EXPECT_EQ(PointsOf(shape), (std::vector<t_shape_point>{{0, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(shape->GetMode(), kShapeClosed);
    EXPECT_EQ(shape->GetName(), "road.tga");
    EXPECT_EQ(shape->GetKindValue(), 9);
    EXPECT_EQ(shape->GetHeight(), 5.0f);
    EXPECT_GT(shape->GetTriangleCount(), 0);
    // Finishing a shape empties the edit buffer.
    EXPECT_EQ(m_set->GetEditCount(), 0);
}

// 14² + 5² = 221 is not next to the first point: the click adds a point.
TEST_F(ShapeEdit, AClickJustBeyondTheFirstPointAddsAPoint)
{
    ShapeTest::t_ray a = Down(0, 0), b = Down(100, 0), beyond = Down(14, 5);
    m_set->BeginShape(a.origin, a.direction, "road.tga", 0, 10.0f, 0.0f);
    m_set->MoveLastPoint(b.origin, b.direction);
    m_set->AddPoint(b.origin, b.direction);
    // Without a MoveLastPoint first, the click still adds a point, so the buffer holds start, b,
    // the fixed following point and a new one: 4.
    EXPECT_EQ(m_set->AddPoint(beyond.origin, beyond.direction), 1);
    EXPECT_EQ(m_set->GetEditCount(), 4);
    EXPECT_TRUE(Shapes().empty());
}

TEST_F(ShapeEdit, ARayParallelToTheEditPlaneAddsNoPoint)
{
    // A ray parallel to the plane starts nothing: the edit count stays 0.
    const float origin[3] = {0, 5, 0}, flat[3] = {1, 0, 0};
    m_set->BeginShape(origin, flat, "road.tga", 0, 10.0f, 5.0f);
    EXPECT_EQ(m_set->GetEditCount(), 0);
    ShapeTest::t_ray a = Down(0, 0);
    m_set->BeginShape(a.origin, a.direction, "road.tga", 0, 10.0f, 5.0f);
    // Once a shape is started, a flat ray neither adds a point (0 is returned) nor moves the
    // following point.
    EXPECT_EQ(m_set->AddPoint(origin, flat), 0);
    m_set->MoveLastPoint(origin, flat);
    EXPECT_EQ(EditPoints(m_set.get()), (std::vector<t_shape_point>{{0, 0}, {0, 0}}));
}

// The edit buffer holds 1,024 points: the click after 1,023 finishes the shape open.
TEST_F(ShapeEdit, TheClickAfter1023PointsFinishesTheShapeOpen)
{
    ShapeTest::t_ray start = Down(0, 0);
    m_set->BeginShape(start.origin, start.direction, "rail.tga", 0, 10.0f, 0.0f);
    // BeginShape gives 2 points and each of the 1,021 calls adds one, giving 1,023; the z value
    // alternates between 0 and 40 so no click comes back next to the start.
    for (int i = 2; i < 1023; ++i) {
        ShapeTest::t_ray ray = Down(30.0f * i, float(i % 2) * 40.0f);
        m_set->AddPoint(ray.origin, ray.direction);
    }
    ASSERT_EQ(m_set->GetEditCount(), 1023);
    ShapeTest::t_ray last = Down(40000, 0);
    // This click does not fit in the buffer, so the shape is finished open with the 1,023 points
    // already held.
    EXPECT_EQ(m_set->AddPoint(last.origin, last.direction), 1);
    ASSERT_EQ(Shapes().size(), 1u);
    EXPECT_EQ(Shapes()[0]->GetPointCount(), 1023);
    EXPECT_EQ(Shapes()[0]->GetMode(), kShapeOpen);
    EXPECT_EQ(m_set->GetEditCount(), 0);
}

// Close mode 2 closes only when the last point came back next to the first.
TEST_F(ShapeEdit, FinishShapeClosesByItsMode)
{
    // Each case gives a close mode, where the following point ends up, and the mode and point
    // count expected. (5, 5) is 50 squared away from (0, 0), so it is next to the first point;
    // closing drops it, leaving 3 points.
    struct {
        int closeMode;
        t_shape_point last;
        int32_t mode;
        int points;
    } cases[] = {
        {kCloseWhenNextToFirst, {5, 5}, kShapeClosed, 3},
        {kCloseWhenNextToFirst, {50, 80}, kShapeOpen, 4},
        {kCloseAlways, {50, 80}, kShapeClosed, 3},
        {kCloseNever, {5, 5}, kShapeOpen, 4},
    };
    for (const auto &c : cases) {
        // Clear empties the set between cases, so each case finds only its own shape.
        m_set->Clear();
        ShapeTest::t_ray a = Down(0, 0), b = Down(100, 0), d = Down(100, 100), last = Down(c.last.x, c.last.z);
        m_set->BeginShape(a.origin, a.direction, "road.tga", 0, 10.0f, 0.0f);
        m_set->MoveLastPoint(b.origin, b.direction);
        m_set->AddPoint(b.origin, b.direction);
        m_set->MoveLastPoint(d.origin, d.direction);
        m_set->AddPoint(d.origin, d.direction);
        m_set->MoveLastPoint(last.origin, last.direction);
        m_set->FinishShape(c.closeMode, "named.tga");
        ASSERT_EQ(Shapes().size(), 1u) << c.closeMode;
        EXPECT_EQ(Shapes()[0]->GetMode(), c.mode) << c.closeMode;
        EXPECT_EQ(Shapes()[0]->GetPointCount(), c.points) << c.closeMode;
        EXPECT_EQ(Shapes()[0]->GetName(), "named.tga");
    }
}

// Right after starting, the only other point is the one following the ray: closing
// leaves an outline of one point, which makes no surface.
TEST_F(ShapeEdit, ClosingRightAfterStartingMakesAShapeWithoutSurface)
{
    // (3, 4) is 25 squared away from the start, so the first AddPoint already closes the outline.
    ShapeTest::t_ray a = Down(0, 0), nearA = Down(3, 4);
    m_set->BeginShape(a.origin, a.direction, "road.tga", 0, 10.0f, 0.0f);
    CapturedLog log;
    EXPECT_EQ(m_set->AddPoint(nearA.origin, nearA.direction), 1);
    // The one-point outline logs exactly one line that starts with "Shape".
    EXPECT_EQ(ShapeLines(log), 1u);
    ASSERT_EQ(Shapes().size(), 1u);
    CShape *shape = Shapes()[0];
    EXPECT_EQ(PointsOf(shape), (std::vector<t_shape_point>{{0, 0}}));
    EXPECT_EQ(shape->GetVertexCount(), 0);
    EXPECT_EQ(shape->GetLeaves().num(), 0);
}

TEST_F(ShapeEdit, APickedClosedShapeComesBackWithItsFirstPointAgain)
{
    DrawClosed(kSquare, "road.tga", 4, 5.0f);
    ShapeTest::t_ray nearCorner = Down(98, 97), moved = Down(120, 130);
    // (98, 97) is 13 squared away from (100, 100), so point 2 is picked; the shape leaves the set
    // while it is being edited.
    ASSERT_EQ(m_set->PickShapeForEdit(nearCorner.origin, nearCorner.direction), 1);
    EXPECT_TRUE(Shapes().empty());
    // For a closed shape, the edit buffer repeats its first point at the end.
    EXPECT_EQ(EditPoints(m_set.get()),
              (std::vector<t_shape_point>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    EXPECT_EQ(m_set->GetPickedPoint(), 2);

    m_set->MovePickedPoint(moved.origin, moved.direction);
    // CommitEdit drops the repeated first point again and gives the shape back its mode, name,
    // kind and height.
    m_set->CommitEdit();
    ASSERT_EQ(Shapes().size(), 1u);
    CShape *shape = Shapes()[0];
    EXPECT_EQ(PointsOf(shape), (std::vector<t_shape_point>{{0, 0}, {100, 0}, {120, 130}, {0, 100}}));
    EXPECT_EQ(shape->GetMode(), kShapeClosed);
    EXPECT_EQ(shape->GetName(), "road.tga");
    EXPECT_EQ(shape->GetKindValue(), 4);
    EXPECT_EQ(shape->GetHeight(), 5.0f);
    EXPECT_GT(shape->GetTriangleCount(), 0);
    EXPECT_EQ(m_set->GetEditCount(), 0);
}

TEST_F(ShapeEdit, MovingTheFirstPointOfAClosedShapeMovesItsCopy)
{
    DrawClosed(kSquare);
    ShapeTest::t_ray first = Down(1, 1), moved = Down(-20, -10);
    // (1, 1) is nearest to index 0, the first point rather than its copy at index 4.
    ASSERT_EQ(m_set->PickShapeForEdit(first.origin, first.direction), 1);
    ASSERT_EQ(m_set->GetPickedPoint(), 0);
    m_set->MovePickedPoint(moved.origin, moved.direction);
    // Moving the first point also moves the copy at the end, so both commit as one point.
    EXPECT_EQ(EditPoints(m_set.get()),
              (std::vector<t_shape_point>{{-20, -10}, {100, 0}, {100, 100}, {0, 100}, {-20, -10}}));
    m_set->CommitEdit();
    EXPECT_EQ(PointsOf(Shapes()[0]), (std::vector<t_shape_point>{{-20, -10}, {100, 0}, {100, 100}, {0, 100}}));
}

TEST_F(ShapeEdit, AnOpenShapeIsPickedAndCommittedOpen)
{
    DrawOpen({{0, 0}, {100, 0}, {200, 50}}, 6.0f, 2.0f);
    // (100, 5) picks the middle point; an open shape's buffer has no repeated point.
    ShapeTest::t_ray middle = Down(100, 5), moved = Down(100, -40);
    ASSERT_EQ(m_set->PickShapeForEdit(middle.origin, middle.direction), 1);
    EXPECT_EQ(EditPoints(m_set.get()), (std::vector<t_shape_point>{{0, 0}, {100, 0}, {200, 50}}));
    m_set->MovePickedPoint(moved.origin, moved.direction);
    m_set->CommitEdit();
    ASSERT_EQ(Shapes().size(), 1u);
    EXPECT_EQ(PointsOf(Shapes()[0]), (std::vector<t_shape_point>{{0, 0}, {100, -40}, {200, 50}}));
    EXPECT_EQ(Shapes()[0]->GetMode(), kShapeOpen);
    EXPECT_EQ(Shapes()[0]->GetWidth(), 6.0f);
}

TEST_F(ShapeEdit, PickingNothingEmptiesTheEditBuffer)
{
    DrawClosed(kSquare);
    ShapeTest::t_ray a = Down(500, 500);
    m_set->BeginShape(a.origin, a.direction, "road.tga", 0, 10.0f, 5.0f);
    ASSERT_EQ(m_set->GetEditCount(), 2);
    // A missed pick also throws away the shape that BeginShape had started.
    EXPECT_EQ(m_set->PickShapeForEdit(a.origin, a.direction), 0);
    EXPECT_EQ(m_set->GetEditCount(), 0);
    EXPECT_EQ(m_set->GetPickedPoint(), -1);
    // With no picked point, MovePickedPoint and CommitEdit change nothing, and the square stays in
    // the set.
    m_set->MovePickedPoint(a.origin, a.direction);
    m_set->CommitEdit();
    EXPECT_EQ(Shapes().size(), 1u);
}

TEST_F(ShapeEdit, RemoveShapeAtTakesTheShapeWithTheNearestPoint)
{
    DrawClosed(kSquare, "first.tga");
    DrawClosed({{10, 10}, {60, 10}, {60, 60}}, "second.tga");
    ShapeTest::t_ray between = Down(6, 6);  // 6² + 6² = 72 from (0, 0), 4² + 4² = 32 from (10, 10)
    // The second shape's (10, 10) is nearer, so that shape is removed, not the square.
    m_set->RemoveShapeAt(between.origin, between.direction);
    ASSERT_EQ(Shapes().size(), 1u);
    EXPECT_EQ(Shapes()[0]->GetName(), "first.tga");
    ShapeTest::t_ray away = Down(50, 50);
    // (50, 50) is not near any point of the square, so nothing is removed.
    m_set->RemoveShapeAt(away.origin, away.direction);
    EXPECT_EQ(Shapes().size(), 1u);
}

// The shape's surface afterwards is the one its remaining points make.
TEST_F(ShapeEdit, DeletePointAtRebuildsTheSurface)
{
    // The first outline has an extra point at (100, 0); without it, it is the same as the
    // reference.
    DrawClosed({{0, 0}, {100, 0}, {200, 0}, {200, 100}, {0, 100}});
    DrawClosed({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, "reference.tga");
    CShape *edited = Shapes()[0], *reference = Shapes()[1];
    ShapeTest::t_ray middle = Down(100, 2);
    // (100, 2) is 4 squared away from (100, 0), so that point is deleted.
    m_set->DeletePointAt(middle.origin, middle.direction);
    ASSERT_EQ(Shapes().size(), 2u);
    EXPECT_EQ(PointsOf(edited), PointsOf(reference));
    ASSERT_EQ(edited->GetVertexCount(), reference->GetVertexCount());
    // Exact equality of positions and colours shows the surface is rebuilt only from the remaining
    // points.
    for (int i = 0; i < edited->GetVertexCount(); ++i) {
        EXPECT_EQ(edited->GetVertices()[i].x, reference->GetVertices()[i].x);
        EXPECT_EQ(edited->GetVertices()[i].z, reference->GetVertices()[i].z);
        EXPECT_EQ(edited->GetVertices()[i].color, reference->GetVertices()[i].color);
    }
    EXPECT_EQ(edited->GetTriangleCount(), reference->GetTriangleCount());
}

TEST_F(ShapeEdit, DeletingAPointOfATwoPointShapeDeletesIt)
{
    DrawOpen({{0, 0}, {100, 0}});
    ShapeTest::t_ray end = Down(100, 0);
    // Deleting a point here leaves a single point, and the whole shape is removed.
    m_set->DeletePointAt(end.origin, end.direction);
    EXPECT_TRUE(Shapes().empty());
}

// Deleted shapes leave the tree: culling afterwards finds nothing (and reads no freed
// shape, which the address sanitizer would report).
TEST_F(ShapeEdit, ClearTakesEveryShapeOutOfTheTree)
{
    DrawClosed(kSquare);
    DrawOpen({{0, 0}, {500, 500}});
    m_set->Clear();
    EXPECT_EQ(m_set->GetShapes()->num(), 0);
    const float eye[3] = {0, 100, 0};
    const float allInside[1][4] = {{0, 0, 0, 1}};
    std::vector<t_render_queue_entry> queue(kRenderQueueCapacity);
    int count = 0;
    // The same single plane queues a shape in the culling test, so a count of 0 shows the tree no
    // longer holds either shape.
    m_tree->CullFrustum(m_tree->GetRoot(), eye, allInside, 1, 1, queue.data(), &count);
    EXPECT_EQ(count, 0);
}

}  // namespace
