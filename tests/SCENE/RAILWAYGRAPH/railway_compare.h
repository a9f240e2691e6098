#pragma once

#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/expandable_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train_test_support.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// Two railways compared by what the railway file keeps and what follows from it:
// pieces in order with their ids, kinds, markers, routes, signals, lengths, end 0
// placements and links; sections by the ids of their pieces; trains with their ends
// and vehicles. Positions are compared to the file's six decimals.
namespace railway_compare {

inline double OwnLength(CBaseTrack *piece)
{
    if (CBridgeTrack *bridge = dynamic_cast<CBridgeTrack *>(piece))
        return bridge->GetLength();
    if (CTunnelTrack *tunnel = dynamic_cast<CTunnelTrack *>(piece))
        return tunnel->GetLength();
    if (CExpandableTrack *expandable = dynamic_cast<CExpandableTrack *>(piece))
        return expandable->GetLength();
    return 0.0;
}

inline std::string Describe(CRailwayGraph *graph)
{
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(4);
    for (CBaseTrack *piece : Items(graph->GetTracks())) {
        const t_track_end *end = piece->GetEnd(0);
        out << "piece " << piece->GetId() << " " << piece->GetCatalogTrack()->GetName() << " marker "
            << piece->GetMarkerType() << " route " << piece->GetRoute() << " signal off " << piece->IsSignalOff()
            << " length " << OwnLength(piece) << " at";
        for (int k = 0; k < 3; ++k)
            out << " " << end->position[k] << " " << end->direction[k] << " " << end->side[k];
        out << " links";
        for (int i = 0; i < piece->GetNumEnds(); ++i)
            out << " " << (piece->GetLinkedTrack(i) ? piece->GetLinkedTrack(i)->GetId() : -1);
        out << "\n";
    }
    // Sections in no particular order.
    std::vector<std::string> sections;
    for (CTrackSection *section : Items(graph->GetSections())) {
        std::ostringstream line;
        line << "section route " << section->GetRoute() << ":";
        for (CBaseTrack *piece : Items(section->GetTracks()))
            line << " " << piece->GetId() << "/" << piece->GetSectionDir();
        sections.push_back(line.str());
    }
    std::sort(sections.begin(), sections.end());
    for (const std::string &line : sections)
        out << line << "\n";
    for (CTrain *train : Items(graph->GetTrains())) {
        CBaseTrack *piece;
        float distance;
        int direction;
        out << "train " << train->GetId() << " front";
        train->GetFrontPosition(&piece, &distance, &direction);
        out << " " << (piece ? piece->GetId() : -1) << " " << distance << " " << direction << " rear";
        train->GetRearPosition(&piece, &distance, &direction);
        out << " " << (piece ? piece->GetId() : -1) << " " << distance << " " << direction << " vehicles";
        for (CRailwayVehicle *vehicle : Items(train->GetVehicles()))
            out << " " << vehicle->GetCatalogTrain()->GetName();
        out << "\n";
    }
    return out.str();
}

}  // namespace railway_compare
