/*
 * Builds closed shapes into a CMeshBuilder: quads, boxes made of six quads, solids of revolution,
 * extruded polygons and noisy ellipsoids. Each shape works out corners with a position, a normal
 * and surface coordinates (s, t) in model units, and turns the coordinates into texture
 * coordinates through t_uv_map::At. It hands every triangle to builder.Triangle, which sets the
 * winding from the normals, so corner order here is free. Cylinders and slabs reuse the lathe and
 * the extrusion under a placement they push and then pop. Ear clipping in TriangulatePolygon
 * supplies the extrusion caps.
 */
#include "mesh_shapes.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace {

// Shoelace sum, positive when the points run counter-clockwise with x right and y up: the unit
// square (0,0),(1,0),(1,1),(0,1) sums 0 + 1 + 1 + 0 = 2, giving 1. An empty polygon gives 0.
float SignedArea(const std::vector<t_vec2> &polygon)
{
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const t_vec2 &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Twice the signed area of a, b, c; positive when c lies to the left of a→b.
float Cross2(const t_vec2 &a, const t_vec2 &b, const t_vec2 &c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Strict test: a point on an edge counts as outside. Multiplying by sign lets one test serve
// either winding.
bool InsideTriangle(const t_vec2 &p, const t_vec2 &a, const t_vec2 &b, const t_vec2 &c, float sign)
{
    return Cross2(a, b, p) * sign > 0 && Cross2(b, c, p) * sign > 0 && Cross2(c, a, p) * sign > 0;
}

// A flat disc of the lathe's ring at height y, facing down (-1) or up (+1).
void AddLatheCap(CMeshBuilder &builder, const t_lathe &lathe, float radius, float y, float facing)
{
    t_vec3 normal{0, facing, 0};
    t_vec3 centre{0, y, 0};
    // The cap's texture covers its bounding square, a diameter on each side: s = p.x + radius runs
    // 0..2r and the centre sits at (r, r). With radius 0.5 the middle maps to At(0.5, 0.5, 1, 1).
    float size = 2 * radius;
    t_corner middle{centre, normal, lathe.uv.At(radius, radius, size, size)};
    for (int j = 0; j < lathe.segments; ++j) {
        t_corner ring[2];
        for (int k = 0; k < 2; ++k) {
            // The last segment's far corner lands at startAngle + 2π, and TurnSinCos snaps whole
            // turns exactly, so the ring closes on its first corner.
            float angle = lathe.startAngle + 2 * kPi * (j + k) / lathe.segments;
            float s, c;
            TurnSinCos(angle, s, c);
            t_vec3 p{radius * c, y, radius * s};
            ring[k] = {p, normal, lathe.uv.At(p.x + radius, p.z + radius, size, size)};
        }
        // The same call serves both caps; Triangle faces the result along `normal`.
        builder.Triangle(middle, ring[0], ring[1]);
    }
}

}  // namespace

void AddQuad(CMeshBuilder &builder, const t_vec3 &origin, const t_vec3 &sAxis, const t_vec3 &tAxis,
             const t_vec3 &normal, const t_uv_map &uv)
{
    // The axis lengths are the face's s and t extents, so per-unit maps tile in model units and
    // stretched maps span the whole quad.
    float s = Length(sAxis), t = Length(tAxis);
    t_corner c[4] = {{origin, normal, uv.At(0, 0, s, t)},
                     {origin + sAxis, normal, uv.At(s, 0, s, t)},
                     {origin + sAxis + tAxis, normal, uv.At(s, t, s, t)},
                     {origin + tAxis, normal, uv.At(0, t, s, t)}};
    // The two triangles share the diagonal c[0]–c[2]; every corner carries the same flat normal.
    builder.Triangle(c[0], c[1], c[2]);
    builder.Triangle(c[0], c[2], c[3]);
}

t_uv_map t_uv_map::Band(float v0, float v1, float unitsPerWidth)
{
    t_uv_map map;
    // vPerUnit stays 0, so v stretches from v1 to v0 over the face's height while u repeats: with
    // unitsPerWidth 4, a face 10 wide runs u from 0 to 2.5.
    map.uPerUnit = 1 / unitsPerWidth;
    map.v0 = v0;
    map.v1 = v1;
    return map;
}

t_uv_map t_uv_map::Tiled(float units)
{
    t_uv_map map;
    // u0 and v1 keep their defaults, so u = s / units and v = 1 - t / units.
    map.uPerUnit = map.vPerUnit = 1 / units;
    return map;
}

t_vec2 t_uv_map::At(float s, float t, float sLength, float tLength) const
{
    // A positive per-unit rate repeats from u0; otherwise s is taken as a fraction of the face's
    // length. A zero length gives fraction 0 rather than dividing by zero.
    float u = uPerUnit > 0 ? u0 + s * uPerUnit : u0 + (u1 - u0) * (sLength > 0 ? s / sLength : 0);
    // v falls as t rises, so t = 0 lands on v1. Example: Band(0.25, 0.5, 4) at t = 1.5 on a face 3
    // tall gives v = 0.5 - 0.25 × 0.5 = 0.375.
    float v = vPerUnit > 0 ? v1 - t * vPerUnit : v1 - (v1 - v0) * (tLength > 0 ? t / tLength : 0);
    return {u, v};
}

void AddBox(CMeshBuilder &builder, const t_vec3 &min, const t_vec3 &max, const t_uv_map &uv)
{
    t_vec3 size = max - min;
    // Sides: s runs left to right as seen from outside, t upwards.
    AddQuad(builder, {max.x, min.y, min.z}, {0, 0, size.z}, {0, size.y, 0}, {1, 0, 0}, uv);
    AddQuad(builder, {min.x, min.y, max.z}, {0, 0, -size.z}, {0, size.y, 0}, {-1, 0, 0}, uv);
    AddQuad(builder, {max.x, min.y, max.z}, {-size.x, 0, 0}, {0, size.y, 0}, {0, 0, 1}, uv);
    AddQuad(builder, {min.x, min.y, min.z}, {size.x, 0, 0}, {0, size.y, 0}, {0, 0, -1}, uv);
    // Top and bottom: s runs along +x on both, t along +z on top and along -z underneath.
    AddQuad(builder, {min.x, max.y, min.z}, {size.x, 0, 0}, {0, 0, size.z}, {0, 1, 0}, uv);
    AddQuad(builder, {min.x, min.y, max.z}, {size.x, 0, 0}, {0, 0, -size.z}, {0, -1, 0}, uv);
}

void AddLathe(CMeshBuilder &builder, const t_lathe &lathe)
{
    const std::vector<t_vec2> &profile = lathe.profile;
    // steps counts the segments between consecutive profile points.
    size_t steps = profile.size() - 1;
    // Each step's outward normal in the (radius, y) plane, and the profile length up to
    // each point for the texture's t.
    std::vector<t_vec2> stepNormal(steps);
    std::vector<float> along(profile.size(), 0);
    for (size_t i = 0; i < steps; ++i) {
        t_vec2 d = profile[i + 1] - profile[i];
        float length = Length(d);
        // (d.y, -d.x) turns the step a quarter turn clockwise in the (radius, y) plane: a step
        // straight up, d = (0, h), gives (1, 0), pointing outward. A step of zero length falls
        // back to (1, 0).
        stepNormal[i] = length > 0 ? t_vec2{d.y / length, -d.x / length} : t_vec2{1, 0};
        along[i + 1] = along[i] + length;
    }
    float total = along.back();
    // In smooth mode an interior point takes the normalised sum of the two steps that meet there.
    // End points keep their own step's normal. A zero sum falls back to (1, 0).
    auto normalAt = [&](size_t step, size_t point) {
        if (!lathe.smoothProfile)
            return stepNormal[step];
        t_vec2 n = stepNormal[step];
        if (point > 0 && point < steps)
            n = stepNormal[point - 1] + stepNormal[point];
        float length = Length(n);
        return length > 0 ? n * (1 / length) : t_vec2{1, 0};
    };
    for (size_t i = 0; i < steps; ++i) {
        for (int j = 0; j < lathe.segments; ++j) {
            t_corner quad[4];  // (i, j), (i, j + 1), (i + 1, j + 1), (i + 1, j)
            for (int k = 0; k < 4; ++k) {
                // k 2 and 3 use the upper point i + 1; k 1 and 2 use the next angle j + 1,
                // matching the order noted above.
                size_t point = i + static_cast<size_t>(k >= 2);
                int a = j + static_cast<int>(k == 1 || k == 2);
                float angle = lathe.startAngle + 2 * kPi * a / lathe.segments;
                float s, c;
                TurnSinCos(angle, s, c);
                const t_vec2 &p = profile[point];
                t_vec2 n = normalAt(i, point);
                // s is arc length around this ring, so it reaches the circumference at the last
                // segment and a stretched map ends exactly at u1. With radius 1 and 12 segments,
                // each segment spans about 0.524 in s.
                float circumference = 2 * kPi * p.x;
                // The normal turns with the same sine and cosine as the position, which keeps it
                // perpendicular to the surface of revolution.
                quad[k] = {{p.x * c, p.y, p.x * s},
                           {n.x * c, n.y, n.x * s},
                           lathe.uv.At(circumference * a / lathe.segments, along[point], circumference, total)};
            }
            // A point on the axis (x = 0) makes quad[0] and quad[1] coincide, leaving only the
            // other triangle with area; the mesh then closes as a fan to that point.
            if (profile[i].x > 0)
                builder.Triangle(quad[0], quad[1], quad[2]);
            if (profile[i + 1].x > 0)
                builder.Triangle(quad[0], quad[2], quad[3]);
        }
    }
    // Only ends off the axis need a disc. The bottom cap faces -y and the top +y.
    if (profile.front().x > 0)
        AddLatheCap(builder, lathe, profile.front().x, profile.front().y, -1);
    if (profile.back().x > 0)
        AddLatheCap(builder, lathe, profile.back().x, profile.back().y, 1);
}

void AddCylinder(CMeshBuilder &builder, const t_vec3 &base, float radius, float height, int segments,
                 const t_uv_map &uv)
{
    t_lathe lathe;
    lathe.profile = {{radius, 0}, {radius, height}};
    lathe.segments = segments;
    lathe.uv = uv;
    // Moving the lathe to `base` is scoped by the push and pop, so shapes added later are not
    // moved.
    builder.PushPlacement(Translation(base));
    AddLathe(builder, lathe);
    builder.PopPlacement();
}

// Ear clipping: repeatedly cut a convex corner whose triangle holds no other remaining point. The
// square 0,1,2,3 (counter-clockwise) gives (3,0,1) and then (1,2,3). Fewer than three points give
// no triangles.
std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<t_vec2> &polygon)
{
    std::vector<std::array<int, 3>> triangles;
    std::vector<int> left(polygon.size());
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = static_cast<int>(i);
    // The winding's sign turns "convex" into a positive Cross2 whichever way the outline runs.
    float sign = SignedArea(polygon) < 0 ? -1.0f : 1.0f;
    while (left.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < left.size() && !clipped; ++i) {
            int a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
            // Reflex and straight corners are never ears.
            if (Cross2(polygon[a], polygon[b], polygon[c]) * sign <= 0)
                continue;
            bool empty = true;
            for (int other : left)
                if (other != a && other != b && other != c &&
                    InsideTriangle(polygon[other], polygon[a], polygon[b], polygon[c], sign))
                    empty = false;
            if (!empty)
                continue;
            triangles.push_back({a, b, c});
            // Removing b ends the scan (clipped), and the next pass starts over on the shorter
            // ring.
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
        }
        // Only a polygon with collinear runs has no ear left: cut the first corner.
        if (!clipped) {
            // Each pass removes one point, so the loop always ends.
            triangles.push_back({left[left.size() - 1], left[0], left[1]});
            left.erase(left.begin());
        }
    }
    if (left.size() == 3)
        triangles.push_back({left[0], left[1], left[2]});
    return triangles;
}

