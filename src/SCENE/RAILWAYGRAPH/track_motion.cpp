// Joining, switching, moving and turning placed pieces: the operations that change
// where a piece lies and what it is joined to. The railway graph rebuilds the
// piece's geometry and sections afterwards.

#include "COMMON/reporters.h"
#include "COMMON/vector3.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_math.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"

#include <cmath>
#include <initializer_list>

namespace {

// Computes out = matrix × v row by row; out must not be v, since every row reads all three
// components of v.
void Apply(const float matrix[3][3], const float v[3], float out[3])
{
    for (int row = 0; row < 3; ++row)
        out[row] = matrix[row][0] * v[0] + matrix[row][1] * v[1] + matrix[row][2] * v[2];
}

// The rotation that carries the frame (a, b, c) onto (ta, tb, tc): the target frame
// times the transposed source frame, each frame a matrix with its axes as columns.
void FrameToFrame(const float a[3], const float b[3], const float c[3], const float ta[3], const float tb[3],
                  const float tc[3], float rotation[3][3])
{
    // Entry (row, column) sums target axis row times source axis column, so for an orthonormal
    // source frame a goes to ta, b to tb and c to tc.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation[row][column] = ta[row] * a[column] + tb[row] * b[column] + tc[row] * c[column];
}

}  // namespace

// Each position becomes rotation × (position − pivot) + target, while direction and side are only
// turned; links between pieces are left as they are.
void CBaseTrack::TransformEnds(const float rotation[3][3], const float pivot[3], const float target[3],
                               bool normalise)
{
    for (int i = 0; i < GetNumEnds(); ++i) {
        t_track_end &end = m_ends[i];
        float relative[3];
        for (int k = 0; k < 3; ++k)
            relative[k] = end.position[k] - pivot[k];
        float turned[3];
        Apply(rotation, relative, turned);
        for (int k = 0; k < 3; ++k)
            end.position[k] = turned[k] + target[k];
        for (float *axis : {end.direction, end.side}) {
            Apply(rotation, axis, turned);
            for (int k = 0; k < 3; ++k)
                axis[k] = turned[k];
            if (normalise)
                NormaliseIfLong(axis);
        }
    }
}

// Up is built as direction × side, the same rule the catalogue ends keep, so the end's frame
// matches the target frame's order.
void CBaseTrack::TurnEndOnto(const t_track_end &end, const float direction[3], const float up[3],
                             const float side[3], const float position[3])
{
    float endUp[3];
    Cross3(endUp, end.direction, end.side);
    float rotation[3][3];
    FrameToFrame(end.direction, endUp, end.side, direction, up, side, rotation);
    // Pivot and target are copied because end is one of m_ends and position may be its own
    // position, both of which TransformEnds overwrites partway through its loop.
    const float pivot[3] = {end.position[0], end.position[1], end.position[2]};
    const float target[3] = {position[0], position[1], position[2]};
    TransformEnds(rotation, pivot, target, false);
}

// Returns at the first open end, so the piece leaves the graph's open-track list only once every
// end is linked; clearing Mark2 makes a repeat call do nothing.
void CBaseTrack::LeaveOpenTracksWhenLinked(CRailwayGraph *graph)
{
    for (int i = 0; i < GetNumEnds(); ++i)
        if (!m_ends[i].linkedTrack)
            return;
    if (!GetMark2())
        return;
    graph->GetOpenTracks()->delete_node(GetMark2());
    SetMark2(nullptr);
}

// Both links are set before either piece is checked, so both can leave the open-track list in one
// call; positions are not touched.
void CBaseTrack::Connect(int end, CBaseTrack *other, int otherEnd, CRailwayGraph *graph)
{
    t_track_end *mine = GetEnd(end);
    t_track_end *theirs = other->GetEnd(otherEnd);
    mine->linkedTrack = other;
    mine->linkedEnd = theirs;
    theirs->linkedTrack = this;
    theirs->linkedEnd = mine;
    LeaveOpenTracksWhenLinked(graph);
    other->LeaveOpenTracksWhenLinked(graph);
}

int CBaseTrack::SwitchRoute(CTrain *train, t_graph_result *result)
{
    // Pieces other than points and crossings report 1 without asking their section.
    if (!IsPoint() && !IsCrossing())
        return 1;
    return m_section->SwitchByTrain(train, result);
}

int CBaseTrack::CanSwitch(t_graph_result *result)
{
    if (!IsPoint() && !IsCrossing())
        return 1;
    return m_section->SwitchByPlayer(result);
}

void CBaseTrack::Move(const float offset[3])
{
    for (int i = 0; i < GetNumEnds(); ++i)
        for (int k = 0; k < 3; ++k)
            m_ends[i].position[k] += offset[k];
}

// A zero-length axis leaves the piece unchanged. About (0, 1, 0) the matrix has cos on x and z,
// −sin at row 0 column 2 and sin at row 2 column 0, which is the turn of TurnAboutUp: a positive
// angle turns x towards z.
void CBaseTrack::Rotate(const float centre[3], const float axis[3], float angle)
{
    float n[3] = {axis[0], axis[1], axis[2]};
    if (!NormaliseIfLong(n))
        return;
    float cs = std::cos(angle);
    float sn = std::sin(angle);
    float t = 1.0f - cs;
    const float rotation[3][3] = {
        {1.0f - (n[1] * n[1] + n[2] * n[2]) * t, n[0] * n[1] * t + n[2] * sn, n[0] * n[2] * t - n[1] * sn},
        {n[0] * n[1] * t - n[2] * sn, 1.0f - (n[0] * n[0] + n[2] * n[2]) * t, n[1] * n[2] * t + n[0] * sn},
        {n[0] * n[2] * t + n[1] * sn, n[1] * n[2] * t - n[0] * sn, 1.0f - (n[0] * n[0] + n[1] * n[1]) * t},
    };
    // Pivot and target are both the centre, so it stays fixed; normalising keeps repeated turns
    // from changing the axes' lengths.
    TransformEnds(rotation, centre, centre, true);
}

// The piece first slides so the end meets the target, then turns so the end faces the target with
// direction and side reversed and laid level. If the target's direction or side is vertical, the
// piece is only moved.
void CBaseTrack::AlignEndTo(int end, const t_track_end *target)
{
    t_track_end &aligned = *GetEnd(end);
    float offset[3];
    for (int k = 0; k < 3; ++k)
        offset[k] = target->position[k] - aligned.position[k];
    Move(offset);

    // Facing the target, level: against its direction and side, flattened.
    float t1[3] = {-target->direction[0], 0.0f, -target->direction[2]};
    float t3[3] = {-target->side[0], 0.0f, -target->side[2]};
    bool hasDirection = NormaliseIfLong(t1);
    bool hasSide = NormaliseIfLong(t3);
    if (!hasDirection || !hasSide)
        return;
    float t2[3];
    // Two horizontal unit vectors cross to a vertical one, which becomes the end's up.
    Cross3(t2, t1, t3);
    TurnEndOnto(aligned, t1, t2, t3, aligned.position);
}

void CBaseTrack::PlaceEndZero(const float position[3], const float direction[3], const float side[3])
{
    float d[3] = {direction[0], direction[1], direction[2]};
    float s[3] = {side[0], side[1], side[2]};
    NormaliseIfLong(d);
    NormaliseIfLong(s);
    float up[3];
    Cross3(up, d, s);
    TurnEndOnto(m_ends[0], d, up, s, position);
}
