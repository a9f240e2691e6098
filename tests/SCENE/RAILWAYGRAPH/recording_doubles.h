#pragma once

#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/RAILWAYGRAPH/railway_scene.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Test doubles of the scene and the application that write every call the railway
// makes into a log, one line a call, with its scalar arguments.

class CRecordingModel : public IRailwayModel {
public:
    // The log is borrowed, not owned; it must outlive the model, because the destructor still
    // writes "deleted" into it.
    CRecordingModel(std::vector<std::string> *log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~CRecordingModel() override { Record("deleted"); }

    void SetMatrix(const float matrix[4][4], int notifyScene, int extra) override
    {
        // The whole 4×4 matrix is kept so that tests can read the last placement.
        std::memcpy(lastMatrix, matrix, sizeof(lastMatrix));
        Record("SetMatrix(" + std::to_string(notifyScene) + ", " + std::to_string(extra) + ")");
    }
    // The segment's ends are ignored; `hit` is written only when `hits` is non-zero, and `hits` is
    // returned as the answer.
    int HitSegment(const float *, const float *, float *hit, int flag) override
    {
        Record("HitSegment(" + std::to_string(flag) + ")");
        if (hits)
            std::memcpy(hit, hitPoint, sizeof(hitPoint));
        return hits;
    }
    uint32_t GetFlags() const override { return flags; }
    // Bits are only ORed in; nothing here ever clears them.
    void SetFlagBits(uint32_t bits) override { flags |= bits; }
    t_mesh_ref *GetMesh() const override { return mesh; }
    float GetPhase() const override { return phase; }
    void GetHeights(float *first, float *second) const override
    {
        *first = heights[0];
        *second = heights[1];
    }

    float lastMatrix[4][4] = {};
    uint32_t flags = 0;
    t_mesh_ref *mesh = nullptr;
    float phase = 0.0f;
    float heights[2] = {};
    int hits = 0;  // HitSegment answers this, with hitPoint when non-zero
    float hitPoint[3] = {};

private:
    // For example, "model3.SetMatrix(1, 0)", the model's name prefixed to the call.
    void Record(const std::string &call) { m_log->push_back(m_name + "." + call); }

    std::vector<std::string> *m_log;
    std::string m_name;
};

// Models it hands out are named "model1", "model2", ...; those of the scene's lists
// are deleted with the scene. Teleports are numbered handles (never dereferenced).
// A path listed in `missing` gives no model; the models AddModel makes (a vehicle's)
// have the mesh `vehicleMesh`. The terrain rises by `slope` along x;
// segments meet it only while `terrainHits` is set.
class CRecordingScene : public IRailwayScene {
public:
    // Only listed models are deleted here. Those from AddModel were never listed and stay with
    // whoever holds them.
    ~CRecordingScene() override
    {
        for (IRailwayModel *model : m_listed)
            delete model;
    }

    IRailwayModel *AddModel(const char *path, int addToTree, int addToList, int levelOfDetail) override
    {
        log.push_back("AddModel(" + std::string(path) + ", " + std::to_string(addToTree) + ", " +
                      std::to_string(addToList) + ", " + std::to_string(levelOfDetail) + ")");
        // A missing path is logged first, so the log shows the attempt even though no model comes
        // back.
        if (missing.count(path))
            return nullptr;
        IRailwayModel *model = NewModel(false);
        // NewModel always creates a CRecordingModel, so the cast reaches its mesh field.
        static_cast<CRecordingModel *>(model)->mesh = vehicleMesh;
        return model;
    }
    IRailwayModel *AddModel2(const char *path, int addToTree) override
    {
        log.push_back("AddModel2(" + std::string(path) + ", " + std::to_string(addToTree) + ")");
        return missing.count(path) ? nullptr : NewModel(true);
    }
    void RemoveModel2(IRailwayModel *model) override { Remove("RemoveModel2", model); }
    IRailwayModel *AddGameModel(const char *path) override
    {
        log.push_back("AddGameModel(" + std::string(path) + ")");
        return missing.count(path) ? nullptr : NewModel(true);
    }
    void RemoveGameModel(IRailwayModel *model) override { Remove("RemoveGameModel", model); }
    t_teleport *CreateTeleport(const float *) override
    {
        log.push_back("CreateTeleport");
        // The counter is incremented before use, so the first handle is 1 and none is null.
        t_teleport *teleport = reinterpret_cast<t_teleport *>(++m_teleportCount);
        m_teleports.push_back(teleport);
        return teleport;
    }
    void PlaceTeleport(t_teleport *, int active, uint32_t colour, const float *, float size) override
    {
        log.push_back("PlaceTeleport(" + std::to_string(active) + ", " + std::to_string(colour) + ", " +
                      std::to_string(size) + ")");
    }
    void RemoveTeleport(t_teleport *teleport) override
    {
        auto it = std::find(m_teleports.begin(), m_teleports.end(), teleport);
        // A handle that is not outstanding, such as one removed twice, is logged as
        // "RemoveTeleport(unknown)" and changes nothing.
        log.push_back(it == m_teleports.end() ? "RemoveTeleport(unknown)" : "RemoveTeleport");
        if (it != m_teleports.end())
            m_teleports.erase(it);
    }
    // The height rises linearly along x and ignores z; for example, terrainHeight 2 and slope 0.5
    // give 7 at x = 10.
    float GetTerrainHeight(float x, float) override { return terrainHeight + slope * x; }
    int HitTerrain(const float start[3], const float end[3], float hit[3]) override
    {
        // Heights above the ground at both ends; the segment meets it where that crosses 0.
        float above[2] = {start[1] - GetTerrainHeight(start[0], start[2]), end[1] - GetTerrainHeight(end[0], end[2])};
        // There is no hit while hits are switched off, or when both ends lie on the same side.
        // Ends lying exactly on the ground count as below it.
        if (!terrainHits || (above[0] > 0) == (above[1] > 0))
            return 0;
        // The fraction of the way to the crossing; heights of 3 and -1 give t = 3 / 4 = 0.75.
        float t = above[0] / (above[0] - above[1]);
        for (int k = 0; k < 3; ++k)
            hit[k] = start[k] + t * (end[k] - start[k]);
        return 1;
    }
    t_bitmap *GetVehiclePartTexture() override { return nullptr; }

