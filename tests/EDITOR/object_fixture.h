#pragma once

#include "editor_fixture.h"

#include "EDITOR/items_editor.h"
#include "EDITOR/object_editor.h"

#include "INPUT/input_event.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/TERRAIN/grid_block.h"

// The object and game items panels in a shell of their own over flat ground at 5
// (65 x 65 vertices 40 apart, from -1280 to 1280); the object panel is active. The
// host's rays fall straight down onto ground (px - 512, 384 - py).
class ObjectEditorTest : public EditorTest {
protected:
    static constexpr float kGround = 5.0f;

    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(m_host.scene->GetTerrain()->CreateFlat(40.0f, 65, 0, kGround), 1);
        static const t_editor_panel kPanels[] = {
            {4, 4, EDITOR_STATE_OBJECT, CreateObjectEditor, ObjectEditorUICallback, ObjectEditorInputEvent,
             DestroyObjectEditor, false},
            {9, 9, EDITOR_STATE_ITEMS, CreateItemsEditor, ItemsEditorUICallback, nullptr, DestroyItemsEditor, false},
        };
        ASSERT_EQ(BuildEditorShell(kPanels, 2), 1);
        ASSERT_TRUE(Press(4));
        ASSERT_EQ(GetObjectEditorMode(), OBJECT_MODE_IDLE);
    }

    void Click(float x, float z, int button = 1)
    {
        PointAt(x, z);
        EditorTest::Click(button);
    }
    // A press at (x, z) dragged to (toX, toZ), released when asked.
    void Drag(float x, float z, float toX, float toZ, int button, bool release = true)
    {
        PointAt(x, z);
        Input(INPUT_BUTTONDOWN, button);
        PointAt(toX, toZ);
        Input(INPUT_MOUSEMOVE);
        if (release)
            Input(INPUT_BUTTONUP, button);
    }
    // The item of the list button chosen, then a left click on the ground at (x, z); the
    // model placed, or null.
    CSceneModel *Place(int comboId, float x, float z)
    {
        Press(comboId);
        const int before = Models();
        Click(x, z);
        return Models() > before ? LastModel() : nullptr;
    }
    int Models() { return static_cast<int>(m_host.scene->GetSceneryModels()->num()); }
    CSceneModel *LastModel() { return LastNode(m_host.scene->GetSceneryModels())->item; }
    CSceneModel *PickAt(float x, float z)
    {
        float hit[3];
        PointAt(x, z);
        return m_host.scene->PickRay(static_cast<float>(m_host.pointerX), static_cast<float>(m_host.pointerY), hit);
    }
    struct t_placement {
        float m[4][4];
    };
    static t_placement MatrixOf(CSceneModel *model)
    {
        t_placement placement;
        model->GetMatrix(placement.m);
        return placement;
    }
};
