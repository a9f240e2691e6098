#pragma once

#include "SCENE/RAILWAYGRAPH/base_track.h"

// A straight piece that closes gaps: its length is set where it is laid between two
// points, never below 20.
class CExpandableTrack : public CBaseTrack {
public:
    static constexpr float kMinLength = 20.0f;

    // 20 long until it is laid or given a length.
    CExpandableTrack(const CCatalogTrack *entry, int32_t id, const float position[3]);

    int IsExpandable() override { return 1; }
    // The piece's own length, for every route.
    double GetRouteLength(int route) override;

    virtual float GetLength();
    // At least kMinLength; end 1 moves to that distance along end 0's direction.
    virtual void SetLength(float length);
    virtual void GetEndPoints(float first[3], float second[3]);
    // Lays the piece from a to b: its length is the horizontal distance between them,
    // raised to kMinLength (end 1 then lies short of b on the line); the section's
    // intervals take the change. The piece must be the first or last of its section.
    virtual void Place(const float a[3], const float b[3]);

private:
    float m_length;
};
