/*
 * Keeps the piece's length in m_length. SetLength clamps it and moves end 1, and Place measures
 * the span between two points and passes the old and new lengths to the section.
 */
#include "SCENE/RAILWAYGRAPH/expandable_track.h"

CExpandableTrack::CExpandableTrack(const CCatalogTrack *entry, int32_t id, const float position[3])
    : CBaseTrack(entry, id, position), m_length(kMinLength)
{
}

double CExpandableTrack::GetRouteLength(int)
{
    return GetLength();
}

float CExpandableTrack::GetLength()
{
    return m_length;
}

void CExpandableTrack::SetLength(float length)
{
    m_length = length < kMinLength ? kMinLength : length;
    PlaceEndOne(m_length);
}

void CExpandableTrack::GetEndPoints(float first[3], float second[3])
{
    CopyEndPoints(first, second);
}

void CExpandableTrack::Place(const float a[3], const float b[3])
{
    // StretchInSection needs the length from before the piece is laid as well as after.
    float oldLength = m_length;
    m_length = static_cast<float>(LayBetween(a, b, kMinLength));
    StretchInSection(oldLength, m_length);
}
