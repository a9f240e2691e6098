#pragma once

#include "editor_fixture.h"

#include "EDITOR/track_editor.h"

#include "INPUT/input_event.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "MAIN/text_menu.h"

// The editor with its real panels, the track panel active, over flat ground at height 5.
// The host's rays fall straight down: the pointer (px, py) lies over the ground point
// (px - 512, 384 - py).
class TrackEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        FlatGround(5.0f);
        ASSERT_EQ(BuildEditorUI(), 1);
        ASSERT_TRUE(Press(3));
        ASSERT_EQ(GetTrackEditorMode(), TRACK_MODE_IDLE);
    }

    void FlatGround(float height) { ASSERT_EQ(m_host.scene->GetTerrain()->CreateFlat(40.0f, 65, 0, height), 1); }
    void MoveTo(float x, float z)
    {
        PointAt(x, z);
        Input(INPUT_MOUSEMOVE);
    }
    void Down(float x, float z, int button = 1)
    {
        PointAt(x, z);
        Input(INPUT_BUTTONDOWN, button);
    }
    void Up(int button = 1) { Input(INPUT_BUTTONUP, button); }
    // A new piece of the item placed at (x, z) and released at once.
    CBaseTrack *Place(int comboId, int itemId, float x, float z)
    {
        Choose(comboId, itemId);
        const int before = Pieces();
        Down(x, z);
        Up();
        EXPECT_EQ(Pieces(), before + 1);
        return NewestPiece();
    }
    // The piece with the highest id: the one made last.
    CBaseTrack *NewestPiece()
    {
        CBaseTrack *newest = nullptr;
        for (t_list_node<CBaseTrack *> *node = FirstNode(Graph()->GetTracks()); node; node = node->next)
            if (!newest || node->item->GetId() > newest->GetId())
                newest = node->item;
        return newest;
    }
    // No gesture left behind: the camera lock down, no frame callback.
    void ExpectSettled()
    {
        EXPECT_EQ(m_host.cameraLock, 0);
        EXPECT_TRUE(m_host.callbacks.empty());
    }
};
