#include "SCENE/TERRAIN/RGRID/regular_grid.h"

#include "DEVICE/draw_sink.h"
#include "DEVICE/rend_types.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Rim directions around a node centre, as (column step, row step) in half sizes: odd
// directions are corners, even ones edge midpoints. Walking them in order turns
// counter-clockwise seen from above.
constexpr int kRim[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

// The fans that cover the quadrants whose children are not refined, by the quadrant
// flags (bit k: child k drawn by this node): start direction and rim vertex count, and
// for two opposite quadrants a second fan, so that no fan crosses a refined quadrant.
struct t_fan {
    int start;
    int count;
};
constexpr t_fan kFans[16][2] = {
    {{0, 0}, {0, 0}}, {{6, 3}, {0, 0}}, {{0, 3}, {0, 0}}, {{6, 5}, {0, 0}},
    {{2, 3}, {0, 0}}, {{6, 3}, {2, 3}}, {{0, 5}, {0, 0}}, {{6, 7}, {0, 0}},
    {{4, 3}, {0, 0}}, {{4, 5}, {0, 0}}, {{0, 3}, {4, 3}}, {{4, 7}, {0, 0}},
    {{2, 5}, {0, 0}}, {{2, 7}, {0, 0}}, {{0, 7}, {0, 0}}, {{1, 9}, {0, 0}},
};

constexpr float kCullMargin = 0.05f;
constexpr int kFullDetail = 254;

}  // namespace

int CRegularGrid::Render(IDrawSink *device, const float camera[3], const float (*planes)[4], int planeCount)
{
    device->PushRenderState(RENDERSTATE_CULLMODE);
    device->SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_CW);
    std::memcpy(m_camera, camera, sizeof(m_camera));
    m_device = device;
    m_format = device->ConvertVertexFlags(VERTEXFLAG_XYZ);
    m_planes = planes;
    m_planeCount = planeCount;

    const float extent = static_cast<float>(m_n - 1) * m_spacing;
    t_box box = {{m_origin[0], 0, m_origin[2]}, {m_origin[0] + extent, 0, m_origin[2] + extent}};
    const int c = (m_n - 1) / 2;
    UpdateLod(c, c, c);
    RestrictLod();
    EmitNode(c, c, c, 0, 0, 0, box, 0xFF);
    FlushBatch();

    device->PopRenderState(RENDERSTATE_CULLMODE);
    return 1;
}

void CRegularGrid::UpdateLod(int x, int y, int h)
{
    if (h < 1)
        return;
    if (m_kept(x, y)) {
        m_lod(x, y) = kFullDetail;
    } else {
        // The distance is in world units, the edge 2h in grid cells: C and c are set
        // for that mix.
        const float e = std::fabs(m_camera[2] - (static_cast<float>(y) * m_spacing + m_origin[2])) +
                        std::fabs(m_camera[0] - (static_cast<float>(x) * m_spacing + m_origin[0])) +
                        std::fabs(m_camera[1] - m_heights(x, y));
        const float f = std::max(static_cast<float>(m_roughness(x, y)) * m_roughnessFactor, 1.0f);
        const float g = static_cast<float>(2 * h) * m_distanceFactor * f;
        if (!(e < g)) {
            m_lod(x, y) = 0;
            return;
        }
        m_lod(x, y) = static_cast<uint8_t>(1 + static_cast<int>(253 * std::min(1.0f, 2 * (1 - e / g))));
    }
    const int k = h / 2;
    for (const auto &step : kChildStep)
        UpdateLod(x + step[0] * k, y + step[1] * k, k);
}

// Neighbouring nodes differ by one level at most when every refined node has refined
// parents on the far side of its parent's border. The roughness propagation promises
// that only when distances and edges share a unit; the distance here is in world units
// and the edge in cells, so on gentle slopes a node can be refined next to a coarse
// region and leave a T-junction. Such nodes are taken back, coarse levels first, so
// that every level is final before the next one is checked against it.
void CRegularGrid::RestrictLod()
{
    const int c = (m_n - 1) / 2;
    if (m_lod(c, c) == 0)
        return;  // the children keep the last refined frame's values, already restricted
    std::vector<std::pair<int, int>> *parents = &m_refined[0], *children = &m_refined[1];
    parents->assign(1, {c, c});
    for (int h = c; h >= 2; h /= 2) {
        children->clear();
        const int k = h / 2;
        for (const auto &parent : *parents) {
            for (const auto &step : kChildStep) {
                const int x = parent.first + step[0] * k, y = parent.second + step[1] * k;
                if (m_lod(x, y) == 0)
                    continue;
                // The parent's same-size neighbours across the two sides this child touches.
                const int nx = parent.first + step[0] * 2 * h, ny = parent.second + step[1] * 2 * h;
                if ((nx >= 0 && nx < m_n && m_lod(nx, parent.second) == 0) ||
                    (ny >= 0 && ny < m_n && m_lod(parent.first, ny) == 0)) {
                    m_lod(x, y) = 0;
                    continue;
                }
                children->push_back({x, y});
            }
        }
        std::swap(parents, children);
    }
}