void AddExtrusion(CMeshBuilder &builder, const std::vector<t_vec2> &outline, float z0, float z1,
                  const t_uv_map &sides, const t_uv_map &caps)
{
    // sign makes (d.y, -d.x) point outward for either winding: on a counter-clockwise outline, an
    // edge running +x gets (0, -1).
    float sign = SignedArea(outline) < 0 ? -1.0f : 1.0f;
    // The perimeter is the sides' s length, so a stretched map wraps the outline once; run is the
    // s at each edge's start.
    float perimeter = 0;
    for (size_t i = 0; i < outline.size(); ++i)
        perimeter += Length(outline[(i + 1) % outline.size()] - outline[i]);
    float depth = std::fabs(z1 - z0), run = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const t_vec2 &a = outline[i], &b = outline[(i + 1) % outline.size()];
        t_vec2 d = b - a;
        float length = Length(d);
        // Repeated points are skipped without moving run.
        if (length <= 0)
            continue;
        t_vec3 normal{sign * d.y / length, -sign * d.x / length, 0};
        t_corner c[4] = {{{a.x, a.y, z0}, normal, sides.At(run, 0, perimeter, depth)},
                         {{b.x, b.y, z0}, normal, sides.At(run + length, 0, perimeter, depth)},
                         {{b.x, b.y, z1}, normal, sides.At(run + length, depth, perimeter, depth)},
                         {{a.x, a.y, z1}, normal, sides.At(run, depth, perimeter, depth)}};
        builder.Triangle(c[0], c[1], c[2]);
        builder.Triangle(c[0], c[2], c[3]);
        run += length;
    }
    // The caps map over the outline's bounding box: s = x - low.x and t = y - low.y.
    t_vec2 low = outline[0], high = outline[0];
    for (const t_vec2 &p : outline) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    t_vec2 size = high - low;
    // The cap at z0 faces away from z1: with z0 = 0 and z1 = 2, it faces -z and the z1 cap faces
    // +z.
    float nearFacing = z0 < z1 ? -1.0f : 1.0f;
    for (const std::array<int, 3> &t : TriangulatePolygon(outline))
        for (float z : {z0, z1}) {
            t_vec3 normal{0, 0, z == z0 ? nearFacing : -nearFacing};
            t_corner c[3];
            for (int k = 0; k < 3; ++k) {
                const t_vec2 &p = outline[t[k]];
                c[k] = {{p.x, p.y, z}, normal, caps.At(p.x - low.x, p.y - low.y, size.x, size.y)};
            }
            // The same index triple serves both caps, since Triangle rewinds each one to face its
            // normal.
            builder.Triangle(c[0], c[1], c[2]);
        }
}

