#include "triangulation/sidewalk.h"

#include "COMMON/fpu_precision.h"
#include "triangulation/tri_memory.h"

#include <initializer_list>

namespace {

// Engine options of the passes: crossings resolved and strict, both integrity tests,
// and for the open strip the group regions (0x200 rides along unused).
constexpr int kCleaningOptions = 0x63;
constexpr int kStripOptions = 0x363;
constexpr double kCleaningScale = 0.1;
constexpr double kStripScale = 0.01;
constexpr double kFinalScale = 0.1;
constexpr int kOutlineFormat = CTriangle::kOutXYFloat;
constexpr int kMeshFormat = CTriangle::kOutXYZFloat | CTriangle::kOutWeightFloat;
constexpr double kMergeTolerance = 0.0005;
constexpr int kSolidPart = 1;
constexpr int kOutsidePart = 0;
constexpr int kSolidGroup = 1;
constexpr int kFadeGroup = 2;

}  // namespace

CSideWalk::CSideWalk() = default;

CSideWalk::~CSideWalk()
{
    Done();
}

int CSideWalk::SetData(void *points, int n, int stride, int mode, float width, float width2)
{
    if (n < 2 || !(width > 0.0f))
        return 0;
    m_points = points;
    m_count = n;
    m_stride = stride;
    m_mode = mode;
    m_width = width;
    m_width2 = width2;
    if (n > 0x7FFFFFFF / 64 || !m_tri.Init(8 * n, 8 * n))
        return 0;
    PushFPUPrecision();
    SetFPUPrecisionBits();
    int result = mode ? SetClosed() : SetOpen();
    PopFPUPrecision();
    m_points = nullptr;  // the caller's points, or a copy now freed
    return result;
}

int CSideWalk::GetTris(void **verts, int &nverts, int **indices, int &ntris)
{
    if (m_mode)
        return m_tri.GetOuterShapeTris(verts, nverts, indices, ntris, kMeshFormat);
    return m_tri.GetInnerTris(verts, nverts, indices, ntris, kMeshFormat);
}

void CSideWalk::DeleteTris(void *verts, int *indices)
{
    if (m_mode)
        m_tri.DeleteOuterShapeTris(verts, indices);
    else
        m_tri.DeleteInnerTris(verts, indices);
}

void CSideWalk::Done()
{
    m_tri.Done();
}

void CSideWalk::AddQuantised(const float *xy, double w)
{
    m_tri.AddPoint(RoundNumber(xy[0]), RoundNumber(xy[1]), w);
}

int CSideWalk::KeepDistinctPoints(float *kept, int n, bool closed)
{
    int count = 0;
    for (int i = 0; i < n; ++i) {
        float x = X(i), y = Y(i);
        if (count > 0 && RoundNumber(x) == RoundNumber(kept[2 * count - 2]) &&
            RoundNumber(y) == RoundNumber(kept[2 * count - 1]))
            continue;
        kept[2 * count] = x;
        kept[2 * count + 1] = y;
        ++count;
    }
    if (closed && count > 1 && RoundNumber(kept[0]) == RoundNumber(kept[2 * count - 2]) &&
        RoundNumber(kept[1]) == RoundNumber(kept[2 * count - 1]))
        --count;
    m_points = kept;
    m_stride = 2 * sizeof(float);
    m_count = count;
    return count;
}

