// The bridge's body: five triangle lists built from its two ends, their boxes, and
// the ray tests against them.

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/track_math.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"

#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace {

// The cross-section: half widths along end 0's side (the inner one is the visible
// track strip's), heights relative to the ends' height.
constexpr float kInner = 43.05f;
// The walls are 10 thick: on each side they span from kInner to kOuter across, and from kWallTop
// down to kWallBottom.
constexpr float kOuter = 53.05f;
constexpr float kWallTop = 10.0f;
constexpr float kDeckTop = -5.0f;
// The deck is 5 thick; under it the central stringer reaches kStringerBottom, the cross beams and
// end braces kBeamBottom, and the end sills kWallBottom.
constexpr float kDeckBottom = -10.0f;
constexpr float kStringerBottom = -20.0f;
constexpr float kBeamBottom = -30.0f;
constexpr float kWallBottom = -40.0f;
// The body texture repeats every this much along the bridge.
constexpr double kTextureLength = 39.7875;

// Inverted start of the body's axis-aligned box in BuildBodyBounds (min 1e9, max -1e9), before its
// vertices are united into it.
constexpr float kNoBox = 1e9f;
// In RayHit a ray component smaller than this in size counts as parallel to that axis, and the
// origin must then lie strictly between the box's bounds there.
constexpr float kParallel = 0.001f;
// Open start of RayHit's entry and exit parameters, which each axis then narrows.
constexpr float kFarAway = 1e20f;

// A corner of a body face: how far along the bridge (0 at end 0, 1 at end 1), across
// it along end 0's side, up from the ends' height, and its texture coordinate across.
struct t_corner {
    float along;
    float across;
    float height;
    float texture;
};

// A triangle or quad of the body, its corners around its edge, facing `normal`
// given as (along the bridge, up, along the side).
struct t_face {
    // 3 or 4; only the first `corners` entries of corner are used, and a quad is later split into
    // two triangles.
    int corners;
    t_corner corner[4];
    float normal[3];
};

// Face normals in t_face's (along, up, side) order.
const float kUp[3] = {0, 1, 0};
const float kDown[3] = {0, -1, 0};
const float kBack[3] = {-1, 0, 0};   // towards end 0's outside
const float kAhead[3] = {1, 0, 0};   // towards end 1's outside

void Normal(float out[3], float along, float up, float side)
{
    out[0] = along;
    out[1] = up;
    out[2] = side;
}

// A face running the whole bridge between two points of the cross-section.
t_face Lengthwise(float across0, float height0, float texture0, float across1, float height1, float texture1,
                  const float normal[3])
{
    // Corners run along the bridge at the first point and back at the second; BuildBridgeGeometry
    // reverses them when that order turns against the normal, so either direction works here.
    return {4,
            {{0, across0, height0, texture0},
             {1, across0, height0, texture0},
             {1, across1, height1, texture1},
             {0, across1, height1, texture1}},
            {normal[0], normal[1], normal[2]}};
}

// A quad across the bridge at one place along it: corners (across, height, texture).
t_face Crosswise(float along, const float corners[4][3], const float normal[3])
{
    // Every corner shares `along`; the array starts value-initialised and each of the four corners
    // is then set.
    t_face face = {4, {}, {normal[0], normal[1], normal[2]}};
    for (int i = 0; i < 4; ++i)
        face.corner[i] = {along, corners[i][0], corners[i][1], corners[i][2]};
    return face;
}

