/*
 * Keeps the scene's shapes in a list and runs the edit buffer that makes and changes them. Pick
 * rays become points on the edit plane y = edit height. AddPoint, MoveLastPoint and
 * MovePickedPoint fill the buffer, and FinishShape, CommitEdit and AddPoint's closing or
 * overflowing click turn it into a shape through MakeShape, which empties it. Editing a shape
 * copies its points into the buffer and deletes the shape, so it exists again only once the edit
 * is committed. While an outline is edited, its last buffer point either follows the ray or
 * repeats the first point, and a closed shape is made without that point.
 */
#include "SCENE/SHAPE/shape_set.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/SHAPE/shape_plane.h"

#include <algorithm>
#include <new>

namespace {

// A point within this squared distance of the first edit point closes the outline.
constexpr float kCloseSquaredDistance = 200.0f;

// Clicks past this many edit points finish the shape open.
constexpr int kMaxClickedPoints = 1023;

}  // namespace

CShapeSet::CShapeSet(CRendDevice *device, CSceneOctree *tree) : m_device(device), m_tree(tree)
{
}

CShapeSet::~CShapeSet()
{
    Clear();
}

int CShapeSet::AddPoint(const float origin[3], const float direction[3])
{
    t_shape_point point;
    if (!MeetEditPlane(origin, direction, &point))
        return 0;
    if (m_editCount == 0) {
        // The first click fills two slots: the first point, and a second one that MoveLastPoint
        // drags with the ray.
        m_editPoints[0] = m_editPoints[1] = point;
        m_editCount = 2;
        return 1;
    }
    // With the first point at (0, 0), a click at (10, 5) is 125 squared units away, under 200, so
    // it closes the outline instead of being added.
    bool closes = NextToFirst(point);
    // Once 1023 points are held, a click that does not close finishes the shape open with those
    // points, and the clicked point is not added.
    if (!closes && m_editCount < kMaxClickedPoints) {
        m_editPoints[m_editCount++] = point;
        return 1;
    }
    // The closing click is not stored itself: the last buffer point, which followed the ray, is
    // the one FinishShape leaves out.
    FinishShapeWith(closes ? kCloseAlways : kCloseNever, m_editName.c_str(), m_editKindValue, m_editWidth,
                    m_editHeight);
    // FinishShape has already copied the name and MakeShape has emptied the buffer, so this only
    // resets the name for the next edit.
    m_editName.clear();
    return 1;
}

void CShapeSet::BeginShape(const float origin[3], const float direction[3], const char *name, int32_t kindValue,
                           float width, float height)
{
    m_editHeight = height;
    // A null name is stored as empty, which gives the shape no texture.
    m_editName = name ? name : "";
    m_editWidth = width;
    m_editKindValue = kindValue;
    m_editClosed = false;
    AddPoint(origin, direction);
}

void CShapeSet::RemoveShapeAt(const float origin[3], const float direction[3])
{
    int point;
    if (CShape *shape = PickShape(origin, direction, &point))
        DeleteShape(shape);
}

void CShapeSet::FinishShape(int closeMode, const char *name)
{
    // Copied first: the name may be the edit name itself.
    std::string shapeName = name ? name : m_editName;
    // kCloseWhenNextToFirst tests the last buffer point, the one following the ray, against the
    // first.
    bool closed = closeMode == kCloseAlways ||
                  (closeMode == kCloseWhenNextToFirst && m_editCount > 0 && NextToFirst(m_editPoints[m_editCount - 1]));
    if (closed)
        MakeShape(m_editCount > 0 ? m_editCount - 1 : 0, kShapeClosed, shapeName);
    else
        MakeShape(m_editCount, kShapeOpen, shapeName);
}

void CShapeSet::FinishShapeWith(int closeMode, const char *name, int32_t kindValue, float width, float height)
{
    m_editKindValue = kindValue;
    m_editWidth = width;
    m_editHeight = height;
    FinishShape(closeMode, name);
}

void CShapeSet::MoveLastPoint(const float origin[3], const float direction[3])
{
    t_shape_point point;
    // Nothing happens when the buffer is empty, so there is always a point to move.
    if (m_editCount > 0 && MeetEditPlane(origin, direction, &point))
        m_editPoints[m_editCount - 1] = point;
}

