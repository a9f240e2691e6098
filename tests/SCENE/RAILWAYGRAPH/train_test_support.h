#pragma once

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/box_meshes.h"
#include "SCENE/RAILWAYGRAPH/catalog_test_support.h"
#include "SCENE/RAILWAYGRAPH/graph_test_fixture.h"
#include "SCENE/RAILWAYGRAPH/railway_meshes.h"
#include "SCENE/RAILWAYGRAPH/track_interval.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// Trains on the sample catalogues' track, with vehicles whose models are boxes.

// One piece of a chain and the end of it the next piece is laid on (-1: the second
// end of its route 0); a bridge, tunnel or expandable piece takes the length (0: its
// default).
struct t_chain_link {
    const char *name;
    int exitEnd;
    double length = 0.0;
};

// A graph with the sample track and train catalogues, whose vehicles are boxes 30
// wide, 40 high and 150 long.
class TrainTest : public GraphTest {
protected:
    TrainTest()
    {
        std::string folder = SampleDataFolder() + "/DATA/TRACKINFO/";
        EXPECT_EQ(graph.LoadTrackCatalog((folder + "track_catalog.txt").c_str()), 1);
        EXPECT_EQ(graph.LoadTrainCatalog((folder + "trains_catalog.txt").c_str()), 1);
        scene.vehicleMesh = BoxMesh();
    }
    // The trains go before the meshes and the catalogue entries they were made of.
    ~TrainTest() override { graph.Clear(); }

    static t_mesh_ref *BoxMesh()
    {
        static char mesh;
        return reinterpret_cast<t_mesh_ref *>(&mesh);
    }

    CCatalogTrack *Track(const char *name)
    {
        CCatalogTrack *entry = graph.FindCatalogTrack(name);
        EXPECT_NE(entry, nullptr) << name;
        return entry;
    }

    // The pieces laid one on the other's exit end, from (x, z) along the heading.
    std::vector<CBaseTrack *> LayChain(const std::vector<t_chain_link> &links, float x = 0, float z = 0,
                                       double heading = 0.0)
    {
        std::vector<CBaseTrack *> pieces;
        for (const t_chain_link &link : links) {
            CCatalogTrack *entry = Track(link.name);
            CBaseTrack *piece = Lay(entry, x, z, heading, kTrackLevel, -1, 0, link.length);
            pieces.push_back(piece);
            int exit = link.exitEnd >= 0 ? link.exitEnd : entry->GetLayout().routes[0].secondEnd;
            const t_track_end *end = piece->GetEnd(exit);
            x = end->position[0];
            z = end->position[2];
            heading = std::atan2(-end->direction[2], -end->direction[0]);
        }
        return pieces;
    }

    // A piece laid on a free end of another, looking away from it.
    CBaseTrack *LayOn(const char *name, CBaseTrack *piece, int end)
    {
        const t_track_end *at = piece->GetEnd(end);
        return Lay(Track(name), at->position[0], at->position[2], std::atan2(-at->direction[2], -at->direction[0]));
    }

    std::vector<CTrain *> Trains() { return Items(graph.GetTrains()); }

    // A train of the named vehicles (front to back) with its front at the distance
    // along the piece, travelling in the direction; fails the test when refused.
    CTrain *PlaceNew(const std::vector<const char *> &vehicles, CBaseTrack *piece, float distance, int direction,
                     int32_t id = 1)
    {
        CTrain *train = graph.CreateTrain(graph.FindCatalogTrain(vehicles[0]), id);
        EXPECT_NE(train, nullptr);
        if (!train)
            return nullptr;
        t_graph_result result = {};
        EXPECT_EQ(graph.PlaceTrain(train, piece, distance, direction, &result), 1) << "code " << result.code;
        for (size_t i = 1; i < vehicles.size(); ++i)
            EXPECT_EQ(graph.AddVehicle(train, graph.FindCatalogTrain(vehicles[i]), 1, &result), 1)
                << vehicles[i] << " code " << result.code;
        return train;
    }

    // The occupied length of the train's chain, in thousandths.
    static int32_t Occupied(CTrain *train)
    {
        int32_t length = 0;
        for (t_section_interval *interval : Items(train->GetIntervals()))
            length += interval->end - interval->start;
        return length;
    }

    // Every link of the train's chain touches the next: in one section end to end, or
    // across linked section ends.
    static void ExpectChainContiguous(CTrain *train)
    {
        std::vector<t_section_interval *> chain = Items(train->GetIntervals());
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            t_section_interval *ahead = chain[i];
            t_section_interval *behind = chain[i + 1];
            int32_t rear = ahead->direction > 0 ? ahead->start : ahead->end;
            int32_t front = behind->direction > 0 ? behind->end : behind->start;
            if (ahead->section == behind->section && rear == front)
                continue;
            t_track_end *rearEnd = rear == 0 ? ahead->section->GetStartEnd() : ahead->section->GetEndEnd();
            ASSERT_TRUE(rear == 0 || rear == SectionLength(ahead->section))
                << "train " << train->GetId() << " link " << i;
            ASSERT_TRUE(front == 0 || front == SectionLength(behind->section))
                << "train " << train->GetId() << " link " << i;
            t_track_end *frontEnd = front == 0 ? behind->section->GetStartEnd() : behind->section->GetEndEnd();
            EXPECT_EQ(rearEnd->linkedEnd, frontEnd) << "train " << train->GetId() << " link " << i;
        }
    }

    static int32_t SectionLength(CTrackSection *section)
    {
        int32_t length = 0;
        for (t_section_interval *interval : Items(section->GetIntervals()))
            length = interval->end;
        return length;
    }

    // Every interval of every section and every train's chain, to compare before and
    // after a refused operation.
    std::string RailwaySnapshot()
    {
        std::ostringstream out;
        for (CTrackSection *section : Sections())
            out << section_invariants::Snapshot(section);
        for (CTrain *train : Trains()) {
            out << "train " << train->GetId() << " length " << train->GetLength() << ":";
            for (t_section_interval *interval : Items(train->GetIntervals()))
                out << " " << interval;
            out << "\n";
        }
        return out.str();
    }

    CBoxMeshes meshes{30.0f, 40.0f, 150.0f};
};
