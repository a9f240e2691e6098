// Seeded random sequences of input and notifications over the track and terrain
// panels: whatever the order, the Delete button shows delete mode, and closing the
// panel leaves no camera lock, frame callback or stroke behind; nothing asserts.

#include "editor_fixture.h"

#include "EDITOR/terrain_editor.h"
#include "EDITOR/track_editor.h"

#include "INPUT/input_event.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "UI/ui_toggle_button.h"
#include "UI/ui_toolbar.h"

#include <functional>
#include <random>

namespace {

class EditorRandom : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(m_host.scene->GetTerrain()->CreateFlat(40.0f, 65, 0, 5.0f), 1);
        ASSERT_EQ(BuildEditorUI(), 1);
    }

    // Input goes to the editor unless the modal dialog is up, as the main loop hands it.
    void Send(uint32_t type, int32_t value)
    {
        if (!m_host.modal)
            Input(type, value);
    }
    void Notify(int code, int id)
    {
        t_event_notify notify = {code, id, nullptr};
        if (GetEditorState() == 0)
            TrackEditorUICallback(&notify);
        else if (GetEditorState() == 1)
            TerrainEditorUICallback(&notify);
    }
};

TEST_F(EditorRandom, AnySequenceClosesClean)
{
    const int trackButtons[] = {160, 161, 162, 163, 780, 781};
    const int terrainButtons[] = {5005, 5010, 5015, 5020, 5030, 5120, 5135, 5451, 5455, 5210};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const std::function<void()> events[] = {
            [&] { Press(pick(2) ? 2 : 3); },
            [&] {
                m_host.pointerX = 512 - 600 + pick(1200);
                m_host.pointerY = 384 - 600 + pick(1200);
                Send(INPUT_MOUSEMOVE, 0);
            },
            [&] { Send(INPUT_BUTTONDOWN, 1 + pick(2)); },
            [&] { Send(INPUT_BUTTONUP, 1 + pick(2)); },
            [&] { Send(INPUT_KEYUP, 83); },
            [&] { Send(pick(2) ? INPUT_KEYDOWN : INPUT_KEYUP, 1); },
            [&] { Notify(5, 0); },
            [&] { Command(NOTIFY_CLOSE, GetEditorState() == 0 ? 3 : 2); },
            [&] {
                if (GetEditorState() == 0)
                    Press(trackButtons[pick(6)]);
                else
                    Press(terrainButtons[pick(10)]);
            },
            [&] {
                if (m_host.modal) {
                    if (GetEditorState() == 0)
                        TrackEditorResetAnswer(pick(2));
                    else
                        m_host.modal = nullptr;
                }
            },
        };
        ASSERT_TRUE(Press(3));
        for (int step = 0; step < 300; ++step) {
            events[pick(static_cast<int>(sizeof events / sizeof events[0]))]();
            // The delete flag and the Delete button agree.
            if (GetEditorState() == 0) {
                auto *button = static_cast<CUIToggleButton *>(GetEditorToolbar()->FindChild(780));
                EXPECT_EQ(button->GetState() == 1, GetTrackEditorMode() == TRACK_MODE_DELETE) << step;
            }
        }
        Notify(5, 0);
        EXPECT_EQ(m_host.cameraLock, 0);
        EXPECT_TRUE(m_host.callbacks.empty());
        EXPECT_FALSE(IsTerrainPainting());
        m_host.modal = nullptr;
    }
}

}  // namespace