int CShapeSet::PickShapeForEdit(const float origin[3], const float direction[3])
{
    int point;
    CShape *shape = PickShape(origin, direction, &point);
    // A miss also ends any edit in progress: the buffer is emptied and no point is picked.
    if (!shape) {
        m_editCount = 0;
        m_pickedPoint = -1;
        return 0;
    }
    m_editClosed = shape->IsClosed();
    int count = shape->GetPointCount();
    // The closing copy below needs one more slot, so a closed shape can be edited only with at
    // most 1023 points.
    ASSERT(count + (m_editClosed ? 1 : 0) <= kShapeEditCapacity);
    std::copy(shape->GetPoints(), shape->GetPoints() + count, m_editPoints);
    m_editCount = count;
    m_editName = shape->GetName();
    m_editWidth = shape->GetWidth();
    m_editHeight = shape->GetHeight();
    m_editKindValue = shape->GetKindValue();
    m_pickedPoint = point;
    // Everything the edit needs has been copied by now, because the shape is freed here.
    DeleteShape(shape);
    if (m_editClosed)
        m_editPoints[m_editCount++] = m_editPoints[0];
    return 1;
}

void CShapeSet::MovePickedPoint(const float origin[3], const float direction[3])
{
    t_shape_point point;
    // The range test also rejects the -1 left by a missed pick and an index beyond a buffer
    // emptied since.
    if (m_pickedPoint < 0 || m_pickedPoint >= m_editCount || !MeetEditPlane(origin, direction, &point))
        return;
    m_editPoints[m_pickedPoint] = point;
    // Moving the first point of a closed outline also moves its closing copy, so the outline stays
    // closed.
    if (m_editClosed && m_pickedPoint == 0)
        m_editPoints[m_editCount - 1] = point;
}

void CShapeSet::CommitEdit()
{
    if (m_editCount == 0)
        return;
    if (m_editClosed)
        MakeShape(m_editCount - 1, kShapeClosed, m_editName);
    else
        MakeShape(m_editCount, kShapeOpen, m_editName);
    m_editName.clear();
}

void CShapeSet::DeletePointAt(const float origin[3], const float direction[3])
{
    int point;
    CShape *shape = PickShape(origin, direction, &point);
    if (!shape)
        return;
    // Removing a point from a shape of two or fewer would leave at most one, so the shape is
    // deleted instead.
    if (shape->GetPointCount() <= 2) {
        DeleteShape(shape);
        return;
    }
    shape->RemovePoint(point);
    // A failed rebuild leaves the shape listed with its points but without a surface.
    shape->Triangulate();
}

void CShapeSet::Clear()
{
    // node->next stays valid because the list's nodes are freed only after the loop; each shape's
    // destructor takes it out of the tree.
    for (t_list_node<CShape *> *node = FirstNode(&m_shapes); node; node = node->next)
        delete node->item;
    m_shapes.delete_all();
}

CShape *CShapeSet::PickShape(const float origin[3], const float direction[3], int *pointIndex)
{
    CShape *picked = nullptr;
    float pickedDistance = 0.0f;
    for (t_list_node<CShape *> *node = FirstNode(&m_shapes); node; node = node->next) {
        float distance;
        int point;
        if (node->item->IntersectSegment(origin, direction, &distance, &point) &&
            (!picked || distance < pickedDistance)) {
            picked = node->item;
            pickedDistance = distance;
            *pointIndex = point;
        }
    }
    return picked;
}

void CShapeSet::MakeShape(int count, int32_t mode, const std::string &name)
{
    CShape *shape = new (std::nothrow)
        CShape(m_device, m_tree, name, m_editKindValue, m_editPoints, count, mode, m_editWidth, m_editHeight);
    ASSERT(shape);
    // The shape is listed even when Triangulate fails, keeping its points without a surface.
    shape->Triangulate();
    // The list node is kept in the shape so that DeleteShape can unlink it without a search.
    shape->SetListNode(m_shapes.add_tail(shape));
    m_editCount = 0;
}

void CShapeSet::DeleteShape(CShape *shape)
{
    // The shape is unlinked before it is freed, and its destructor then takes it out of the tree.
    m_shapes.delete_node(shape->GetListNode());
    delete shape;
}

bool CShapeSet::MeetEditPlane(const float origin[3], const float direction[3], t_shape_point *point) const
{
    float hit[2];
    if (!MeetShapePlane(origin, direction, m_editHeight, hit))
        return false;
    *point = {hit[0], hit[1]};
    return true;
}

bool CShapeSet::NextToFirst(const t_shape_point &point) const
{
    float dx = point.x - m_editPoints[0].x;
    float dz = point.z - m_editPoints[0].z;
    // The comparison is on squared distance, so 200 means about 14.1 units.
    return dx * dx + dz * dz < kCloseSquaredDistance;
}
