#pragma once

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "SCENE/RAILWAYGRAPH/section_invariants.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/track_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// A railway graph on a recording scene, with one catalogue entry of each kind the
// tests lay; the entries outlive the graph.
class GraphTest : public ::testing::Test {
protected:
    static constexpr float kTrackLevel = 10.0f;

    // A piece of the entry with end 0 at (x, y, z), looking along the heading
    // (radians, turning x towards z), level.
    CBaseTrack *Lay(CCatalogTrack *entry, float x, float z, double heading = 0.0, float y = kTrackLevel,
                    int32_t marker = -1, int connect = 0, double length = 0.0)
    {
        const float position[3] = {x, y, z};
        const float direction[3] = {static_cast<float>(std::cos(heading)), 0, static_cast<float>(std::sin(heading))};
        const float side[3] = {static_cast<float>(std::sin(heading)), 0, static_cast<float>(-std::cos(heading))};
        return graph.CreateTrack(entry, -1, position, direction, side, marker, connect, length);
    }

    // The pieces laid end to end from the origin along +x, each at the far end of
    // route 0 of the one before.
    std::vector<CBaseTrack *> Row(const std::vector<CCatalogTrack *> &entries)
    {
        std::vector<CBaseTrack *> pieces;
        float x = 0.0f;
        float z = 0.0f;
        double heading = 0.0;
        for (CCatalogTrack *entry : entries) {
            pieces.push_back(Lay(entry, x, z, heading));
            const t_track_end *exit = pieces.back()->GetEnd(entry->GetLayout().routes[0].secondEnd);
            x = exit->position[0];
            z = exit->position[2];
            heading = std::atan2(-exit->direction[2], -exit->direction[0]);
        }
        return pieces;
    }

    // The pieces laid one after another beyond the end, joined to it.
    std::vector<CBaseTrack *> LayBeyond(const t_track_end *end, const std::vector<CCatalogTrack *> &entries)
    {
        std::vector<CBaseTrack *> pieces;
        for (CCatalogTrack *entry : entries) {
            pieces.push_back(Lay(entry, end->position[0], end->position[2],
                                 std::atan2(-end->direction[2], -end->direction[0]), kTrackLevel, -1, 1));
            end = pieces.back()->GetEnd(1);
        }
        return pieces;
    }

    std::vector<CTrackSection *> Sections() { return Items(graph.GetSections()); }

    // The sections' own invariants, and the graph's: every piece in exactly one
    // section, links both ways, and the open list holding exactly the pieces with a
    // free end, each knowing its node.
    void ExpectGraphConsistent(const std::vector<CTrain *> &trains = {})
    {
        section_invariants::ExpectRailwayConsistent(Sections(), trains);
        std::vector<CBaseTrack *> pieces = Items(graph.GetTracks());
        std::vector<CBaseTrack *> open = Items(graph.GetOpenTracks());
        size_t chained = 0;
        for (CTrackSection *section : Sections())
            chained += section->GetTracks()->num();
        EXPECT_EQ(chained, pieces.size()) << "every piece in one section";
        for (CBaseTrack *piece : pieces) {
            ASSERT_NE(piece->GetSection(), nullptr);
            EXPECT_GE(piece->GetSection()->IndexOf(piece), 0);
            bool free = false;
            for (int i = 0; i < piece->GetNumEnds(); ++i) {
                t_track_end *end = piece->GetEnd(i);
                if (!end->linkedTrack) {
                    free = true;
                    continue;
                }
                EXPECT_EQ(end->linkedEnd->linkedTrack, piece) << "linked both ways";
                EXPECT_EQ(end->linkedEnd->linkedEnd, end);
            }
            bool listed = std::count(open.begin(), open.end(), piece) == 1;
            EXPECT_EQ(listed, free) << "piece " << piece->GetId() << " in the open list";
            if (free) {
                ASSERT_NE(piece->GetMark2(), nullptr);
                EXPECT_EQ(piece->GetMark2()->item, piece);
            }
        }
        EXPECT_EQ(open.size(), static_cast<size_t>(std::count_if(pieces.begin(), pieces.end(), [](CBaseTrack *p) {
                      for (int i = 0; i < p->GetNumEnds(); ++i)
                          if (!p->GetLinkedTrack(i))
                              return true;
                      return false;
                  })));
    }

    std::unique_ptr<CCatalogTrack> m_straight{NewEntry(TRACK_STRAIGHT, 100)};
    std::unique_ptr<CCatalogTrack> m_short{NewEntry(TRACK_STRAIGHT, 50)};
    std::unique_ptr<CCatalogTrack> m_curve{NewEntry(TRACK_CURVED, 200, 0.5)};  // 100 long, turning to -z
    std::unique_ptr<CCatalogTrack> m_point{NewEntry(TRACK_SINGLE_POINT_LEFT, 100, 30 * kDegree, 300)};
    std::unique_ptr<CCatalogTrack> m_crossing{NewEntry(TRACK_CROSSING, 100, 90 * kDegree)};
    std::unique_ptr<CCatalogTrack> m_semaphore{NewEntry(TRACK_SEMAPHORE_STRAIGHT, 100)};
    std::unique_ptr<CCatalogTrack> m_bridge{NewEntry(TRACK_BRIDGE_STRAIGHT)};
    std::unique_ptr<CCatalogTrack> m_tunnel{NewEntry(TRACK_TUNNEL_STRAIGHT)};
    std::unique_ptr<CCatalogTrack> m_expandable{NewEntry(TRACK_EXPANDABLE)};
    std::unique_ptr<CCatalogTrain> m_locomotive{NewLocomotiveEntry()};
    CRecordingApplication application;
    CRecordingScene scene;
    CRailwayGraph graph{&scene};
};
