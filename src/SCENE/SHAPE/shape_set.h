#pragma once

#include "COMMON/tglist.h"
#include "SCENE/SHAPE/shape.h"

#include <cstdint>
#include <string>

class CRendDevice;
class CSceneOctree;

// The most points the edit buffer holds.
constexpr int kShapeEditCapacity = 1024;

// FinishShape's close modes.
enum : int {
    kCloseNever = 0,
    kCloseAlways = 1,
    kCloseWhenNextToFirst = 2,  // when the last point lies next to the first
};

// A scene's shapes, in the order they were made, with the edit buffer that makes them:
// points placed, moved and taken back one pick ray at a time on the edit plane
// y = edit height, and the shapes file that keeps them.
class CShapeSet {
public:
    // The device gives the shapes' textures and the tree files them; both must outlive
    // the set.
    CShapeSet(CRendDevice *device, CSceneOctree *tree);
    // Deletes every shape.
    virtual ~CShapeSet();
    CShapeSet(const CShapeSet &) = delete;
    CShapeSet &operator=(const CShapeSet &) = delete;

    // Adds the shapes of a shapes file after those held: 1. 0, with a logged line, when
    // the file does not open or holds anything but the expected tokens or a shape of
    // more than 1,023 points; the shapes read before stay. The edit buffer is used up.
    virtual int Read(const char *path);
    // Writes every shape to the file, replacing it whole: 1. 0, with a logged line and
    // the old file kept, when it cannot be written or a name cannot be kept in it.
    virtual int Write(const char *path);

    // Adds an edit point where the ray meets the edit plane: the first one twice (the
    // second follows the ray); one next to the first point closes the outline and one
    // past 1,023 points finishes it open, each making a shape. 0 when the ray misses.
    virtual int AddPoint(const float origin[3], const float direction[3]);
    // Starts an edit with these values, then adds the ray's point.
    virtual void BeginShape(const float origin[3], const float direction[3], const char *name, int32_t kindValue,
                            float width, float height);
    // Deletes the shape with a point nearest the ray's meeting point.
    virtual void RemoveShapeAt(const float origin[3], const float direction[3]);
    // Makes a shape of the edit points and empties the buffer; a closed one leaves out
    // the last point, which followed the ray. A null name takes the edit name.
    virtual void FinishShape(int closeMode, const char *name);
    // Sets the edit values, then FinishShape.
    virtual void FinishShapeWith(int closeMode, const char *name, int32_t kindValue, float width, float height);
    // The last edit point follows the ray.
    virtual void MoveLastPoint(const float origin[3], const float direction[3]);
    // Takes the shape picked by the ray into the edit buffer, with its picked point, and
    // deletes it: 1. 0, the buffer empty, when the ray picks none.
    virtual int PickShapeForEdit(const float origin[3], const float direction[3]);
    // The picked edit point follows the ray (and the closing copy of the first point).
    virtual void MovePickedPoint(const float origin[3], const float direction[3]);
    // Makes a shape of the edit buffer again, closed when it was taken from a closed one.
    virtual void CommitEdit();
    // Takes the picked point out of the picked shape and rebuilds its surface; a shape
    // of 2 points or fewer is deleted instead.
    virtual void DeletePointAt(const float origin[3], const float direction[3]);
    // Deletes every shape.
    virtual void Clear();

    TGList<CShape *> *GetShapes() { return &m_shapes; }
    int GetEditCount() const { return m_editCount; }
    const t_shape_point *GetEditPoints() const { return m_editPoints; }
    int GetPickedPoint() const { return m_pickedPoint; }

private:
    // The shape with the point nearest the ray's meeting point, and that point; null
    // when no shape has a point within reach.
    CShape *PickShape(const float origin[3], const float direction[3], int *pointIndex);
    // Makes a shape of the first count edit points, appends it and empties the buffer.
    void MakeShape(int count, int32_t mode, const std::string &name);
    void DeleteShape(CShape *shape);
    // Where the ray meets the edit plane.
    bool MeetEditPlane(const float origin[3], const float direction[3], t_shape_point *point) const;
    // True when the point lies next to the first edit point, close enough to close.
    bool NextToFirst(const t_shape_point &point) const;

    CRendDevice *m_device;
    CSceneOctree *m_tree;
    int m_editCount = 0;
    t_shape_point m_editPoints[kShapeEditCapacity] = {};
    int m_pickedPoint = -1;
    bool m_editClosed = false;
    float m_editHeight = 0.0f;
    float m_editWidth = 0.0f;
    int32_t m_editKindValue = 0;
    std::string m_editName;
    TGList<CShape *> m_shapes;
};
