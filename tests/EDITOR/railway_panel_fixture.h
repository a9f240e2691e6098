#pragma once

#include "editor_fixture.h"

#include "EDITOR/simulation_editor.h"
#include "EDITOR/train_editor.h"

#include "INPUT/input_event.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/catalog_train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "support/source_tree.h"

#include <filesystem>
#include <vector>

// The train and simulation panels in a shell of their own, over flat ground at height 5
// with the sample loop laid: a point at the origin with a siding, a circle of curves of
// radius 261 through (0, 0) and (0, -522), and a locomotive with a wagon. The host's
// rays fall straight down: the pointer (px, py) lies over the ground point
// (px - 512, 384 - py).
class RailwayPanelTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(m_host.scene->GetTerrain()->CreateFlat(40.0f, 65, 0, 5.0f), 1);
        const std::filesystem::path loop =
            SourceTreePath("tests/SCENE/RAILWAYGRAPH/railways/sample_loop.dat");
        ASSERT_EQ(Graph()->Load(loop.string().c_str()), 1);
        m_host.scene->SimulateStep(0.0f, 0.0f);
        ASSERT_EQ(BuildEditorShell(kPanels, 2), 1);
    }

    int Vehicles(CTrain *train) { return train->GetVehicles()->num(); }

    struct t_position {
        CBaseTrack *piece;
        float distance;
        int direction;
    };
    static t_position Front(CTrain *train)
    {
        t_position front;
        train->GetFrontPosition(&front.piece, &front.distance, &front.direction);
        return front;
    }
    static t_position Rear(CTrain *train)
    {
        t_position rear;
        train->GetRearPosition(&rear.piece, &rear.distance, &rear.direction);
        return rear;
    }
    static void ExpectSamePosition(const t_position &a, const t_position &b)
    {
        EXPECT_EQ(a.piece, b.piece);
        EXPECT_NEAR(a.distance, b.distance, 0.01f);
        EXPECT_EQ(a.direction, b.direction);
    }
    void SetShift(bool down) { m_host.shiftDown = down; }

    static constexpr t_editor_panel kPanels[] = {
        {5, 5, EDITOR_STATE_TRAIN, CreateTrainEditor, TrainEditorUICallback, TrainEditorInputEvent,
         DestroyTrainEditor, false},
        {6, 6, EDITOR_STATE_SIMULATION, CreateSimulationPanel, SimulationUICallback, SimulationInputEvent,
         DestroySimulationPanel, true},
    };
};