// The faces of each part. Part 0: the deck and the walls' upper and outer faces;
// part 1: the underside, the walls' lower faces and the deck's ends; part 2: three
// cross beams; part 3: the braces and sills at both ends; part 4: the walls' end caps
// and the central stringer.
std::vector<t_face> PartFaces(int part)
{
    // The parts hold 7 quads, 7 quads, 3 quads, 4 triangles with 2 quads, and 6 quads; part 3,
    // with 20 vertices and 24 indices, is the only one with triangles.
    std::vector<t_face> faces;
    const float w = kInner;
    const float x = kOuter;
    float normal[3];
    switch (part) {
    case 0:
        // The deck top takes texture 1 to 3 across; the walls use 0 to 1 and 3 to 4 of the same
        // strip.
        faces.push_back(Lengthwise(-w, kDeckTop, 1.0f, w, kDeckTop, 3.0f, kUp));
        // sign 1 builds the wall on the side of end 0's side vector, -1 the one opposite.
        for (float sign : {1.0f, -1.0f}) {
            // The inner face looks towards the centre line, the outer face (normal `sign`) away
            // from it.
            Normal(normal, 0, 0, -sign);
            faces.push_back(Lengthwise(sign * w, kDeckTop, 0.0f, sign * w, kWallTop, 1.0f, normal));
            faces.push_back(Lengthwise(sign * w, kWallTop, 3.0f, sign * x, kWallTop, 4.0f, kUp));
            Normal(normal, 0, 0, sign);
            // The outer face covers the full wall height, from 10 down to -40.
            faces.push_back(Lengthwise(sign * x, kWallTop, 0.0f, sign * x, kWallBottom, 4.0f, normal));
        }
        break;
    case 1: {
        faces.push_back(Lengthwise(-w, kDeckBottom, 1.0f, w, kDeckBottom, 3.0f, kDown));
        for (float sign : {1.0f, -1.0f}) {
            Normal(normal, 0, 0, -sign);
            faces.push_back(Lengthwise(sign * w, kDeckBottom, 0.0f, sign * w, kWallBottom, 1.0f, normal));
            faces.push_back(Lengthwise(sign * w, kWallBottom, 3.0f, sign * x, kWallBottom, 4.0f, kDown));
        }
        // The deck's two ends, at along 0 facing back and at along 1 facing ahead.
        const float edge[4][3] = {{-w, kDeckTop, 1.0f}, {w, kDeckTop, 3.0f}, {w, kDeckBottom, 3.0f},
                                  {-w, kDeckBottom, 1.0f}};
        faces.push_back(Crosswise(0, edge, kBack));
        faces.push_back(Crosswise(1, edge, kAhead));
        break;
    }
    case 2: {
        // Each beam hangs under the deck from -10 to -30 across the inner width; all three face
        // towards end 0.
        const float beam[4][3] = {{-w, kDeckBottom, 0.0f}, {w, kDeckBottom, 4.0f}, {w, kBeamBottom, 4.0f},
                                  {-w, kBeamBottom, 0.0f}};
        for (float along : {0.25f, 0.5f, 0.75f})
            faces.push_back(Crosswise(along, beam, kBack));
        break;
    }
    case 3:
        // At each end, two triangular braces run from a wall line at deck bottom down to beam
        // bottom and in to the centre line, and a sill spans from beam bottom to wall bottom.
        for (float along : {0.0f, 1.0f}) {
            const float *outside = along == 0.0f ? kBack : kAhead;
            for (float sign : {1.0f, -1.0f}) {
                faces.push_back({3,
                                 {{along, sign * w, kDeckBottom, 0.0f},
                                  {along, sign * w, kBeamBottom, 1.0f},
                                  {along, 0.0f, kDeckBottom, 3.0f}},
                                 {outside[0], outside[1], outside[2]}});
            }
            const float sill[4][3] = {{-w, kBeamBottom, 0.0f}, {w, kBeamBottom, 4.0f}, {w, kWallBottom, 4.0f},
                                      {-w, kWallBottom, 0.0f}};
            faces.push_back(Crosswise(along, sill, outside));
        }
        break;
    case 4:
        for (float along : {0.0f, 1.0f}) {
            const float *outside = along == 0.0f ? kBack : kAhead;
            for (float sign : {1.0f, -1.0f}) {
                // A wall's end cap, from inner to outer half width and from wall top to wall
                // bottom.
                const float cap[4][3] = {{sign * w, kWallTop, 0.0f}, {sign * x, kWallTop, 1.0f},
                                         {sign * x, kWallBottom, 1.0f}, {sign * w, kWallBottom, 0.0f}};
                faces.push_back(Crosswise(along, cap, outside));
            }
        }
        // The stringer is one plane on the centre line, from deck bottom to stringer bottom, built
        // twice with opposite side normals so that each side has a face.
        for (float sign : {1.0f, -1.0f}) {
            Normal(normal, 0, 0, sign);
            faces.push_back(Lengthwise(0, kDeckBottom, 0.0f, 0, kStringerBottom, 1.0f, normal));
        }
        break;
    default:
        // Any other part asserts, and past the assertion gets no faces.
        ASSERT(!"a bridge part 0-4");
    }
    return faces;
}

