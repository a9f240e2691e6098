#pragma once

#include "COMMON/tglist.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"

class IRailwayModel;

// A straight tunnel whose length is set where it is laid between two points, never
// below 200, with a portal model of the scene at each mouth.
class CTunnelTrack : public CBaseTrack {
public:
    static constexpr double kMinLength = 200.0;

    // 200 long, without portals, until it is laid or given a length.
    CTunnelTrack(const CCatalogTrack *entry, int32_t id, const float position[3]);

    int IsTunnel() override { return 1; }
    // The tunnel's own length, for every route.
    double GetRouteLength(int route) override;

    virtual double GetLength();
    // At least kMinLength; end 1 moves to that distance along end 0's direction.
    virtual void SetLength(double length);
    virtual void GetEndPoints(float first[3], float second[3]);
    // Lays the tunnel from a to b as CExpandableTrack::Place does, with kMinLength.
    virtual void Place(const float a[3], const float b[3]);
    // A word for the tunnel's users; 0 at creation.
    virtual int GetState();
    virtual void SetState(int state);
    // The piece frame: the entry portal's placement.
    virtual void GetEntryMatrix(float matrix[4][4]);
    // Places the entry portal, when there is one, by the matrix.
    virtual void SetEntryPortalMatrix(const float matrix[4][4]);
    // The frame of end 1 looking back: the piece frame turned half round about its
    // vertical axis and moved the length along the track.
    virtual void GetExitMatrix(float matrix[4][4]);
    virtual void SetExitPortalMatrix(const float matrix[4][4]);
    // 1 with the distance from the segment's start to the nearer portal hit; 0 when
    // no portal is hit or there are none.
    virtual int RayHit(const float start[3], const float end[3], float *distance);

    // The portals the railway graph loaded for the tunnel (none when none).
    void SetPortals(IRailwayModel *entry, IRailwayModel *exit);
    IRailwayModel *GetEntryPortal() const { return m_entryPortal; }
    IRailwayModel *GetExitPortal() const { return m_exitPortal; }
    // The tunnel's node in the railway graph's tunnel list.
    TGList<CBaseTrack *>::t_node *GetTunnelNode() const { return m_tunnelNode; }
    void SetTunnelNode(TGList<CBaseTrack *>::t_node *node) { m_tunnelNode = node; }

private:
    double m_length;
    int m_state;
    IRailwayModel *m_entryPortal;
    IRailwayModel *m_exitPortal;
    TGList<CBaseTrack *>::t_node *m_tunnelNode;
};