void AddSlab(CMeshBuilder &builder, const std::vector<t_vec2> &outline, float y0, float y1, const t_uv_map &uv)
{
    // A quarter turn about x takes the outline's y to z and the depth z to -y.
    builder.PushPlacement(RotationX(kPi / 2));
    // The turn maps (x, y, z) to (x, -z, y), so extruding z from -y1 to -y0 places the piece
    // between heights y1 and y0. TurnSinCos makes the quarter turn exact, so the faces stay on the
    // axes.
    AddExtrusion(builder, outline, -y1, -y0, uv, uv);
    builder.PopPlacement();
}

namespace {

struct t_blob_maker {
    CMeshBuilder &builder;
    const t_blob &blob;

    t_vec3 Surface(const t_vec3 &direction) const
    {
        // Noise is a function of the unit direction alone, so triangles sharing an edge compute
        // the same surface points and the blob stays closed. Roughness 0.2 with noise 0.5 gives r
        // = 1.1.
        float r = 1;
        if (blob.roughness > 0)
            r += blob.roughness *
                 FractalNoise(direction.x * 1.7f + 3.1f, direction.y * 1.7f + 5.3f, direction.z * 1.7f, 3, blob.seed);
        return blob.centre + t_vec3{direction.x * blob.radii.x, direction.y * blob.radii.y, direction.z * blob.radii.z} * r;
    }