void CRegularGrid::EmitNode(int x, int y, int h, int quadrant, int depth, int entry, t_box box, int mask)
{
    if (depth <= kMaxDepth && m_planeCount > 0) {
        box.min[1] = m_nodes[entry].min;
        box.max[1] = m_nodes[entry].max;
        const int planes = std::min(m_planeCount, 8);
        for (int j = 0; j < planes; ++j) {
            if (!(mask & (1 << j)))
                continue;
            const float *plane = m_planes[j];
            float farthest = plane[3], nearest = plane[3];
            for (int axis = 0; axis < 3; ++axis) {
                const bool up = plane[axis] >= 0;
                farthest += plane[axis] * (up ? box.max[axis] : box.min[axis]);
                nearest += plane[axis] * (up ? box.min[axis] : box.max[axis]);
            }
            if (farthest <= -kCullMargin)
                return;
            if (nearest >= kCullMargin)
                mask &= ~(1 << j);  // wholly inside: the subtree needs no test against it
        }
    }

    const int k = h / 2;
    int flags = 15;
    if (h > 1) {
        flags = 0;
        for (int child = 0; child < 4; ++child)
            if (m_lod(x + kChildStep[child][0] * k, y + kChildStep[child][1] * k) == 0)
                flags |= 1 << child;
    }
    for (const t_fan &fan : kFans[flags])
        if (fan.count > 0)
            EmitFan(x, y, h, quadrant, fan.start, fan.count, flags == 15);

    if (h < 2)
        return;
    const float reach = static_cast<float>(h) * m_spacing;
    for (int child = 0; child < 4; ++child) {
        if (flags & (1 << child))
            continue;
        t_box part = box;
        // Keep the child's side of the box along x (axis 0) and z (axis 2).
        for (int axis = 0; axis < 2; ++axis) {
            const int a = axis * 2;
            if (kChildStep[child][axis] < 0)
                part.max[a] -= reach;
            else
                part.min[a] += reach;
        }
        const int childEntry = depth < kMaxDepth ? ChildEntry(entry, depth, child) : 0;
        EmitNode(x + kChildStep[child][0] * k, y + kChildStep[child][1] * k, k, child, depth + 1, childEntry, part,
                 mask);
    }
}

void CRegularGrid::EmitFan(int x, int y, int h, int quadrant, int start, int count, bool fullRing)
{
    if (m_batchCount >= kFlushAt)
        FlushBatch();

    float centre[3];
    float height = m_heights(x, y);
    if (fullRing) {
        // Morph the centre from the diagonal that the parent's fan drew through it.
        const float m = (quadrant == 1 || quadrant == 3) ? (m_heights(x - h, y - h) + m_heights(x + h, y + h)) / 2
                                                         : (m_heights(x - h, y + h) + m_heights(x + h, y - h)) / 2;
        height = m + (height - m) * static_cast<float>(m_lod(x, y)) / kFullDetail;
    }
    Vertex(x, y, height, centre);

    const int k = h / 2;
    int factor = 0;  // the last midpoint's blend factor, for midpoints on the grid border
    float previous[3];
    for (int i = 0; i < count; ++i) {
        const int direction = (start + i) % 8;
        const int dx = kRim[direction][0], dy = kRim[direction][1];
        const int u = x + dx * h, v = y + dy * h;
        height = m_heights(u, v);
        if (direction % 2 == 0 && i > 0 && i < count - 1) {
            const int nx = x + 2 * h * dx, ny = y + 2 * h * dy;
            bool trueHeight = false;
            if (nx >= 0 && nx < m_n && ny >= 0 && ny < m_n) {
                const int neighbour = m_lod(nx, ny);
                if (neighbour == 0)
                    continue;  // the coarser neighbour's edge runs straight through
                factor = std::max<int>(neighbour, m_lod(x, y));
                // A refined child of the neighbour on this edge has the midpoint as a
                // corner, always at its true height.
                if (h > 1) {
                    const int sx = dy != 0 ? k : 0, sy = dx != 0 ? k : 0;  // along the edge
                    const int cx = x + dx * (h + k), cy = y + dy * (h + k);
                    trueHeight = m_lod(cx - sx, cy - sy) != 0 || m_lod(cx + sx, cy + sy) != 0;
                }
            }
            if (!trueHeight) {
                const int ax = x + (dx == 0 ? -h : dx * h), ay = y + (dy == 0 ? -h : dy * h);
                const int bx = x + (dx == 0 ? h : dx * h), by = y + (dy == 0 ? h : dy * h);
                const float a = (m_heights(ax, ay) + m_heights(bx, by)) / 2;
                height = a + (height - a) * static_cast<float>(factor) / kFullDetail;
            }
        }
        float rim[3];
        Vertex(u, v, height, rim);
        if (i > 0) {
            std::memcpy(m_batch[m_batchCount + 0], centre, sizeof(centre));
            std::memcpy(m_batch[m_batchCount + 1], previous, sizeof(previous));
            std::memcpy(m_batch[m_batchCount + 2], rim, sizeof(rim));
            m_batchCount += 3;
        }
        std::memcpy(previous, rim, sizeof(rim));
    }
}

void CRegularGrid::Vertex(int x, int y, float height, float out[3]) const
{
    out[0] = m_origin[0] + static_cast<float>(x) * m_spacing;
    out[1] = height;
    out[2] = m_origin[2] + static_cast<float>(y) * m_spacing;
}

void CRegularGrid::FlushBatch()
{
    if (m_batchCount == 0)
        return;
    m_device->DrawPrimitive(PRIMITIVE_TRIANGLELIST, m_format, m_batch, m_batchCount);
    m_batchCount = 0;
}