// Closed outline: a first pass finds the outer boundary of what the input encloses (its
// crossings resolved, counter-clockwise), a second triangulates that boundary with its
// offset outline around it.
int CSideWalk::SetClosed()
{
    m_tri.Settings(kCleaningOptions, 0.0, 0.0);
    m_tri.SetScale(kCleaningScale);
    for (int i = 0; i < m_count; ++i) {
        float xy[2] = {X(i), Y(i)};
        AddQuantised(xy, 1.0);
    }
    for (int i = 0; i < m_count; ++i)
        m_tri.AddEdge(i, (i + 1) % m_count, 0);
    if (!m_tri.Triangulate())
        return 0;
    void *outline = nullptr;
    int length = 0;
    if (!m_tri.GetOuterShape(&outline, length, kOutlineFormat))
        return 0;
    // The outline's points may fall together once quantised: a side of length zero has no
    // outside to offset to.
    m_points = outline;
    m_stride = 2 * sizeof(float);
    int m = KeepDistinctPoints(static_cast<float *>(outline), length, true);
    if (m < 3) {
        m_tri.DeleteShape(outline, nullptr);
        return 0;
    }
    m_tri.Reset();
    m_mode = 1;
    for (int j = 0; j < m; ++j) {
        float xy[2] = {X(j), Y(j)};
        AddQuantised(xy, 1.0);
    }
    for (int j = 0; j < m; ++j)
        m_tri.AddEdge(j, (j + 1) % m, 0);
    int offsets = 0;
    for (int j = 0; j < m; ++j) {
        float corner[4];
        int k = 0;
        InPoints(j, 0, corner, k);
        for (int c = 0; c < k; ++c)
            AddQuantised(corner + 2 * c, 0.0);
        offsets += k;
    }
    for (int j = 0; j < offsets; ++j)
        m_tri.AddEdge(m + j, m + (j + 1) % offsets, 0);
    m_tri.DeleteShape(outline, nullptr);
    return m_tri.Triangulate();
}

// Open polyline: a strip pass triangulates solid boxes around the segments and fade boxes
// around those, each box with its joins a group; the boundaries of the solid part and of
// the outside then make the final mesh.
int CSideWalk::SetOpen()
{
    float *kept = static_cast<float *>(tri_memory::Reallocate(nullptr, 2 * sizeof(float) * size_t(m_count)));
    if (!kept)
        return 0;
    if (KeepDistinctPoints(kept, m_count, false) < 2) {
        tri_memory::Release(kept);
        return 0;
    }
    m_tri.Settings(kStripOptions, 0.0, 0.0);
    m_tri.SetScale(kStripScale);
    int firstFadeGroup = AddSolidBoxes() + 1;
    AddFadeBoxes(firstFadeGroup);
    tri_memory::Release(kept);
    if (!m_tri.Triangulate())
        return 0;
    m_tri.PartId(firstFadeGroup, kSolidPart, 2);

    void *solid = nullptr, *outside = nullptr;
    int *solidLines = nullptr, *outsideLines = nullptr;
    int solidPoints = 0, solidCount = 0, outsidePoints = 0, outsideCount = 0;
    if (!m_tri.GetGroupShapeL(kSolidPart, &solid, solidPoints, &solidLines, solidCount,
                              kOutlineFormat, kMergeTolerance))
        return 1;  // the strip pass stands
    if (!m_tri.GetGroupShapeL(kOutsidePart, &outside, outsidePoints, &outsideLines, outsideCount,
                              kOutlineFormat, kMergeTolerance)) {
        m_tri.DeleteShape(solid, solidLines);
        return 1;
    }
    m_tri.Reset();
    m_tri.Settings(kStripOptions, 0.0, 0.0);
    m_tri.SetScale(kFinalScale);
    const float *xy = static_cast<const float *>(solid);
    for (int i = 0; i < solidPoints; ++i)
        m_tri.AddPoint(xy[2 * i], xy[2 * i + 1], 1.0);
    for (int i = 0; i < solidCount; ++i)
        m_tri.AddEdge(solidLines[2 * i], solidLines[2 * i + 1], kSolidGroup);
    xy = static_cast<const float *>(outside);
    for (int i = 0; i < outsidePoints; ++i)
        m_tri.AddPoint(xy[2 * i], xy[2 * i + 1], 0.0);
    // The outside's boundary turned around: the strip and its fade on its left.
    for (int i = 0; i < outsideCount; ++i)
        m_tri.AddEdge(solidPoints + outsideLines[2 * i + 1], solidPoints + outsideLines[2 * i],
                      kFadeGroup);
    m_tri.DeleteShape(solid, solidLines);
    m_tri.DeleteShape(outside, outsideLines);
    return m_tri.Triangulate();
}

