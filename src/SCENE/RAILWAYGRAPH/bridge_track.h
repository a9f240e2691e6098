#pragma once

#include "COMMON/obb.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"

#include <cstdint>

// A straight bridge whose length is set where it is laid between two points, never
// below 50, with a body of its own: five indexed triangle lists built from its two
// ends in the current vertex layout, boxed for picking and hit tests. Its marker type
// carries its lifetime level; its sway phase drives the scene's swaying of the body.
class CBridgeTrack : public CBaseTrack {
public:
    static constexpr double kMinLength = 50.0;
    static constexpr int kPartCount = 5;

    // 50 long, without a body, with a random sway phase in [0, 3].
    CBridgeTrack(const CCatalogTrack *entry, int32_t id, const float position[3]);
    // Frees the body.
    ~CBridgeTrack() override;

    int IsBridge() override { return 1; }
    // The bridge's own length, for every route.
    double GetRouteLength(int route) override;
    // The track strips, then the body.
    void Rebuild() override;

    // At least kMinLength; end 1 moves to that distance along end 0's direction.
    virtual void SetLength(double length);
    virtual void GetEndPoints(float first[3], float second[3]);
    // Lays the bridge from a to b: its length is the horizontal distance between them,
    // raised to kMinLength (end 1 then lies short of b on the line); the section's
    // intervals take the change. The bridge must be the first or last of its section.
    virtual void PlaceBetween(const float a[3], const float b[3]);
    // Builds the body and its boxes afresh; 0, leaving the bridge without a body,
    // while vertices cannot be built in the current layout.
    virtual int RebuildBridge();
    virtual void FreeBridgeGeometry();
    // The lifetime level of the marker type: 0 or 6 give 1, ... 4 or 10 give 5; any
    // other type 0.
    virtual int GetLifetime();
    // 1, with (0, top of the body, 0), when the segment of midpoint `centre` and half
    // vector `end` - `centre` touches the body's oriented box.
    virtual int HitBodyBox(const float centre[3], const float end[3], float hit[3]);
    // 1 when the ray from `origin` along `end` - `origin` meets a body triangle:
    // `t` is the hit's parameter along that vector, for the first triangle hit in
    // part order (not the nearest), seen from either side.
    virtual int RayHit(const float origin[3], const float end[3], float *t);
    // The body's axis-aligned and oriented boxes from its vertices; answers 1.
    virtual int BuildBodyBounds();
    // Builds the five parts; answers 1.
    virtual int BuildBridgeGeometry();

    double GetLength() const { return m_length; }
    float GetSwayPhase() const { return m_swayPhase; }
    // A body part (0-4): its vertices in the current layout and its triangle list.
    const unsigned char *GetPartVertices(int part) const;
    int GetPartVertexCount(int part) const;
    const uint16_t *GetPartIndices(int part) const;
    int GetPartIndexCount(int part) const;
    const t_obb &GetBodyBox() const { return m_bodyBox; }
    void GetBodyBounds(float boxMin[3], float boxMax[3]) const;

private:
    static void CheckPart(int part);

    double m_length;
    unsigned char *m_partVertices[kPartCount];
    int m_partVertexCount[kPartCount];
    uint16_t *m_partIndices[kPartCount];
    int m_partIndexCount[kPartCount];
    t_obb m_bodyBox;
    float m_bodyMin[3];
    float m_bodyMax[3];
    float m_swayPhase;
};
