// The point and segment arithmetic of the border strips, in the caller's float units.

#include "triangulation/sidewalk.h"

#include <cmath>

namespace {

constexpr float kParallel = 0.001f;

// The right-hand normal of d scaled to length w; false for a zero d.
bool RightNormal(const float *d, float w, float *n)
{
    // The right-hand normal of d is (d[1], -d[0]) scaled to w over the length. For example, d =
    // (3, 4) and w = 10 give length 5 and n = (8, -6).
    float length = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (length == 0.0f)
        return false;
    n[0] = d[1] * w / length;
    n[1] = -d[0] * w / length;
    return true;
}

void Set(float *out, float x, float y)
{
    out[0] = x;
    out[1] = y;
}

}  // namespace

float &CSideWalk::X(int i)
{
    // m_stride counts bytes, so point i starts i * m_stride bytes into m_points. The product is
    // taken in long so that a large index times the stride does not overflow int.
    return *reinterpret_cast<float *>(static_cast<char *>(m_points) + static_cast<long>(i) * m_stride);
}

float &CSideWalk::Y(int i)
{
    return *(&X(i) + 1);
}

void CSideWalk::Point(int i, float *xy)
{
    xy[0] = X(i);
    xy[1] = Y(i);
}

float CSideWalk::RoundNumber(float v)
{
    // Truncates toward zero at two decimals, so 1.239 gives 1.23 and -1.239 gives -1.23.
    return static_cast<float>(static_cast<float>(std::trunc(v * 100.0f)) * 0.01);
}

int CSideWalk::SegmentIndex(int i) const
{
    // With m_mode set, the index wraps by one turn only, so -1 becomes m_count - 1 and m_count
    // becomes 0. Otherwise it is clamped to a segment start: with m_count 5, -1 gives 0 and 7
    // gives 3.
    if (m_mode) {
        if (i < 0)
            i += m_count;
        else if (i >= m_count)
            i -= m_count;
        return i;
    }
    return i < 0 ? 0 : (i > m_count - 2 ? m_count - 2 : i);
}

void CSideWalk::Vector(int i, float *d)
{
    i = SegmentIndex(i);
    // j wraps to point 0 only when i is the last point, which only the wrapping branch can return.
    int j = (i + 1 == m_count) ? 0 : i + 1;
    d[0] = X(j) - X(i);
    d[1] = Y(j) - Y(i);
}

int CSideWalk::LineIntersection(float *p, float *d, float *q, float *e, float *out)
{
    // This is the cross product of the two directions, and t solves p + t d = q + s e. For
    // example, p (0,0), d (1,0), q (2,-1) and e (0,1) give den -1, t 2 and out (2,0).
    float den = e[0] * d[1] - d[0] * e[1];
    if (den > -kParallel && den < kParallel)
        return 0;
    float t = (e[0] * (q[1] - p[1]) - e[1] * (q[0] - p[0])) / den;
    Set(out, p[0] + t * d[0], p[1] + t * d[1]);
    return 1;
}

int CSideWalk::PointReflex(int i)
{
    float before[2], after[2];
    Vector(i - 1, before);
    Vector(i, after);
    // Returns 1 when the path turns left at point i or goes straight on.
    return before[0] * after[1] - before[1] * after[0] >= 0.0f;
}

int CSideWalk::LinePoints(int i, float (*out)[2], float w)
{
    float d[2], n[2];
    Vector(i, d);
    if (w == 0.0f || !RightNormal(d, w, n))
        return 0;
    i = SegmentIndex(i);
    float a[2], b[2];
    Point(i, a);
    Point(i + 1 == m_count ? 0 : i + 1, b);
    // The six points circle the segment: a, the right side a+n to b+n, b, then the left side back
    // to a.
    Set(out[0], a[0], a[1]);
    Set(out[1], a[0] + n[0], a[1] + n[1]);
    Set(out[2], b[0] + n[0], b[1] + n[1]);
    Set(out[3], b[0], b[1]);
    Set(out[4], b[0] - n[0], b[1] - n[1]);
    Set(out[5], a[0] - n[0], a[1] - n[1]);
    return 1;
}

int CSideWalk::LinePoints2(int i, float (*out)[2], float w, float w2)
{
    float d[2], n[2], t[2] = {0, 0};
    Vector(i, d);
    // n spans w + w2. The ends are pushed out by w2 only at the path's first start and last end.
    if (!RightNormal(d, w + w2, n))
        return 0;
    // The along-the-segment vector of length w2 is the normal's turn, scaled.
    RightNormal(d, w2, t);
    // Turning t counter-clockwise gives d's own direction, of length w2.
    float along[2] = {-t[1], t[0]};
    i = SegmentIndex(i);
    float a[2], b[2];
    Point(i, a);
    Point(i + 1 == m_count ? 0 : i + 1, b);
    if (i == 0)
        Set(a, a[0] - along[0], a[1] - along[1]);
    if (i == m_count - 2)
        Set(b, b[0] + along[0], b[1] + along[1]);
    Set(out[0], a[0], a[1]);
    Set(out[1], a[0] + n[0], a[1] + n[1]);
    Set(out[2], b[0] + n[0], b[1] + n[1]);
    Set(out[3], b[0], b[1]);
    Set(out[4], b[0] - n[0], b[1] - n[1]);
    Set(out[5], a[0] - n[0], a[1] - n[1]);
    return 1;
}

int CSideWalk::LineCorner(int i, int side, float (*out)[2])
{
    float before[2], after[2], u1[2], u2[2];
    Vector(i - 1, before);
    Vector(i, after);
    if (!RightNormal(before, 1.0f, u1) || !RightNormal(after, 1.0f, u2))
        return 0;
    float p[2];
    Point(i, p);
    // Side 0 offsets to the right, taking the incoming normal first; side 1 offsets to the left,
    // taking the outgoing one first.
    float sign = side == 0 ? 1.0f : -1.0f;
    float *first = side == 0 ? u1 : u2, *second = side == 0 ? u2 : u1;
    float a[2] = {p[0] + sign * m_width * first[0], p[1] + sign * m_width * first[1]};
    float b[2] = {p[0] + sign * m_width * second[0], p[1] + sign * m_width * second[1]};
    float chord[2] = {b[0] - a[0], b[1] - a[1]}, shift[2];
    if (!RightNormal(chord, m_width2, shift))
        return 0;
    Set(out[0], a[0] + shift[0], a[1] + shift[1]);
    Set(out[1], b[0] + shift[0], b[1] + shift[1]);
    return 1;
}

void CSideWalk::InPoints(int i, int, float *out, int &k)
{
    // A side of length zero has no normal: its offset is the point itself.
    float before[2], after[2], n1[2] = {0, 0}, n2[2] = {0, 0}, p[2];
    Vector(i - 1, before);
    Vector(i, after);
    Point(i, p);
    RightNormal(before, m_width, n1);
    RightNormal(after, m_width, n2);
    float a[2] = {p[0] + n1[0], p[1] + n1[1]};
    float b[2] = {p[0] + n2[0], p[1] + n2[1]};
    float cross = before[0] * after[1] - before[1] * after[0];
    float dot = before[0] * after[0] + before[1] * after[1];
    // A left turn of 90 degrees or more keeps both offset points. Otherwise the offset lines meet
    // in one point, or a is used when they are parallel.
    if (cross > 0.0f && dot <= 0.0f) {
        Set(out, a[0], a[1]);
        Set(out + 2, b[0], b[1]);
        k = 2;
        return;
    }
    if (!LineIntersection(a, before, b, after, out))
        Set(out, a[0], a[1]);
    k = 1;
}
