// The looping sound a scene model carries.

#include "SCENE/MODEL/scene_model.h"

namespace {

// CreateSound's plain, positioned emitter kind.
constexpr int kPositionedSound = 0;

}  // namespace

int CSceneModel::AttachSound(const char *wave, float minDistance, float maxDistance, float gain, float second)
{
    // A second sound replaces the first rather than leaving it playing unowned.
    StopSound();
    m_sound = g_RailwayApp->CreateSound(wave, kPositionedSound);
    if (!m_sound)
        return 0;
    g_RailwayApp->SetSoundDistances(m_sound, minDistance, maxDistance);
    g_RailwayApp->SetSoundParam(m_sound, second);
    g_RailwayApp->SetSoundGain(m_sound, gain);
    UpdateSound();
    g_RailwayApp->PlaySound(m_sound, 1, 1);
    return 0;
}

int CSceneModel::StopSound()
{
    if (!m_sound)
        return 0;
    g_RailwayApp->ReleaseSound(m_sound);
    m_sound = nullptr;
    return 1;
}

void CSceneModel::PauseSound(int paused)
{
    g_RailwayApp->PlaySound(m_sound, paused ? 0 : 1, 1);
}

void CSceneModel::UpdateSound()
{
    if (!m_sound)
        return;
    const float position[3] = {m_matrix[0][3], m_matrix[1][3], m_matrix[2][3]};
    g_RailwayApp->SetSoundPosition(m_sound, position);
}
