// Laying a bridge, tunnel or expandable piece between two points, and telling its
// section of the new length.

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/track_math.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/track_units.h"

#include <cmath>
#include <cstring>

namespace {

// The side of a level end looking along the direction: direction x side is up.
void LevelSide(const float direction[3], float side[3])
{
    side[0] = direction[2];
    side[1] = 0.0f;
    side[2] = -direction[0];
}

}  // namespace

double CBaseTrack::LayBetween(const float a[3], const float b[3], double minimum)
{
    t_track_end &first = m_ends[0];
    t_track_end &second = m_ends[1];
    float direction[3];
    for (int k = 0; k < 3; ++k) {
        first.position[k] = a[k];
        second.position[k] = b[k];
        direction[k] = b[k] - a[k];
    }
    NormaliseIfLong(direction);
    for (int k = 0; k < 3; ++k) {
        first.direction[k] = direction[k];
        second.direction[k] = -direction[k];
    }
    LevelSide(first.direction, first.side);
    LevelSide(second.direction, second.side);
    double dx = static_cast<double>(b[0]) - a[0];
    double dz = static_cast<double>(b[2]) - a[2];
    double length = std::sqrt(dx * dx + dz * dz);
    if (length < minimum) {
        length = minimum;
        PlaceEndOne(length);
    }
    return length;
}

void CBaseTrack::CopyEndPoints(float first[3], float second[3])
{
    std::memcpy(first, m_ends[0].position, sizeof(m_ends[0].position));
    std::memcpy(second, m_ends[1].position, sizeof(m_ends[1].position));
}

void CBaseTrack::PlaceEndOne(double length)
{
    for (int k = 0; k < 3; ++k)
        m_ends[1].position[k] = static_cast<float>(m_ends[0].position[k] + length * m_ends[0].direction[k]);
}

// The change is counted as the section counts the piece, trunc(length x 1000), so
// that the intervals keep covering exactly the section's pieces.
void CBaseTrack::StretchInSection(double oldLength, double newLength)
{
    if (!m_section)
        return;
    int32_t change = DoubleThousandths(newLength) - DoubleThousandths(oldLength);
    m_section->LengthsChanged();
    TGList<t_section_interval *> *intervals = m_section->GetIntervals();
    if (m_section->IsFirstTrack(this)) {
        t_section_interval::t_node *node = FirstNode(intervals);
        node->item->end += change;
        for (node = node->next; node; node = node->next) {
            node->item->start += change;
            node->item->end += change;
        }
        return;
    }
    // Edits cut a piece loose first and free ends are always section ends, so a
    // laid piece is never inside a longer run.
    ASSERT(m_section->IsLastTrack(this));
    LastNode(intervals)->item->end += change;
}
