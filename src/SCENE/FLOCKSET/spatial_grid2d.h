#pragma once

#include <cstdint>
#include <vector>

struct t_grid_object;

// A cell's doubly linked list of filed objects, newest first, and the cell's
// coordinates.
struct t_grid_node {
    t_grid_object *object;
    t_grid_node *next;
    t_grid_node *prev;
};

struct t_grid_cell {
    t_grid_node *head;
    int32_t count;
    int32_t x;
    int32_t z;
};

// What the grid files: an object with a position, and the cell and list node the grid
// keeps it in (none until it is placed). Owners derive their records from it.
struct t_grid_object {
    float position[3];
    t_grid_cell *cell = nullptr;
    t_grid_node *node = nullptr;
};

// A uniform grid of buckets over the x-z plane, for finding neighbours without
// looking at every object. Its list nodes come from a fixed pool made with the grid,
// so filing an object never allocates; the pool must hold a node for every object
// filed at once. Positions outside the grid count in its border cells.
class CSpatialGrid2D {
public:
    // size x by size z from the origin (x, z; y is kept), in cells x by cells z, with
    // a pool of poolCapacity nodes.
    CSpatialGrid2D(const float origin[3], float sizeX, float sizeZ, int cellsX, int cellsZ, int poolCapacity);
    virtual ~CSpatialGrid2D();
    CSpatialGrid2D(const CSpatialGrid2D &) = delete;
    CSpatialGrid2D &operator=(const CSpatialGrid2D &) = delete;

    // The bytes the grid is counted as in the memory report.
    virtual int MemSize() const;
    // Takes every object out of the grid, which then holds nothing.
    virtual void Clear();
    // Files the object in the cell of the position (x, z), at the head of its list;
    // it leaves its former cell first. An empty pool is an assertion failure.
    virtual void Place(const float position[3], t_grid_object *object);
    // Appends, from *count on, the objects of every cell from the cell of min to the
    // cell of max (x, z pairs). 0 as soon as the output holds capacity entries, else 1.
    virtual int QueryBox(const float min[2], const float max[2], t_grid_object **out, int *count, int capacity);
    // The objects of the 3 x 3 cells around the placed object's cell (rows of z + 1,
    // z and z - 1, each from x - 1 to x + 1), itself included, that lie less than the
    // radius from its position along x or along z; the caller measures the true
    // distance. *count starts at 0; at most capacity entries. 1.
    virtual int QueryAround(const t_grid_object *object, t_grid_object **out, int *count, int capacity,
                            float radius);
    // The cell's objects appended from *count on; 0 when the output filled up, else 1.
    virtual int CollectCell(const t_grid_cell *cell, t_grid_object **out, int *count, int capacity);
    // The same for the objects less than the radius from the point along x or along z.
    virtual int CollectCellNear(const t_grid_cell *cell, const float point[3], t_grid_object **out, int *count,
                                int capacity, float radius);

    // The cell coordinates (x, z) of a position, clamped into the grid.
    void CellOf(const float position[3], int *cellX, int *cellZ) const;
    // The cell at the coordinates, which must lie in the grid.
    const t_grid_cell *GetCell(int cellX, int cellZ) const;

private:
    // One axis of CellOf.
    static int CellAlong(float offset, float size, float cellSize, int cells);
    void Unlink(t_grid_object *object);

    std::vector<t_grid_node> m_pool;
    t_grid_node *m_free = nullptr;
    std::vector<t_grid_cell> m_cells;  // row by row of z
    float m_origin[3];
    float m_cellSizeX;
    float m_cellSizeZ;
    float m_sizeX;
    float m_sizeZ;
    int m_cellsX;
    int m_cellsZ;
};
