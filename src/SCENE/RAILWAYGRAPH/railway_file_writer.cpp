// The railway file writer: the header, one TRACK line per placed piece and one TRAIN
// line per train standing on the track, as the reader (railway_file_reader.cpp) takes
// them back.

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/c_locale.h"
#include "SCENE/RAILWAYGRAPH/catalog_train.h"
#include "SCENE/RAILWAYGRAPH/expandable_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "platform/win/atomic_file.h"
#include "platform/win/files.h"

#include <cstdio>
#include <string>

namespace {

// The length the file keeps: the special pieces' own, 0 for every other piece.
double SavedLength(CBaseTrack *piece)
{
    if (CBridgeTrack *bridge = dynamic_cast<CBridgeTrack *>(piece))
        return bridge->GetLength();
    if (CTunnelTrack *tunnel = dynamic_cast<CTunnelTrack *>(piece))
        return tunnel->GetLength();
    if (CExpandableTrack *expandable = dynamic_cast<CExpandableTrack *>(piece))
        return expandable->GetLength();
    return 0.0;
}

void WriteTrack(FILE *file, CBaseTrack *piece)
{
    const t_track_end *end = piece->GetEnd(0);
    int signal = piece->IsSemaphore() && piece->IsSignalOff() ? 0 : 1;
    std::fprintf(file, "TRACK { \"%s\",%d,%d,%d,%d,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f }\n",
                 piece->GetCatalogTrack()->GetName(), piece->GetId(), piece->GetMarkerType(), piece->GetRoute(), signal,
                 SavedLength(piece), end->position[0], end->position[1], end->position[2], end->direction[0],
                 end->direction[1], end->direction[2], end->side[0], end->side[1], end->side[2]);
}

// A train on no track is left out; the header counts it all the same.
void WriteTrain(FILE *file, CTrain *train)
{
    int32_t pieceId;
    float distance;
    int32_t direction;
    if (!train->GetSaveState(&pieceId, &distance, &direction))
        return;
    std::fprintf(file, "TRAIN { %d, %f, %d, %d", pieceId, distance, direction, train->GetVehicles()->num());
    for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->GetVehicles()); node; node = node->next)
        std::fprintf(file, ",%d,\"%s\"", train->GetId(), node->item->GetCatalogTrain()->GetName());
    std::fprintf(file, "}\n");
}

}  // namespace

int CRailwayGraph::Save(const char *path)
{
    std::string hostPath;
    if (!path || !platform::ResolveNewPath(path, hostPath)) {
        DebugLog("Cannot write railway file '%s'", path ? path : "");
        return 0;
    }
    platform::CAtomicFile file(hostPath);
    if (FILE *out = file.File()) {
        CScopedCLocale numbers;
        std::fprintf(out, "%d // num trains\n", m_trains.num());
        for (t_list_node<CBaseTrack *> *node = FirstNode(&m_tracks); node; node = node->next)
            WriteTrack(out, node->item);
        for (t_list_node<CTrain *> *node = FirstNode(&m_trains); node; node = node->next)
            WriteTrain(out, node->item);
    }
    if (!file.Commit()) {
        DebugLog("Cannot write railway file '%s'", path);
        return 0;
    }
    return 1;
}
