/*
 * These assertion helpers check that sections and train occupancy agree after a railway operation.
 * ExpectRailwayConsistent runs ExpectSectionConsistent on each section under a trace, then
 * ExpectOccupancyConsistent across all sections and the given trains. Snapshot renders a section's
 * state as text, so a test can compare it before and after an operation that should change
 * nothing. The helpers use gtest macros, so they must be called inside a test, and a failed ASSERT
 * returns only from the helper.
 */
#pragma once

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_test_support.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/train.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// What every railway operation must leave true of the sections and the trains on
// them. Reuse it after any operation that changes pieces, sections or occupancy.

namespace section_invariants {

// Interval bounds are in thousandths of the route length, truncated per piece. For example
// 100.0005 gives 100000, and a section's length is the sum of these truncated values.
inline int32_t TrackLength(CTrackSection *section, CBaseTrack *piece)
{
    return static_cast<int32_t>(piece->GetRouteLength(section->GetRoute()) * 1000.0);
}

// Compares end pointers one by one, so the check passes only if the section holds this very end
// object of the piece.
inline bool IsEndOf(CBaseTrack *piece, const t_track_end *end)
{
    for (int i = 0; i < piece->GetNumEnds(); ++i)
        if (piece->GetEnd(i) == end)
            return true;
    return false;
}

// The section's own invariants: its pieces know it, its ends are its outer pieces',
// and its intervals run contiguously from 0 to the sum of its truncated piece lengths.
inline void ExpectSectionConsistent(CTrackSection *section)
{
    std::vector<CBaseTrack *> pieces = Items(section->GetTracks());
    std::vector<t_section_interval *> intervals = Items(section->GetIntervals());
    // An empty section must have no intervals and null ends. The early return also keeps front()
    // and back() below from running on an empty vector.
    if (pieces.empty()) {
        EXPECT_TRUE(intervals.empty()) << "an empty section holds no interval";
        EXPECT_EQ(section->GetStartEnd(), nullptr);
        EXPECT_EQ(section->GetEndEnd(), nullptr);
        return;
    }
    int32_t length = 0;
    for (CBaseTrack *piece : pieces) {
        EXPECT_EQ(piece->GetSection(), section);
        EXPECT_TRUE(piece->GetSectionDir() == 1 || piece->GetSectionDir() == -1) << piece->GetSectionDir();
        length += TrackLength(section, piece);
    }
    EXPECT_TRUE(IsEndOf(pieces.front(), section->GetStartEnd())) << "start end";
    EXPECT_TRUE(IsEndOf(pieces.back(), section->GetEndEnd())) << "end end";

    // A section with pieces must hold at least one interval; ASSERT stops the helper here
    // otherwise.
    ASSERT_FALSE(intervals.empty());
    int32_t reached = 0;
    for (size_t i = 0; i < intervals.size(); ++i) {
        const t_section_interval *interval = intervals[i];
        SCOPED_TRACE("interval " + std::to_string(i));
        // Each interval must begin where the one before it ended, starting at 0. Since start may
        // equal end, zero-length intervals are allowed.
        EXPECT_EQ(interval->start, reached) << "contiguous, from 0";
        EXPECT_LE(interval->start, interval->end);
        EXPECT_EQ(interval->section, section);
        ASSERT_NE(interval->sectionNode, nullptr);
        EXPECT_EQ(interval->sectionNode->item, interval);
        reached = interval->end;
    }
    EXPECT_EQ(reached, length) << "the intervals cover the section";
}

// Every occupied interval is in exactly one chain, its own train's; every free one is
// in none; every link of a chain is an occupied interval of one of the sections.
inline void ExpectOccupancyConsistent(const std::vector<CTrackSection *> &sections,
                                      const std::vector<CTrain *> &trains)
{
    std::vector<t_section_interval *> all;
    for (CTrackSection *section : sections) {
        std::vector<t_section_interval *> intervals = Items(section->GetIntervals());
        all.insert(all.end(), intervals.begin(), intervals.end());
    }
    // Counts how many times each interval appears across all chains, so an interval listed twice
    // in one chain also fails the check of exactly one.
    for (t_section_interval *interval : all) {
        int chains = 0;
        for (CTrain *train : trains) {
            std::vector<t_section_interval *> chain = Items(train->GetIntervals());
            chains += static_cast<int>(std::count(chain.begin(), chain.end(), interval));
        }
        if (interval->isFree) {
            EXPECT_EQ(interval->train, nullptr);
            EXPECT_EQ(interval->trainNode, nullptr);
            EXPECT_EQ(chains, 0);
            continue;
        }
        EXPECT_NE(std::find(trains.begin(), trains.end(), interval->train), trains.end()) << "a known train";
        EXPECT_EQ(chains, 1) << "in exactly one chain";
        ASSERT_NE(interval->trainNode, nullptr);
        EXPECT_EQ(interval->trainNode->item, interval);
        EXPECT_TRUE(interval->direction == 1 || interval->direction == -1) << interval->direction;
    }
    // The reverse check: every chain link must belong to one of the given sections and must point
    // back to its own train as occupied. With no trains passed, any occupied interval fails the
    // known-train and one-chain checks above.
    for (CTrain *train : trains) {
        for (t_section_interval *interval : Items(train->GetIntervals())) {
            EXPECT_NE(std::find(all.begin(), all.end(), interval), all.end()) << "a chain link in a known section";
            EXPECT_EQ(interval->train, train);
            EXPECT_EQ(interval->isFree, 0);
        }
    }
}

inline void ExpectRailwayConsistent(const std::vector<CTrackSection *> &sections,
                                    const std::vector<CTrain *> &trains = {})
{
    for (size_t i = 0; i < sections.size(); ++i) {
        SCOPED_TRACE("section " + std::to_string(i));
        ExpectSectionConsistent(sections[i]);
    }
    ExpectOccupancyConsistent(sections, trains);
}

// Everything a section holds, to compare before and after a refused operation.
inline std::string Snapshot(CTrackSection *section)
{
    // Pointer values are printed, so two snapshots compare equal only when they are taken of the
    // same live objects.
    std::ostringstream out;
    float boxMin[3];
    float boxMax[3];
    section->GetBounds(boxMin, boxMax);
    out << "ends " << section->GetStartEnd() << " " << section->GetEndEnd() << " route " << section->GetRoute()
        << " box";
    for (int k = 0; k < 3; ++k)
        out << " " << boxMin[k] << " " << boxMax[k];
    out << "\n";
    for (CBaseTrack *piece : Items(section->GetTracks()))
        out << "piece " << piece << " dir " << piece->GetSectionDir() << " in " << piece->GetSection() << "\n";
    for (t_section_interval *interval : Items(section->GetIntervals()))
        out << "interval " << interval << " free " << interval->isFree << " [" << interval->start << ", "
            << interval->end << "] train " << interval->train << " node " << interval->trainNode << " dir "
            << interval->direction << "\n";
    return out.str();
}

}  // namespace section_invariants
