// The fish's grid of neighbours: cells, the node pool and the queries.

#include "SCENE/FLOCKSET/spatial_grid2d.h"

#include "COMMON/reporters.h"

#include <algorithm>
#include <cmath>

namespace {

// The sizes the memory report counts: a pool node, a cell and the grid itself, as the
// system has always reported them.
constexpr int kNodeBytes = 16;
constexpr int kCellBytes = 40;
constexpr int kGridBytes = 60;

// The cells around a cell, in the order QueryAround visits them: the row above (z + 1),
// the cell's own row, the row below, each from x - 1 to x + 1.
constexpr int kAround[9][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};

}  // namespace

CSpatialGrid2D::CSpatialGrid2D(const float origin[3], float sizeX, float sizeZ, int cellsX, int cellsZ,
                               int poolCapacity)
    : m_origin{origin[0], origin[1], origin[2]},
      m_cellSizeX(sizeX / cellsX),
      m_cellSizeZ(sizeZ / cellsZ),
      m_sizeX(sizeX),
      m_sizeZ(sizeZ),
      m_cellsX(cellsX),
      m_cellsZ(cellsZ)
{
    ASSERT(cellsX > 0 && cellsZ > 0 && poolCapacity > 0);
    m_cells.resize(static_cast<size_t>(cellsX) * cellsZ);
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x)
            m_cells[static_cast<size_t>(z) * cellsX + x] = t_grid_cell{nullptr, 0, x, z};
    m_pool.resize(static_cast<size_t>(poolCapacity));
    for (int i = 0; i < poolCapacity; ++i)
        m_pool[i] = t_grid_node{nullptr, i + 1 < poolCapacity ? &m_pool[i + 1] : nullptr, nullptr};
    m_free = &m_pool[0];
}

CSpatialGrid2D::~CSpatialGrid2D() = default;

int CSpatialGrid2D::MemSize() const
{
    return static_cast<int>(m_pool.size()) * kNodeBytes + static_cast<int>(m_cells.size()) * kCellBytes +
           kGridBytes;
}

void CSpatialGrid2D::Clear()
{
    for (t_grid_cell &cell : m_cells) {
        while (cell.head)
            Unlink(cell.head->object);
    }
}

void CSpatialGrid2D::Unlink(t_grid_object *object)
{
    t_grid_node *node = object->node;
    t_grid_cell *cell = object->cell;
    if (node->prev)
        node->prev->next = node->next;
    else
        cell->head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    --cell->count;
    *node = t_grid_node{nullptr, m_free, nullptr};
    m_free = node;
    object->cell = nullptr;
    object->node = nullptr;
}

void CSpatialGrid2D::Place(const float position[3], t_grid_object *object)
{
    if (object->node)
        Unlink(object);
    int x = 0;
    int z = 0;
    CellOf(position, &x, &z);
    t_grid_cell *cell = &m_cells[static_cast<size_t>(z) * m_cellsX + x];
    t_grid_node *node = m_free;
    ASSERT(node);
    m_free = node->next;
    *node = t_grid_node{object, cell->head, nullptr};
    if (cell->head)
        cell->head->prev = node;
    cell->head = node;
    ++cell->count;
    object->cell = cell;
    object->node = node;
}

int CSpatialGrid2D::CellAlong(float offset, float size, float cellSize, int cells)
{
    // Written so that a position that is not a number lands in cell 0.
    if (!(offset > 0.0f))
        return 0;
    if (offset >= size)
        return cells - 1;
    return std::min(static_cast<int>(std::floor(offset / cellSize)), cells - 1);
}

void CSpatialGrid2D::CellOf(const float position[3], int *cellX, int *cellZ) const
{
    *cellX = CellAlong(position[0] - m_origin[0], m_sizeX, m_cellSizeX, m_cellsX);
    *cellZ = CellAlong(position[2] - m_origin[2], m_sizeZ, m_cellSizeZ, m_cellsZ);
}

const t_grid_cell *CSpatialGrid2D::GetCell(int cellX, int cellZ) const
{
    ASSERT(cellX >= 0 && cellX < m_cellsX && cellZ >= 0 && cellZ < m_cellsZ);
    return &m_cells[static_cast<size_t>(cellZ) * m_cellsX + cellX];
}

int CSpatialGrid2D::CollectCell(const t_grid_cell *cell, t_grid_object **out, int *count, int capacity)
{
    for (const t_grid_node *node = cell->head; node; node = node->next) {
        if (*count >= capacity)
            return 0;
        out[(*count)++] = node->object;
    }
    return *count < capacity ? 1 : 0;
}

int CSpatialGrid2D::CollectCellNear(const t_grid_cell *cell, const float point[3], t_grid_object **out, int *count,
                                    int capacity, float radius)
{
    for (const t_grid_node *node = cell->head; node; node = node->next) {
        const float *position = node->object->position;
        if (!(std::fabs(position[0] - point[0]) < radius || std::fabs(position[2] - point[2]) < radius))
            continue;
        if (*count >= capacity)
            return 0;
        out[(*count)++] = node->object;
    }
    return *count < capacity ? 1 : 0;
}

int CSpatialGrid2D::QueryBox(const float min[2], const float max[2], t_grid_object **out, int *count, int capacity)
{
    const float low[3] = {min[0], 0.0f, min[1]};
    const float high[3] = {max[0], 0.0f, max[1]};
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    CellOf(low, &x0, &z0);
    CellOf(high, &x1, &z1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            if (!CollectCell(GetCell(x, z), out, count, capacity))
                return 0;
    return 1;
}

int CSpatialGrid2D::QueryAround(const t_grid_object *object, t_grid_object **out, int *count, int capacity,
                                float radius)
{
    ASSERT(object->cell);
    *count = 0;
    for (const auto &offset : kAround) {
        const int x = object->cell->x + offset[0];
        const int z = object->cell->z + offset[1];
        if (x < 0 || x >= m_cellsX || z < 0 || z >= m_cellsZ)
            continue;
        if (!CollectCellNear(GetCell(x, z), object->position, out, count, capacity, radius))
            break;
    }
    return 1;
}