// The bridge's frame: end 0, the vector to end 1, end 0's side and direction.
struct t_body_frame {
    float origin[3];
    float span[3];
    float side[3];
    float direction[3];
    float textureLength;  // the along texture coordinate at end 1
};

// The position is origin + along × span + across × side, with height then added to y alone. Since
// span carries any height difference between the ends, the deck follows the slope while the
// cross-section stays vertical. Along 0.5, across 43.05 and height -5 give the point midway
// between the ends, 43.05 along side and 5 lower.
void CornerPosition(const t_body_frame &frame, const t_corner &corner, float out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = frame.origin[k] + corner.along * frame.span[k] + corner.across * frame.side[k];
    out[1] += corner.height;
}

void WorldNormal(const t_body_frame &frame, const float normal[3], float out[3])
{
    // Along maps to end 0's direction (not the span) and side to its side vector; up is added to
    // y, and the sum then goes through NormaliseIfLong.
    for (int k = 0; k < 3; ++k)
        out[k] = normal[0] * frame.direction[k] + normal[2] * frame.side[k];
    out[1] += normal[1];
    NormaliseIfLong(out);
}

}  // namespace

// Both ends must exist, since GetEnd's results are dereferenced; old buffers are not freed here,
// which is why RebuildBridge frees them first.
int CBridgeTrack::BuildBridgeGeometry()
{
    t_body_frame frame;
    const t_track_end *first = GetEnd(0);
    const t_track_end *second = GetEnd(1);
    for (int k = 0; k < 3; ++k) {
        frame.origin[k] = first->position[k];
        frame.span[k] = second->position[k] - first->position[k];
        frame.side[k] = first->side[k];
        frame.direction[k] = first->direction[k];
    }
    // A bridge 79.575 long gives 2, so the along texture coordinate runs from 0 to 2 over it.
    frame.textureLength = static_cast<float>(m_length / kTextureLength);
    // Vertices are written in the current layout, and BuildBodyBounds and RayHit read them back
    // with this same stride.
    size_t stride = static_cast<size_t>(VertexLayout.stride);

    for (int part = 0; part < kPartCount; ++part) {
        std::vector<t_face> faces = PartFaces(part);
        int vertices = 0;
        int indices = 0;
        for (const t_face &face : faces) {
            // A quad takes 4 vertices and 6 indices, a triangle 3 and 3.
            vertices += face.corners;
            indices += face.corners == 4 ? 6 : 3;
        }
        // The () zeroes the vertex bytes; the index array is left unset and filled below.
        m_partVertices[part] = new (std::nothrow) unsigned char[vertices * stride]();
        m_partIndices[part] = new (std::nothrow) uint16_t[indices];
        ASSERT(m_partVertices[part] && m_partIndices[part]);

        int vertex = 0;
        int index = 0;
        for (const t_face &face : faces) {
            float points[4][3];
            for (int i = 0; i < face.corners; ++i)
                CornerPosition(frame, face.corner[i], points[i]);
            float normal[3];
            WorldNormal(frame, face.normal, normal);
            // Clockwise seen from outside: the triangles' cross product points out.
            float e1[3];
            float e2[3];
            float turn[3];
            Subtract3(points[1], points[0], e1);
            Subtract3(points[2], points[0], e2);
            Cross3(turn, e1, e2);
            // Corners 0, 1 and 2 decide for the whole face, which lies in one plane because
            // CornerPosition is affine in along and across.
            bool reversed = Dot3(turn, normal) < 0.0f;
            for (int i = 0; i < face.corners; ++i) {
                // Reversal keeps corner 0 and walks the rest backwards: a quad is written 0, 3, 2,
                // 1 and a triangle 0, 2, 1.
                int c = reversed ? (face.corners - i) % face.corners : i;
                const t_corner &corner = face.corner[c];
                // u grows with distance along the bridge and v is the face's own across
                // coordinate; both texture sets get the same pair.
                const float texture[2] = {corner.along * frame.textureLength, corner.texture};
                WriteVertex(m_partVertices[part] + (vertex + i) * stride, points[c], normal, texture, texture);
            }
            // A fan from the face's first vertex: a triangle uses only the first entry, a quad
            // both. The indices are offset by where the face starts in the part.
            const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (int t = 0; t < face.corners - 2; ++t)
                for (int i = 0; i < 3; ++i)
                    m_partIndices[part][index++] = static_cast<uint16_t>(vertex + triangles[t][i]);
            vertex += face.corners;
        }
        m_partVertexCount[part] = vertices;
        m_partIndexCount[part] = indices;
    }
    return 1;
}

