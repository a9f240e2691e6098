// The scene's model lists and the split tree. Only the models filed in the tree keep
// their reinsert flag, so that moving any other model never files it there.

#include "SCENE/scene.h"

#include "DEVICE/rend_device.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAYTRACE/scene_octree.h"
#include "SCENE/scene_files.h"

#include <new>

CSceneModel *CScene::LoadModel(const char *path, int lodFlag)
{
    // Paths outside the program's data are refused before anything is allocated, so callers see
    // the same nullptr they would get from a failed load.
    if (!IsProgramDataPath(path))
        return nullptr;
    CSceneModel *model = new (std::nothrow) CSceneModel(this, g_RendDevice);
    ASSERT(model);
    // A model that fails to load is deleted here, so a caller never holds a half-loaded model.
    if (!model->Load(path, lodFlag)) {
        delete model;
        return nullptr;
    }
    // Every fresh model starts outside the tree; only AddModel and AddModel2 raise the flag, and
    // only after filing the model.
    model->SetReinsertFlag(0);
    return model;
}

void CScene::AddToList(CSceneModel *model, TGList<CSceneModel *> *list, int32_t kind)
{
    // The node, owner and kind are kept on the model so Unlink can hand the node straight to
    // delete_node later without searching the list.
    model->listNode = list->add_tail(model);
    model->listOwner = list;
    model->listKind = kind;
}

void CScene::Unlink(CSceneModel *model)
{
    // A model on no list is left alone, so a second Unlink of the same model does nothing.
    if (!model->listOwner)
        return;
    auto *list = static_cast<TGList<CSceneModel *> *>(model->listOwner);
    list->delete_node(static_cast<TGList<CSceneModel *>::t_node *>(model->listNode));
    model->listNode = nullptr;
    model->listOwner = nullptr;
    model->listKind = kSceneListNone;
}

void CScene::DeleteModels(TGList<CSceneModel *> *list)
{
    // Always takes the head: Unlink deletes that node, so the list shrinks by one each pass until
    // it is empty.
    while (list->num() > 0) {
        list->to_head();
        CSceneModel *model = list->copy_item();
        m_octree->RemoveModel(model);
        Unlink(model);
        delete model;
    }
}

CSceneModel *CScene::AddModel(const char *path, int addToTree, int addToList, int lodFlag)
{
    CSceneModel *model = LoadModel(path, lodFlag);
    if (!model)
        return nullptr;
    if (addToList)
        AddToList(model, &m_sceneryModels, kSceneListScenery);
    if (addToTree) {
        ASSERT(m_octree->InsertModel(model));
        model->SetReinsertFlag(1);
    }
    PlayAmbientSound(model);
    return model;
}

void CScene::RemoveModel(CSceneModel *model, int destroy)
{
    ASSERT(m_octree->RemoveModel(model));
    // A model kept by the caller must not come back into the tree when it moves.
    model->SetReinsertFlag(0);
    // Only scenery models are unlinked here; a model on the railway or game list keeps its place
    // there.
    if (model->listOwner == &m_sceneryModels)
        Unlink(model);
    if (destroy)
        delete model;
}

void CScene::ReinsertModel(CSceneModel *model)
{
    // A model removed through RemoveModel, or never filed, has flag 0 and stays out of the tree.
    if (model->GetReinsertFlag())
        ASSERT(m_octree->InsertModel(model));
}

CSceneModel *CScene::AddModel2(const char *path, int addToTree)
{
    CSceneModel *model = LoadModel(path, 0);
    if (!model)
        return nullptr;
    AddToList(model, &m_railwayModels, kSceneListRailway);
    if (addToTree) {
        ASSERT(m_octree->InsertModel(model));
        model->SetReinsertFlag(1);
    }
    return model;
}

void CScene::RemoveModel2(IRailwayModel *railwayModel)
{
    // A null model is ignored here, whereas RemoveGameModel asserts on it.
    CSceneModel *model = static_cast<CSceneModel *>(railwayModel);
    if (!model)
        return;
    ASSERT(m_octree->RemoveModel(model));
    Unlink(model);
    delete model;
}

CSceneModel *CScene::AddGameModel(const char *path)
{
    CSceneModel *model = LoadModel(path, 0);
    if (model)
        AddToList(model, &m_gameModels, kSceneListGame);
    return model;
}

void CScene::RemoveGameModel(IRailwayModel *railwayModel)
{
    CSceneModel *model = static_cast<CSceneModel *>(railwayModel);
    ASSERT(model && model->listOwner == &m_gameModels);
    ASSERT(m_octree->RemoveModel(model));
    Unlink(model);
    delete model;
}

void CScene::SetObjectFlags(CSceneModel *model, uint32_t bits, uint32_t mask)
{
    // mask picks which current bits survive, then bits are set; e.g. flags 1010, mask 0010 and
    // bits 0100 give 0110.
    model->SetFlags((model->GetFlags() & mask) | bits);
}
