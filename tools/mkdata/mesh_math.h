#pragma once

#include "COMMON/angles.h"

#include <cmath>

// Value-type vectors and affine placements for building meshes. Coordinates are the
// game's: left-handed, y up.

struct t_vec2 {
    float x, y;
};

struct t_vec3 {
    float x, y, z;
};

inline t_vec3 operator+(const t_vec3 &a, const t_vec3 &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline t_vec3 operator-(const t_vec3 &a, const t_vec3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline t_vec3 operator*(const t_vec3 &a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline t_vec2 operator+(const t_vec2 &a, const t_vec2 &b) { return {a.x + b.x, a.y + b.y}; }
inline t_vec2 operator-(const t_vec2 &a, const t_vec2 &b) { return {a.x - b.x, a.y - b.y}; }
inline t_vec2 operator*(const t_vec2 &a, float s) { return {a.x * s, a.y * s}; }

inline float Dot(const t_vec3 &a, const t_vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline t_vec3 Cross(const t_vec3 &a, const t_vec3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(const t_vec3 &a) { return std::sqrt(Dot(a, a)); }
inline float Length(const t_vec2 &a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline t_vec3 Normalised(const t_vec3 &a)
{
    float length = Length(a);
    return length > 0 ? a * (1 / length) : a;
}

// The sine and cosine of a turn, exact at whole quarter turns, so that shapes turned
// by them keep their faces on the axes.
inline void TurnSinCos(float angle, float &s, float &c)
{
    s = std::sin(angle);
    c = std::cos(angle);
    for (float *v : {&s, &c})
        if (std::fabs(*v) < 1e-6f)
            *v = 0;
        else if (std::fabs(std::fabs(*v) - 1) < 1e-6f)
            *v = *v < 0 ? -1.0f : 1.0f;
}

// x' = m[0] . (x, y, z, 1), and likewise y' and z': three rows of a 3 x 4 matrix.
struct t_placement {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    t_vec3 Point(const t_vec3 &p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    t_vec3 Direction(const t_vec3 &d) const
    {
        return {m[0][0] * d.x + m[0][1] * d.y + m[0][2] * d.z, m[1][0] * d.x + m[1][1] * d.y + m[1][2] * d.z,
                m[2][0] * d.x + m[2][1] * d.y + m[2][2] * d.z};
    }
    // A surface normal carried along: by the cofactors of the linear part, so that
    // normals stay normal under unequal scales, and a mirror keeps them outward.
    t_vec3 Normal(const t_vec3 &n) const
    {
        t_vec3 a{m[0][0], m[1][0], m[2][0]}, b{m[0][1], m[1][1], m[2][1]}, c{m[0][2], m[1][2], m[2][2]};
        t_vec3 ca = Cross(b, c), cb = Cross(c, a), cc = Cross(a, b);
        float sign = Dot(a, ca) < 0 ? -1.0f : 1.0f;
        return Normalised(t_vec3{ca.x * n.x + cb.x * n.y + cc.x * n.z, ca.y * n.x + cb.y * n.y + cc.y * n.z,
                                 ca.z * n.x + cb.z * n.y + cc.z * n.z} *
                          sign);
    }
    // True when the placement turns the space inside out (an odd number of mirrors).
    bool Mirrors() const
    {
        t_vec3 a{m[0][0], m[1][0], m[2][0]}, b{m[0][1], m[1][1], m[2][1]}, c{m[0][2], m[1][2], m[2][2]};
        return Dot(a, Cross(b, c)) < 0;
    }
};

// a after b: (a * b).Point(p) == a.Point(b.Point(p)).
inline t_placement operator*(const t_placement &a, const t_placement &b)
{
    t_placement r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        r.m[i][3] += a.m[i][3];
    }
    return r;
}

inline t_placement Translation(const t_vec3 &t)
{
    t_placement p;
    p.m[0][3] = t.x;
    p.m[1][3] = t.y;
    p.m[2][3] = t.z;
    return p;
}

inline t_placement Scaling(const t_vec3 &s)
{
    t_placement p;
    p.m[0][0] = s.x;
    p.m[1][1] = s.y;
    p.m[2][2] = s.z;
    return p;
}

// A turn in the plane of axes a and b (0 x, 1 y, 2 z) that takes a towards b.
inline t_placement Turn(int a, int b, float angle)
{
    t_placement p;
    float s, c;
    TurnSinCos(angle, s, c);
    p.m[a][a] = c;
    p.m[a][b] = -s;
    p.m[b][a] = s;
    p.m[b][b] = c;
    return p;
}

// Turns about the axis through the origin; positive angles turn y towards z (about
// x), z towards x (about y) and x towards y (about z).
inline t_placement RotationX(float angle) { return Turn(1, 2, angle); }
inline t_placement RotationY(float angle) { return Turn(2, 0, angle); }
inline t_placement RotationZ(float angle) { return Turn(0, 1, angle); }
