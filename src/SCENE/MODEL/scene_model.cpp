/*
 * Loading, releasing and reference counting of a scene model's three mesh slots, plus the chimney
 * smoke hook and plain accessors. Load fills the main slot, then the detail slots from sibling
 * files. It then copies bounds, frame block and sphere, reads each present slot's buffers and
 * counts, takes format and materials from the main mesh, and attaches smoke last. Release undoes
 * this: the smoke goes back to the owner's effect manager, the sound stops, and each slot is
 * cleared, returned to the device or only forgotten. The destructor calls Release(1).
 */
#include "SCENE/MODEL/scene_model.h"

#include "COMMON/file_utils.h"
#include "DEVICE/mesh_server.h"
#include "DEVICE/rend_device.h"
#include "SCENE/FX/gr_fx.h"
#include "SCENE/FX/particle_effect.h"
#include "SCENE/MODEL/scene_model_owner.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"
#include "platform/win/crt_rand.h"

#include <strings.h>

#include <cstring>
#include <vector>

namespace {

// The phase that animated models start their cycle at: a random value in [0, 10].
constexpr double kPhaseRange = 10.0;

// The houses with a chimney, the smoke each gets and where it rises in model space.
struct t_chimney {
    const char *path;
    // A CGrFx factory, called on the owner's effect manager with a null argument.
    CParticleEffect *(CGrFx::*newSmoke)(void *spare);
    float offset[3];
};
// Matched case-insensitively against the whole path, so only these exact relative paths with
// backslashes get smoke.
const t_chimney kChimneys[] = {
    {"DATA\\MODELS\\OBJECTS\\HOUSES\\960.x", &CGrFx::NewSmoke, {55.0f, 150.0f, 0.0f}},
    {"DATA\\MODELS\\OBJECTS\\HOUSES\\2520.x", &CGrFx::NewSmoke2, {-65.0f, 160.0f, -85.0f}},
};

// The files of the detail meshes, by the main mesh's name: far and collision mesh.
constexpr const char *kFarSuffix = "_l0";
constexpr const char *kCollisionSuffix = "_l1";
// Used instead of "_l0" when lodFlag is 0, with no collision mesh.
constexpr const char *kSingleFarSuffix = "_min";

// The main mesh's path with the suffix put between name and extension.
std::string SiblingPath(const char *path, const char *suffix)
{
    // Every part of the path fits a buffer as long as the path.
    const size_t size = std::strlen(path) + 1;
    // No part of a path can be longer than the path itself, so strlen + 1 per buffer is enough.
    std::vector<char> drive(size), directory(size), name(size), extension(size);
    ASSERT(SplitPath(path, drive.data(), size, directory.data(), size, name.data(), size, extension.data(), size));
    // For example, "A\\960.x" with "_l0" becomes "A\\960_l0.x".
    return std::string(drive.data()) + directory.data() + name.data() + suffix + extension.data();
}

}  // namespace

// The phase is CrtRand divided by its maximum, times 10.
CSceneModel::CSceneModel(ISceneModelOwner *owner, CRendDevice *device)
    : m_phase(static_cast<float>(platform::CrtRand() / static_cast<double>(platform::kCrtRandMax) * kPhaseRange)),
      m_owner(owner),
      m_device(device),
      m_meshServer(nullptr)
{
    ASSERT(device);
    m_meshServer = device->GetMeshServer();
    // Stays zero until Load copies the mesh's block.
    std::memset(m_frameMatrix, 0, sizeof m_frameMatrix);
    SetIdentity(m_matrix);
    SetIdentity(m_inverse);
    SetIdentity(m_scaleMatrix);
    SetIdentity(m_animation);
}

CSceneModel::~CSceneModel()
{
    Release(1);
}

int CSceneModel::Load(const char *path, int lodFlag)
{
    m_meshes[kMainMesh] = m_device->LoadMesh(path);
    // Returns before anything else is set, so the file name and bounds stay as they were.
    if (!m_meshes[kMainMesh])
        return 0;
    // Kept whatever the materials: saving and describing the model need it.
    m_fileName = path;
    // Loaded before the slot loop below so that their buffers and counts are read as well.
    LoadDetailMeshes(path, lodFlag);

    t_mesh_ref *main = m_meshes[kMainMesh];
    m_meshServer->GetMeshBounds(main, m_localMin, m_localMax);
    // The world box and sphere start equal to the local ones until a matrix places the model.
    std::memcpy(m_boxMin, m_localMin, sizeof m_boxMin);
    std::memcpy(m_boxMax, m_localMax, sizeof m_boxMax);
    m_meshServer->GetMeshMatrix(main, m_frameMatrix);
    m_meshServer->GetMeshSphere(main, m_sphere);
    std::memcpy(m_worldSphere, m_sphere, sizeof m_worldSphere);

    // Empty slots keep null buffers and zero counts.
    for (int slot = 0; slot < kMeshSlots; ++slot)
        if (m_meshes[slot])
            ReadMeshData(slot);
    // Format, vertex size and materials come from the main mesh alone.
    m_vertexFormat = m_meshServer->GetMeshFVF(main);
    m_vertexSize = m_meshServer->GetVertexSize(main);
    m_materialCount = m_meshServer->GetNumMaterials(main);
    if (m_materialCount > 0) {
        m_materialTextures = m_meshServer->GetMaterialTextures(main);
        ASSERT(m_materialTextures);
    }
    // Smoke is attached only after a successful load.
    AttachSmoke(path);
    return 1;
}