    // The models of the scene's lists and the teleports still handed out.
    const std::vector<IRailwayModel *> &ListedModels() const { return m_listed; }
    const std::vector<t_teleport *> &Teleports() const { return m_teleports; }

    std::vector<std::string> log;
    std::set<std::string> missing;
    t_mesh_ref *vehicleMesh = nullptr;
    float terrainHeight = 0.0f;
    float slope = 0.0f;
    bool terrainHits = false;

private:
    IRailwayModel *NewModel(bool listed)
    {
        // The counter is shared by all three Add calls, so names run model1, model2, ... in the
        // order of creation, whichever call made them.
        IRailwayModel *model = new CRecordingModel(&log, "model" + std::to_string(++m_modelCount));
        if (listed)
            m_listed.push_back(model);
        return model;
    }
    // The operation is logged even for a model that is not listed; such a model is neither erased
    // nor deleted.
    void Remove(const char *operation, IRailwayModel *model)
    {
        log.push_back(operation);
        for (auto it = m_listed.begin(); it != m_listed.end(); ++it) {
            if (*it == model) {
                m_listed.erase(it);
                delete model;
                return;
            }
        }
    }

    std::vector<IRailwayModel *> m_listed;
    std::vector<t_teleport *> m_teleports;
    int m_modelCount = 0;
    uintptr_t m_teleportCount = 0;
};

// Installs itself as the application for its lifetime. Sounds are numbered handles
// 1, 2, ... (never dereferenced); with soundOn false CreateSound answers 0.
class CRecordingApplication : public IRailwayApplication {
public:
    // From here on, calls to the application reach this object; the destructor hands nullptr back.
    CRecordingApplication() { SetRailwayApplication(this); }
    ~CRecordingApplication() override { SetRailwayApplication(nullptr); }

    void BeginProgress(const char *text, int total, int start) override
    {
        log.push_back("BeginProgress(" + std::string(text) + ", " + std::to_string(total) + ", " +
                      std::to_string(start) + ")");
    }
    void SetProgress(int value) override { log.push_back("SetProgress(" + std::to_string(value) + ")"); }
    void EndProgress() override { log.push_back("EndProgress"); }
    t_sound_handle CreateSound(const char *path, int flag) override
    {
        log.push_back("CreateSound(" + std::string(path) + ", " + std::to_string(flag) + ")");
        // With sound off the answer is null, and the counter does not move, so the later handles
        // keep their numbers.
        return soundOn ? Handle(++m_soundCount) : nullptr;
    }
    void ReleaseSound(t_sound_handle sound) override { log.push_back("ReleaseSound(" + Name(sound) + ")"); }
    void SetSoundDistances(t_sound_handle sound, float minimum, float maximum) override
    {
        log.push_back("SetSoundDistances(" + Name(sound) + ", " + std::to_string(minimum) + ", " +
                      std::to_string(maximum) + ")");
    }
    void SetSoundGain(t_sound_handle sound, float gain) override
    {
        log.push_back("SetSoundGain(" + Name(sound) + ", " + std::to_string(gain) + ")");
    }
    void SetSoundPosition(t_sound_handle sound, const float position[3]) override
    {
        log.push_back("SetSoundPosition(" + Name(sound) + ", " + std::to_string(position[0]) + ", " +
                      std::to_string(position[1]) + ", " + std::to_string(position[2]) + ")");
    }
    void SetSoundParam(t_sound_handle sound, float value) override
    {
        log.push_back("SetSoundParam(" + Name(sound) + ", " + std::to_string(value) + ")");
    }
    int PlaySound(t_sound_handle sound, int play, int loop) override
    {
        log.push_back("PlaySound(" + Name(sound) + ", " + std::to_string(play) + ", " + std::to_string(loop) + ")");
        // Answers 1 or 0 according to soundOn.
        return soundOn;
    }
    int GetDetailLevel() override { return detailLevel; }
    void PostGraphEvent(const t_graph_result *result) override
    {
        log.push_back("PostGraphEvent(" + std::to_string(result->code) + ")");
        // The record is copied, so the tests keep it after the caller's one is gone.
        events.push_back(*result);
    }

    // Handle and Name turn a number into a handle and back; Name(Handle(3)) is "3".
    static t_sound_handle Handle(uintptr_t number) { return reinterpret_cast<t_sound_handle>(number); }
    static std::string Name(t_sound_handle sound) { return std::to_string(reinterpret_cast<uintptr_t>(sound)); }

    std::vector<std::string> log;
    std::vector<t_graph_result> events;  // copies of the records posted, in order
    bool soundOn = true;
    int detailLevel = 4;

private:
    uintptr_t m_soundCount = 0;
};
