#pragma once

class CGrFx;
class CSceneModel;

// What a scene model asks of the scene that owns it. The scene implements it; a model
// without an owner may be loaded and tested but never notifies anyone.
class ISceneModelOwner {
public:
    virtual ~ISceneModelOwner() = default;

    // The model has moved: file it again in the split tree by its new world box. Only
    // asked for by SetMatrix with notifyScene set, and only while the model's reinsert
    // flag is set.
    virtual void ReinsertModel(CSceneModel *model) = 0;

    // The scene's effect manager, which makes and removes the chimney smoke of the
    // houses that have one; must exist when such a house is loaded or released.
    virtual CGrFx *GetEffectManager() = 0;
};