int CBridgeTrack::BuildBodyBounds()
{
    // The parts must be built first, since both boxes come only from their vertices, read back in
    // the current layout.
    int count = 0;
    for (int part = 0; part < kPartCount; ++part)
        count += m_partVertexCount[part];
    float *points = new (std::nothrow) float[static_cast<size_t>(count) * 3 + 3];
    ASSERT(points);
    for (int k = 0; k < 3; ++k) {
        m_bodyMin[k] = kNoBox;
        m_bodyMax[k] = -kNoBox;
    }
    float *point = points;
    size_t stride = static_cast<size_t>(VertexLayout.stride);
    for (int part = 0; part < kPartCount; ++part) {
        // Each vertex position is packed into points and grown into the axis-aligned box.
        for (int i = 0; i < m_partVertexCount[part]; ++i, point += 3) {
            ReadPosition(m_partVertices[part] + i * stride, point);
            UniteBoxes(m_bodyMin, m_bodyMax, point, point);
        }
    }
    // The oriented box is fitted over the same packed points, which lie 3 floats apart.
    BoxOfPoints(points, 3 * sizeof(float), count, 1.0f, &m_bodyBox);
    delete[] points;
    return 1;
}

int CBridgeTrack::HitBodyBox(const float centre[3], const float end[3], float hit[3])
{
    float start[3];
    float vector[3];
    for (int k = 0; k < 3; ++k) {
        // The segment runs from `end` reflected through centre to `end`: centre (0,0,0) and end
        // (1,2,3) give start (-1,-2,-3) and vector (2,4,6).
        float half = end[k] - centre[k];
        start[k] = centre[k] - half;
        vector[k] = 2.0f * half;
    }
    if (!SegmentOBBOverlap(start, vector, &m_bodyBox))
        return 0;
    // Only the axis-aligned box's top height is reported; x and z are 0 rather than a contact
    // point.
    hit[0] = 0.0f;
    hit[1] = m_bodyMax[1];
    hit[2] = 0.0f;
    return 1;
}

int CBridgeTrack::RayHit(const float origin[3], const float end[3], float *t)
{
    float v[3];
    Subtract3(end, origin, v);

    // A slab test against the axis-aligned box comes first. Each axis cuts the ray's parameter to
    // [near, far], and the ray meets the box when the latest entry is not past the earliest exit.
    // With min x 0, max x 10, origin x -5 and v x 5, near is 1 and far is 3.
    float entry = -kFarAway;
    float exit = kFarAway;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(v[k]) < kParallel) {
            if (!(origin[k] > m_bodyMin[k] && origin[k] < m_bodyMax[k]))
                return 0;
            continue;
        }
        float near = (m_bodyMin[k] - origin[k]) / v[k];
        float far = (m_bodyMax[k] - origin[k]) / v[k];
        if (near > far)
            std::swap(near, far);
        // On this axis the box lies wholly behind the origin.
        if (far < 0.0f)
            return 0;
        entry = std::fmax(entry, near);
        exit = std::fmin(exit, far);
    }
    if (entry > exit)
        return 0;

    // Next comes the oriented box, with the segment from origin - v to origin + v, as HitBodyBox
    // builds it with origin as the centre.
    float start[3];
    float twice[3];
    for (int k = 0; k < 3; ++k) {
        start[k] = origin[k] - v[k];
        twice[k] = 2.0f * v[k];
    }
    if (!SegmentOBBOverlap(start, twice, &m_bodyBox))
        return 0;

    size_t stride = static_cast<size_t>(VertexLayout.stride);
    for (int part = 0; part < kPartCount; ++part) {
        // Triangles are tried in part and index order and the first one met answers, so `t` need
        // not be the nearest hit.
        for (int i = 0; i + 2 < m_partIndexCount[part]; i += 3) {
            const uint16_t *triangle = m_partIndices[part] + i;
            float p0[3];
            float p1[3];
            float p2[3];
            ReadPosition(m_partVertices[part] + triangle[0] * stride, p0);
            ReadPosition(m_partVertices[part] + triangle[1] * stride, p1);
            ReadPosition(m_partVertices[part] + triangle[2] * stride, p2);
            if (RayMeetsTriangle(origin, v, p0, p1, p2, false, t))
                return 1;
        }
    }
    return 0;
}
