/*
 * Creates, moves and removes teleport markers. Each t_teleport owns a scenery model made by
 * AddModel and sits in m_teleports through the list node it keeps. CreateTeleport and
 * PlaceTeleport write the position and size into the record, then PlaceTeleportModel rebuilds the
 * model's matrix from them. RemoveTeleport removes the model, unlinks the node and frees the
 * record.
 */
#include "SCENE/scene.h"

#include "SCENE/MODEL/scene_model.h"
#include "platform/win/crt_rand.h"

#include <new>

namespace {

const char kTeleportModelPath[] = "DATA\\MODELS\\teleport.x";
// The marker's flag word.
constexpr uint32_t kTeleportModelFlags = 10;
// A new marker's scale is 1 until PlaceTeleport gives it another size.
constexpr float kTeleportStartSize = 10.0f;
// The model is made for size 10.
constexpr float kTeleportModelSize = 10.0f;
// The caustic phase is a whole number from 0 to this.
constexpr double kTeleportPhaseRange = 30.0;

}  // namespace

void CScene::PlaceTeleportModel(t_teleport *teleport)
{
    // A size of 25 gives scale 2.5, the model drawn 25 units across.
    const float scale = teleport->size / kTeleportModelSize;
    // Engine matrices keep the translation in the last column.
    const float matrix[4][4] = {
        {scale, 0.0f, 0.0f, teleport->position[0]},
        {0.0f, scale, 0.0f, teleport->position[1]},
        {0.0f, 0.0f, scale, teleport->position[2]},
        {0.0f, 0.0f, 0.0f, 1.0f},
    };
    teleport->model->SetMatrix(matrix, 1);
}

t_teleport *CScene::CreateTeleport(const float position[3])
{
    t_teleport *teleport = new (std::nothrow) t_teleport();
    ASSERT(teleport);
    teleport->model = AddModel(kTeleportModelPath, 0, 0, 0);
    ASSERT(teleport->model);
    teleport->model->SetFlags(kTeleportModelFlags);
    for (int k = 0; k < 3; ++k)
        teleport->position[k] = position[k];
    teleport->size = kTeleportStartSize;
    // The quotient runs from 0 to 1, so the phase truncates to 0..30, and reaches 30 only at
    // kCrtRandMax; half of it gives 15.
    teleport->phase = static_cast<int32_t>(platform::CrtRand() / double(platform::kCrtRandMax) * kTeleportPhaseRange);
    PlaceTeleportModel(teleport);
    // The node is kept so that RemoveTeleport unlinks it without a search.
    teleport->listNode = m_teleports.add_tail(teleport);
    return teleport;
}

void CScene::PlaceTeleport(t_teleport *teleport, int active, uint32_t value, const float position[3], float size)
{
    for (int k = 0; k < 3; ++k)
        teleport->position[k] = position[k];
    teleport->active = active;
    teleport->value = static_cast<int32_t>(value);
    teleport->size = size;
    PlaceTeleportModel(teleport);
}

void CScene::RemoveTeleport(t_teleport *teleport)
{
    // Model and node are both read from the record, so it is freed last.
    RemoveModel(teleport->model, 1);
    m_teleports.delete_node(teleport->listNode);
    delete teleport;
}