// One box per segment at half-width `width`, points 4s..4s+3; each box with the joins to
// the next one is a group. Returns the last group.
int CSideWalk::AddSolidBoxes()
{
    float box[6][2];
    auto addBox = [&](int s) {
        LinePoints(s, box, m_width);
        for (int corner : {1, 2, 4, 5})
            AddQuantised(box[corner], 1.0);
    };
    int group = 1;
    addBox(0);
    m_tri.AddEdge(3, 0, group);
    int k = 1;  // the previous box's second point
    for (int s = 1; s <= m_count - 2; ++s) {
        int o = k + 3;  // the new box's first point
        addBox(s);
        m_tri.AddEdge(k - 1, k, group);
        bool pastEnd = m_tri.InPointOrient(k + 1, k, o + 3) == 1;
        if (pastEnd) {
            m_tri.AddEdge(k, o + 3, group);
            m_tri.AddEdge(o + 3, k + 1, group);
        }
        if (m_tri.InPointOrient(k + 1, k, o) == 1) {
            m_tri.AddEdge(k, o, group);
            m_tri.AddEdge(o, k + 1, group);
        } else if (!pastEnd) {
            m_tri.AddEdge(k, k + 1, group);
        }
        m_tri.AddEdge(k + 1, k + 2, group);
        ++group;
        m_tri.AddEdge(o, o + 1, group);
        m_tri.AddEdge(o + 2, o + 3, group);
        m_tri.AddEdge(o + 3, o, group);
        k = o + 1;
    }
    int q = k - 1;
    m_tri.AddEdge(q, q + 1, group);
    m_tri.AddEdge(q + 1, q + 2, group);
    m_tri.AddEdge(q + 2, q + 3, group);
    return group;
}

// One fade box per segment after the solid ones, joined across each bend, the outer side
// of a sharp bend bevelled; the groups count on from `group`.
void CSideWalk::AddFadeBoxes(int group)
{
    int next = 4 * (m_count - 1);  // the first point after the solid boxes
    float box[6][2];
    auto addBox = [&](int s) {
        LinePoints2(s, box, m_width, m_width2);
        for (int corner : {1, 2, 4, 5})
            AddQuantised(box[corner], 0.0);
        int o = next;
        next += 4;
        return o;
    };
    int o = addBox(0);
    m_tri.AddEdge(o, o + 1, group);
    m_tri.AddEdge(o + 2, o + 3, group);
    m_tri.AddEdge(o + 3, o, group);
    int r = o + 1, l = o + 2;  // the previous fade box's end
    for (int s = 1; s <= m_count - 2; ++s) {
        o = addBox(s);
        float bevel[2][2];
        auto addBevel = [&]() {
            m_tri.AddPoint(bevel[0][0], bevel[0][1], 0.0);
            m_tri.AddPoint(bevel[1][0], bevel[1][1], 0.0);
            next += 2;
        };
        if (m_tri.InPointOrient(l, r, o + 3) == 1) {
            if (m_tri.InPointOrient(l, r, o + 1) == -1 && LineCorner(s, 1, bevel)) {
                addBevel();
                m_tri.AddEdge(r, o + 3, group);
                m_tri.AddEdge(o + 3, o + 4, group);
                m_tri.AddEdge(o + 4, o + 5, group);
                m_tri.AddEdge(o + 5, l, group);
            } else {
                m_tri.AddEdge(r, o + 3, group);
                m_tri.AddEdge(o + 3, l, group);
            }
        } else if (m_tri.InPointOrient(l, r, o) == 1) {
            if (m_tri.InPointOrient(l, r, o + 2) == -1 && LineCorner(s, 0, bevel)) {
                addBevel();
                m_tri.AddEdge(r, o + 4, group);
                m_tri.AddEdge(o + 4, o + 5, group);
                m_tri.AddEdge(o + 5, o, group);
                m_tri.AddEdge(o, l, group);
            } else {
                m_tri.AddEdge(r, o, group);
                m_tri.AddEdge(o, l, group);
            }
        } else {
            m_tri.AddEdge(r, l, group);
        }
        ++group;
        m_tri.AddEdge(o, o + 1, group);
        m_tri.AddEdge(o + 2, o + 3, group);
        m_tri.AddEdge(o + 3, o, group);
        r = o + 1;
        l = o + 2;
    }
    m_tri.AddEdge(r, l, group);
}
