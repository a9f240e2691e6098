#pragma once

#include "recording_editor_host.h"

#include "EDITOR/editor_shell.h"
#include "MAIN/application.h"

#include "DEVICE/d3d8_render.h"
#include "INPUT/input_event.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/scene_folder_fixture.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"
#include "support/sample_data.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

constexpr float kPi = 3.14159265f;

// The editor over the recording host, with the offscreen device, an application (for
// the name check's message) and a data root of the test's own: the sample data's
// catalogues, models and textures linked in, and an empty DATA/SCENES/USER. The
// current scene is a fresh one (flat terrain, empty railway).
class EditorTest : public ::testing::Test {
protected:
    EditorTest() : m_app([] { return 0.0; }) {}

    void SetUp() override
    {
        ASSERT_EQ(m_device.Init(64, 64, 2, 0x88E, nullptr), 1);
        g_RendDevice = &m_device;
        LinkSampleDataWithoutScenes(SCENE_PROGRAM_FOLDER, m_root);
        m_root.MakeFolder("DATA/SCENES/USER");
        m_here = std::make_unique<CurrentDirectory>(m_root.Path());
        SetRailwayApplication(&m_host);
        SetEditorHost(&m_host);
        m_host.scene = new CScene();
    }
    void TearDown() override
    {
        DestroyEditorUI();
        SetEditorHost(nullptr);
        delete m_host.scene;
        m_host.scene = nullptr;
        SetRailwayApplication(nullptr);
        m_here.reset();
        g_RendDevice = nullptr;
    }

    std::string UserFolder() const { return m_root.PathOf("DATA/SCENES/USER"); }
    std::string SceneFolder(const std::string &name) const { return UserFolder() + "/" + name; }

    // Sends the notification to the shell; true when it restarted the main loop.
    bool Command(int code, int id)
    {
        t_event_notify notify = {code, id, nullptr};
        try {
            m_lastResult = EditorShellCommand(&notify);
        } catch (const t_test_restart &) {
            return true;
        }
        return false;
    }
    bool Press(int id) { return Command(NOTIFY_CLICK, id); }

    // The item of a panel's list chosen, as a press on its list button and a pick in the
    // list.
    void Choose(int comboId, int itemId)
    {
        EXPECT_FALSE(Press(comboId));
        auto *combo = static_cast<CUIComboButton *>(GetEditorToolbar()->FindChild(comboId));
        ASSERT_NE(combo, nullptr);
        combo->SelectItem(itemId);
    }
    // The current scene: the host's own, or the application's.
    CScene *Scene() { return m_host.GetScene(); }
    CRailwayGraph *Graph() { return Scene()->GetRailwayGraph(); }
    int Pieces() { return Graph()->GetTracks()->num(); }
    int Trains() { return Graph()->GetTrains()->num(); }
    CTrain *TrainAt(int index)
    {
        t_list_node<CTrain *> *node = FirstNode(Graph()->GetTrains());
        for (int i = 0; i < index && node; ++i)
            node = node->next;
        return node ? node->item : nullptr;
    }
    // The vehicles laid where their trains stand, as the main loop does every frame.
    void Frame() { Scene()->UpdateVehicleMatrices(); }
    // Points at the middle of the train's vehicle, after a frame.
    void PointAtVehicle(CTrain *train, int vehicle = 0)
    {
        Frame();
        const t_vehicle_placement &placement = train->GetPlacements()[vehicle];
        PointAt(static_cast<float>((placement.frontAxle[0] + placement.backAxle[0]) / 2),
                static_cast<float>((placement.frontAxle[2] + placement.backAxle[2]) / 2));
    }
    // The last message line shown, or "".
    std::string Message() const { return m_host.messages.empty() ? "" : m_host.messages.back(); }

    // The pointer over the ground point (x, z) of the host's straight-down rays.
    void PointAt(float x, float z)
    {
        m_host.pointerX = static_cast<int>(x) + 512;
        m_host.pointerY = 384 - static_cast<int>(z);
    }
    // One input event to the editor, with the key's scan code or the mouse button.
    void Input(uint32_t type, int32_t buttonOrScan = 0)
    {
        t_input_event event = {};
        event.type = type;
        if (type == INPUT_KEYDOWN || type == INPUT_KEYUP)
            event.scan = buttonOrScan;
        else
            event.button = buttonOrScan;
        EditorInputRouter(&event);
    }
    // A press and release of the mouse button where the pointer is.
    void Click(int button = 1)
    {
        Input(INPUT_BUTTONDOWN, button);
        Input(INPUT_BUTTONUP, button);
    }

    CRendDeviceDX8 m_device;
    CApplication m_app;
    CRecordingEditorHost m_host;
    TempFolder m_root;
    std::unique_ptr<CurrentDirectory> m_here;
    int m_lastResult = 0;
};
