// The player's switches: points and crossings, and semaphore signals.

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_scene.h"

int CRailwayGraph::CanSwitch(CBaseTrack *piece)
{
    // The piece makes its own test; the scratch record takes any refusal reason and is dropped, so
    // the caller learns only yes or no.
    t_graph_result scratch;
    return piece->CanSwitch(&scratch);
}

int CRailwayGraph::ToggleTrack(CBaseTrack *piece)
{
    // Only semaphores toggle; any other piece returns 0 untouched.
    if (!piece->IsSemaphore())
        return 0;
    piece->ToggleSignal(0);
    // The old model leaves the scene before a model for the new signal state is made, and only a
    // made model gets its matrix.
    if (IRailwayModel *model = piece->GetModel())
        m_scene->RemoveModel2(model);
    piece->SetModel(AddSemaphoreModel(piece));
    if (piece->HasModel()) {
        float matrix[4][4];
        piece->GetModelMatrix(matrix);
        piece->SetModelState(matrix);
    }
    return 1;
}
