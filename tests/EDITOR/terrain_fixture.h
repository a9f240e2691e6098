#pragma once

#include "editor_fixture.h"

#include "EDITOR/terrain_editor_local.h"

#include "INPUT/input_event.h"
#include "SCENE/TERRAIN/grid_block.h"

#include <functional>
#include <vector>

// The terrain panel active over flat ground at 5: 65 x 65 vertices 40 apart, from
// -1280 to 1280, so that ground (0, 0) is cell (32, 32). The host's rays fall straight
// down onto ground (px - 512, 384 - py).
class TerrainEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(Terrain()->CreateFlat(40.0f, 65, 0, 5.0f), 1);
        ASSERT_EQ(BuildEditorUI(), 1);
        ASSERT_TRUE(Press(2));
        ASSERT_EQ(GetEditorState(), 1);
    }

    CGridBlock *Terrain() { return m_host.scene->GetTerrain(); }
    float Height(int column, int row) { return Terrain()->GetVertices()[row * 65 + column].y; }
    // A press and one move at (x, z); the stroke is left open.
    void Paint(float x, float z)
    {
        PointAt(x, z);
        Input(INPUT_BUTTONDOWN, 1);
        Input(INPUT_MOUSEMOVE);
    }
    void Stroke(float x, float z)
    {
        Paint(x, z);
        Input(INPUT_BUTTONUP, 1);
    }
    // The cells within the brush's inscribed circle around (32, 32).
    std::vector<float> UnderBrush()
    {
        return {Height(32, 32), Height(31, 32), Height(33, 32), Height(32, 31), Height(32, 33)};
    }
    void ExpectAllHeights(const std::function<bool(float)> &ok, const char *what)
    {
        int bad = 0;
        for (int i = 0; i < 65 * 65; ++i)
            bad += !ok(Terrain()->GetVertices()[i].y);
        EXPECT_EQ(bad, 0) << what;
    }
};
