#pragma once

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_train.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"

#include <vector>

// Catalogue entries, trains and hand-made occupancy for the railway tests.

constexpr double kDegree = 3.141592653589793 / 180.0;
constexpr float kOrigin[3] = {0, 0, 0};
// A piece laid along x with its side towards -z.
constexpr float kAlong[3] = {1, 0, 0};
constexpr float kSide[3] = {0, 0, -1};

inline CCatalogTrack *NewEntry(int32_t kind, double p1 = 0, double p2 = 0, double p3 = 0, double p4 = 0,
                               double p5 = 0)
{
    t_track_params params = {kind, {p1, p2, p3, p4, p5}};
    return new CCatalogTrack("entry", params);
}

// A locomotive 150 long with its axles 20 and 130 from its front.
inline CCatalogTrain *NewLocomotiveEntry()
{
    t_train_params params = {VEHICLE_LOCOMOTIVE, 150.0f, 20.0f, 130.0f, 20.0f, 0, {}};
    return new CCatalogTrain("loco", params);
}

// One interval of a hand-made occupancy: free when the train is none.
struct t_interval_spec {
    int32_t start;
    int32_t end;
    CTrain *train;
    int direction;
};

// Replaces the section's intervals by these, in order; occupied ones join the back
// of their train's chain.
inline void ReplaceIntervals(CTrackSection *section, const std::vector<t_interval_spec> &specs)
{
    TGList<t_section_interval *> *intervals = section->GetIntervals();
    while (intervals->num() > 0) {
        intervals->to_head();
        delete intervals->copy_item();
    }
    for (const t_interval_spec &spec : specs)
        new t_section_interval(spec.train ? 0 : 1, spec.start, spec.end, section, 0, spec.train, spec.direction);
}

// Sets the current vertex layout for its lifetime.
class ScopedVertexLayout {
public:
    explicit ScopedVertexLayout(uint32_t flags, float segmentLength = kStartSegmentLength) : m_saved(VertexLayout)
    {
        VertexLayout = MakeVertexLayout(flags, segmentLength);
    }
    ~ScopedVertexLayout() { VertexLayout = m_saved; }
    ScopedVertexLayout(const ScopedVertexLayout &) = delete;
    ScopedVertexLayout &operator=(const ScopedVertexLayout &) = delete;

private:
    t_vertex_layout m_saved;
};
