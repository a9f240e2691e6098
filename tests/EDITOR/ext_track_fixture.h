#pragma once

#include "editor_fixture.h"

#include "EDITOR/ext_track_editor.h"
#include "EDITOR/ext_track_segment.h"

#include "INPUT/input_event.h"
#include "MAIN/app_input.h"
#include "UI/ui_toolbar.h"
#include "support/test_input.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/section_invariants.h"
#include "SCENE/RAILWAYGRAPH/track_test_support.h"
#include "SCENE/TERRAIN/grid_block.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The extended track editor's tests: a fresh scene over flat ground at height 5, whose
// catalogue a test may replace by a small fixture one.
class ExtTrackTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(m_host.scene->GetTerrain()->CreateFlat(40.0f, 65, 0, 5.0f), 1);
    }

    CRailwayGraph *Graph() { return m_host.scene->GetRailwayGraph(); }
    int Pieces() { return Graph()->GetTracks()->num(); }

    // The graph's catalogue becomes the entries (the graph owns them from now on).
    void UseCatalogue(const std::vector<CCatalogTrack *> &entries)
    {
        for (int kind = 0; kind < TRACK_KIND_COUNT; ++kind) {
            TGList<CCatalogTrack *> *list = Graph()->GetCatalogList(kind);
            while (list->num() > 0) {
                list->to_head();
                delete list->copy_item();
                list->act_delete();
            }
        }
        for (CCatalogTrack *entry : entries)
            Graph()->GetCatalogList(entry->GetKind())->add_tail(entry);
    }
    // A few straights and curves of either hand, and one expandable piece.
    void UseFixtureCatalogue()
    {
        UseCatalogue({NewEntry(TRACK_STRAIGHT, 100), NewEntry(TRACK_STRAIGHT, 50), NewEntry(TRACK_STRAIGHT, 10),
                      NewEntry(TRACK_CURVED, 360, 15 * kDegree), NewEntry(TRACK_CURVED, -360, 15 * kDegree),
                      NewEntry(TRACK_CURVED, 600, 7.5 * kDegree), NewEntry(TRACK_CURVED, -600, 7.5 * kDegree),
                      NewEntry(TRACK_EXPANDABLE)});
    }

    void ExpectRailwayConsistent()
    {
        section_invariants::ExpectRailwayConsistent(Items(Graph()->GetSections()));
    }

    // The free ends of the pieces.
    std::vector<t_track_end *> FreeEnds(const std::vector<CBaseTrack *> &pieces)
    {
        std::vector<t_track_end *> ends;
        for (CBaseTrack *piece : pieces)
            for (int i = 0; i < piece->GetNumEnds(); ++i)
                if (!piece->GetLinkedTrack(i))
                    ends.push_back(piece->GetEnd(i));
        return ends;
    }

    static float Distance(const float a[3], const float b[3])
    {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    }
};

// The extended track editor in the real shell, active, over the flat ground. The
// host's rays fall straight down: the pointer (px, py) lies over the ground point
// (px - 512, 384 - py), and ground picks snap to the track level 10. The application
// holds a test input object for the left and right Ctrl, and the editor's clock is the
// test's.
class ExtTrackEditorTest : public ExtTrackTest {
protected:
    void SetUp() override
    {
        ExtTrackTest::SetUp();
        s_now = 100000.0;
        SetExtTrackClock([] { return s_now; });
        m_app.SetInputObject(&m_input);
        ASSERT_EQ(BuildEditorUI(), 1);
        ASSERT_TRUE(Press(2001));
        ASSERT_EQ(GetEditorState(), EDITOR_STATE_EXT_TRACK);
        ASSERT_TRUE(Editor().IsActive());
    }
    void TearDown() override
    {
        ExtTrackTest::TearDown();
        SetExtTrackClock(nullptr);
        m_app.SetInputObject(nullptr);
    }

    static CExtTrackEditor &Editor() { return g_ExtTrackEditor; }
    const std::vector<CExtTrackSegment *> &Segments() { return Editor().Segments(); }

    void PointAt(float x, float z)
    {
        m_host.pointerX = static_cast<int>(std::lround(x)) + 512;
        m_host.pointerY = 384 - static_cast<int>(std::lround(z));
    }
    // The event as the router hands it to the editor; the editor's answer.
    int Send(uint32_t type, int32_t buttonOrScan = 0)
    {
        t_input_event event = {};
        event.type = type;
        if (type == INPUT_KEYDOWN || type == INPUT_KEYUP) {
            event.scan = buttonOrScan;
        } else {
            event.button = buttonOrScan;
            event.x = m_host.pointerX;
            event.y = m_host.pointerY;
            event.prev_x = m_lastX;
            event.prev_y = m_lastY;
            m_lastX = m_host.pointerX;
            m_lastY = m_host.pointerY;
        }
        return Editor().InputEvent(&event);
    }
    void Down(float x, float z, int button = 1)
    {
        PointAt(x, z);
        Send(INPUT_BUTTONDOWN, button);
    }
    void MoveTo(float x, float z)
    {
        PointAt(x, z);
        Send(INPUT_MOUSEMOVE);
    }
    void Up(int button = 1) { Send(INPUT_BUTTONUP, button); }
    void Key(int scan)
    {
        Send(INPUT_KEYDOWN, scan);
        Send(INPUT_KEYUP, scan);
    }
    // A segment drawn from (x0, z0) to (x1, z1) with the left button.
    CExtTrackSegment *Draw(float x0, float z0, float x1, float z1)
    {
        Down(x0, z0);
        MoveTo((x0 + x1) / 2, (z0 + z1) / 2);
        MoveTo(x1, z1);
        Up();
        return Segments().empty() ? nullptr : Segments().back();
    }
    // A straight of the sample catalogue, end 0 at (x, z) on level 10 along the heading.
    CBaseTrack *LayStraight(float x, float z, float heading = 0.0f, int connect = 1)
    {
        const float position[3] = {x, 10, z};
        const float direction[3] = {std::cos(heading), 0, std::sin(heading)};
        const float side[3] = {std::sin(heading), 0, -std::cos(heading)};
        return Graph()->CreateTrack(Graph()->FindCatalogTrack("6101"), -1, position, direction, side, -1, connect,
                                    0.0);
    }
    // No gesture left behind: no camera lock, no owner slot but a listed segment's,
    // and (inactive) no frame callback.
    void ExpectSettled()
    {
        EXPECT_EQ(m_host.cameraLock, 0);
        for (CBaseTrack *piece : Items(Graph()->GetTracks())) {
            void *owner = piece->GetOwner();
            const auto &segments = Segments();
            EXPECT_TRUE(!owner || std::find(segments.begin(), segments.end(), owner) != segments.end());
        }
    }

    static inline double s_now = 0.0;
    CTestInput m_input;
    int m_lastX = 512, m_lastY = 384;
};
