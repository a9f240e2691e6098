// The vehicles' machine sounds follow their vehicles; scenery models named in the
// ambient table carry a looping sound of their own.

#include "SCENE/scene.h"

#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/scene_files.h"
#include "platform/win/crt_rand.h"

#include <strings.h>

namespace {

// The ambient sound of a model, by its file name without directory and extension
// (any case); a name with three sounds draws one at random, below the first bound
// the first, below the second the second, else the third.
struct t_ambient_sound {
    const char *name;
    const char *sounds[3];
};
const t_ambient_sound kAmbientSounds[] = {
    {"2233",
     {"DATA\\SOUNDS\\AMBIENT\\3.012.wav", "DATA\\SOUNDS\\AMBIENT\\3.013.wav", "DATA\\SOUNDS\\AMBIENT\\3.015.wav"}},
    {"300", {"DATA\\SOUNDS\\AMBIENT\\birds.wav"}},
    {"2520", {"DATA\\SOUNDS\\AMBIENT\\eng.wav"}},
};
constexpr float kFirstSoundBound = 0.3f;
constexpr float kSecondSoundBound = 0.7f;

// Every ambient sound is heard from 100 to 1000 at gain 0.7, with the emitter's
// further setting 0.5.
constexpr float kAmbientNear = 100.0f;
constexpr float kAmbientFar = 1000.0f;
constexpr float kAmbientGain = 0.7f;
constexpr float kAmbientSetting = 0.5f;

// The wave the model's name calls for; none for a name outside the table.
const char *AmbientSoundOf(const std::string &name)
{
    for (const t_ambient_sound &entry : kAmbientSounds) {
        if (strcasecmp(name.c_str(), entry.name) != 0)
            continue;
        if (!entry.sounds[1])
            return entry.sounds[0];
        const float r = platform::CrtRandUnit();
        return r < kFirstSoundBound ? entry.sounds[0] : r < kSecondSoundBound ? entry.sounds[1] : entry.sounds[2];
    }
    return nullptr;
}

}  // namespace

int CScene::PlayAmbientSound(CSceneModel *model)
{
    if (const char *wave = AmbientSoundOf(FileTitleOf(model->GetFileName())))
        model->AttachSound(wave, kAmbientNear, kAmbientFar, kAmbientGain, kAmbientSetting);
    return 1;
}

void CScene::PauseAmbientSounds()
{
    for (t_list_node<CSceneModel *> *node = FirstNode(&m_sceneryModels); node; node = node->next)
        node->item->PauseSound(1);
}

void CScene::UpdateVehicleSounds()
{
    for (t_list_node<CTrain *> *train = FirstNode(m_railway->GetTrains()); train; train = train->next) {
        for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->item->GetVehicles()); node; node = node->next) {
            CRailwayVehicle *vehicle = node->item;
            const float (*world)[4] = vehicle->GetWorldMatrix();
            const float position[3] = {world[0][3], world[1][3], world[2][3]};
            for (int i = 0; i < kVehicleSounds; ++i)
                if (t_sound_handle sound = vehicle->GetSound(i))
                    g_RailwayApp->SetSoundPosition(sound, position);
        }
    }
}

void CScene::StopVehicleSounds()
{
    TGList<CTrain *> *trains = m_railway->GetTrains();
    trains->push_state();
    trains->to_head();
    for (int i = trains->num(); i > 0; --i) {
        CTrain *train = trains->copy_item();
        trains->succ();
        for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->GetVehicles()); node; node = node->next)
            node->item->StopSounds();
    }
    trains->pop_state();
}
