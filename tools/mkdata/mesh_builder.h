#pragma once

#include "xfile.h"

#include <functional>
#include <string>
#include <vector>

// A plain material of the colour, lit diffusely, with the texture (a bare name) when
// one is given.
t_x_material Material(const t_rgba &colour, const std::string &texture = {});

// One corner of a triangle as a shape makes it, in the shape's own space.
struct t_corner {
    t_vec3 position;
    t_vec3 normal;   // outward unit normal of the surface at the corner
    t_vec2 uv;
};

// Collects the triangles of one mesh, each placed by the current placement and
// tagged with the current material and vertex colour, then makes the X mesh.
//
// Triangles are wound from their normals: whatever order a shape gives the corners
// in, the triangle is stored clockwise seen from the side its normals point to.
// Closed shapes with outward normals therefore always have positive volume.
class CMeshBuilder {
public:
    // The index of a material; the first material added is current until another
    // is chosen.
    int AddMaterial(const t_x_material &material);
    void SetMaterial(int index);
    // Every vertex carries a colour once one is set (white before that).
    void SetColour(const t_rgba &colour);

    // Everything added until the matching PopPlacement is placed by `placement`,
    // then by the placements pushed before it.
    void PushPlacement(const t_placement &placement);
    void PopPlacement();

    // A triangle facing where its normals point. Triangles of no area are dropped.
    void Triangle(const t_corner &a, const t_corner &b, const t_corner &c);
    int TriangleCount() const { return static_cast<int>(m_materials.size()); }
    // Gives the corners of triangle `first` onwards texture coordinates from their
    // placed positions.
    void ProjectUVs(int first, const std::function<t_vec2(const t_vec3 &position)> &uvOf);

    // The mesh. With joinVertices, corners of equal position, texture coordinate
    // and colour share one vertex and equal normals one normal; without it every
    // corner is its own vertex in the order the triangles came, so that two
    // builders fed the same sequence of shapes give meshes of the same vertex order.
    t_x_mesh Build(const std::string &name, bool joinVertices = true) const;
    // A model of this one mesh: a root frame "Root" without a transform holding it.
    t_x_frame BuildModel(const std::string &meshName, bool joinVertices = true) const;

private:
    struct t_placed_corner {
        t_corner corner;
        t_rgba colour;
    };

    std::vector<t_x_material> m_materialList;
    int m_material = 0;
    t_rgba m_colour{1, 1, 1, 1};
    bool m_coloured = false;
    std::vector<t_placement> m_placements = std::vector<t_placement>(1);  // the identity
    std::vector<t_placed_corner> m_corners;  // three per triangle
    std::vector<int> m_materials;            // one per triangle
};