void CSceneModel::LoadDetailMeshes(const char *path, int lodFlag)
{
    // With lodFlag: far "_l0" and collision "_l1". Without it: far "_min", and the null suffix
    // skips the collision slot.
    const struct {
        int slot;
        const char *suffix;
    } detailMeshes[] = {
        {kFarMesh, lodFlag ? kFarSuffix : kSingleFarSuffix},
        {kCollisionMesh, lodFlag ? kCollisionSuffix : nullptr},
    };
    for (const auto &detail : detailMeshes) {
        if (!detail.suffix)
            continue;
        std::string detailPath = SiblingPath(path, detail.suffix);
        // A missing file leaves the slot untouched.
        if (FileExists(detailPath.c_str()))
            m_meshes[detail.slot] = m_device->LoadMesh(detailPath.c_str());
    }
}

void CSceneModel::ReadMeshData(int slot)
{
    t_mesh_ref *mesh = m_meshes[slot];
    m_vertexBuffers[slot] = m_meshServer->GetVertexBuffer(mesh);
    m_indexBuffers[slot] = m_meshServer->GetIndexBuffer(mesh);
    ASSERT(m_vertexBuffers[slot]);
    ASSERT(m_indexBuffers[slot]);
    m_vertexCounts[slot] = m_meshServer->GetNumVertices(mesh);
    m_faceCounts[slot] = m_meshServer->GetNumFaces(mesh);
}

void CSceneModel::AttachSmoke(const char *path)
{
    for (const t_chimney &chimney : kChimneys) {
        if (strcasecmp(path, chimney.path) != 0)
            continue;
        ASSERT(m_owner && m_owner->GetEffectManager());
        // The first matching house wins, and the loop returns right after.
        m_effect = (m_owner->GetEffectManager()->*chimney.newSmoke)(nullptr);
        ASSERT(m_effect);
        // The model-space point where the smoke rises, kept for placing the effect.
        std::memcpy(m_effectOffset, chimney.offset, sizeof m_effectOffset);
        return;
    }
}

void CSceneModel::Release(int releaseMeshes)
{
    // Removed from the manager before the pointer is dropped, so the manager no longer holds an
    // effect of this model.
    if (m_effect) {
        ASSERT(m_owner && m_owner->GetEffectManager());
        m_owner->GetEffectManager()->Remove(m_effect);
        m_effect = nullptr;
    }
    StopSound();
    m_fileName.clear();
    for (int slot = 0; slot < kMeshSlots; ++slot) {
        // With releaseMeshes at 0 the handles are only forgotten, but every slot is cleared either
        // way.
        if (releaseMeshes && m_meshes[slot])
            m_device->ReleaseMesh(m_meshes[slot]);
        m_meshes[slot] = nullptr;
        m_vertexBuffers[slot] = nullptr;
        m_indexBuffers[slot] = nullptr;
    }
    // Only forgotten here; the textures belong to the mesh server.
    m_materialTextures = nullptr;
    m_leaves.delete_all();
}

const char *CSceneModel::GetFileName()
{
    // Valid until the next Load or Release changes the name.
    return m_fileName.c_str();
}

void CSceneModel::AddMeshRefs()
{
    ASSERT(m_meshServer);
    // Covers all three slots and skips empty ones. AddMeshRefs and DropMeshRefs must be called in
    // pairs.
    for (t_mesh_ref *mesh : m_meshes)
        if (mesh)
            m_meshServer->AddMeshRef(mesh);
}

void CSceneModel::DropMeshRefs()
{
    ASSERT(m_meshServer);
    for (t_mesh_ref *mesh : m_meshes)
        if (mesh)
            m_meshServer->DropMeshRef(mesh);
}

void CSceneModel::GetLocalBox(float boxMin[3], float boxMax[3])
{
    std::memcpy(boxMin, m_localMin, sizeof m_localMin);
    std::memcpy(boxMax, m_localMax, sizeof m_localMax);
}

void CSceneModel::GetFrameMatrix(float block[16])
{
    std::memcpy(block, m_frameMatrix, sizeof m_frameMatrix);
}

void CSceneModel::SetScaleVariation(float x, float y, float z)
{
    m_scaleVariation[0] = x;
    m_scaleVariation[1] = y;
    m_scaleVariation[2] = z;
    // Rebuilt from identity each call. For example, (1, 2, 1) doubles y only.
    SetIdentity(m_scaleMatrix);
    for (int axis = 0; axis < 3; ++axis)
        m_scaleMatrix[axis][axis] = m_scaleVariation[axis];
}

const float *CSceneModel::GetScaleVariation()
{
    // Points into the model, so it is valid as long as the model lives.
    return m_scaleVariation;
}