    t_vec3 SmoothNormal(const t_vec3 &direction) const
    {
        // The normal of the unroughened ellipsoid at that direction: the gradient of the sum of (x
        // / radius)² over the axes, which ignores the noise.
        return Normalised({direction.x / blob.radii.x, direction.y / blob.radii.y, direction.z / blob.radii.z});
    }

    t_vec2 Projected(const t_vec3 &p, const t_vec3 &normal) const
    {
        // Projects along the dominant axis of the face's normal and uses the other two coordinates
        // in model units: a face turned mostly upward uses (x, z).
        float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
        if (ay >= ax && ay >= az)
            return blob.uv.At(p.x, p.z, 1, 1);
        if (ax >= az)
            return blob.uv.At(p.z, p.y, 1, 1);
        return blob.uv.At(p.x, p.y, 1, 1);
    }

    void Face(const t_vec3 &a, const t_vec3 &b, const t_vec3 &c, int depth) const
    {
        // Splits at the edge midpoints, pushed back onto the unit sphere, into four triangles.
        // depth levels give 4^depth triangles per octahedron face.
        if (depth > 0) {
            t_vec3 ab = Normalised(a + b), bc = Normalised(b + c), ca = Normalised(c + a);
            Face(a, ab, ca, depth - 1);
            Face(ab, b, bc, depth - 1);
            Face(ca, bc, c, depth - 1);
            Face(ab, bc, ca, depth - 1);
            return;
        }
        t_vec3 direction[3] = {a, b, c}, p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = Surface(direction[k]);
        t_vec3 flat = Normalised(Cross(p[1] - p[0], p[2] - p[0]));
        // Flips the face normal to point away from the centre: the sum minus 3 × centre is three
        // times the offset of the centroid from the centre.
        if (Dot(flat, p[0] + p[1] + p[2] - blob.centre * 3) < 0)
            flat = flat * -1;
        t_corner corner[3];
        for (int k = 0; k < 3; ++k) {
            // Smooth normals still project texture by the flat normal, so all three corners of a
            // triangle use one projection plane.
            t_vec3 normal = blob.smooth ? SmoothNormal(direction[k]) : flat;
            corner[k] = {p[k], normal, Projected(p[k], flat)};
        }
        builder.Triangle(corner[0], corner[1], corner[2]);
    }
};

}  // namespace

void AddBlob(CMeshBuilder &builder, const t_blob &blob)
{
    // Four equatorial axes in ring order, then the two poles. Each neighbouring pair joined with
    // each pole makes the octahedron's 8 faces.
    const t_vec3 axes[6] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}};
    t_blob_maker maker{builder, blob};
    for (int i = 0; i < 4; ++i)
        for (int pole = 4; pole < 6; ++pole)
            maker.Face(axes[i], axes[(i + 1) % 4], axes[pole], blob.subdivisions);
}
