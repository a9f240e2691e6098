// The extended track editor's life: binding to the scene, activation, its segments
// kept, stored or deleted, its toolbar and the shell's notifications.

#include "EDITOR/ext_track_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_panels.h"
#include "EDITOR/editor_shell.h"
#include "EDITOR/ext_track_segment.h"
#include "EDITOR/panel_shared.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "OS/clocks.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/scene.h"
#include "UI/ui_toolbar.h"

#include <algorithm>

CExtTrackEditor g_ExtTrackEditor;

namespace {

const char *const kTitle = "Extended track editor (experimental feature)";
constexpr int kToolbarId = 2000;
constexpr float kToolbarWidth = 300.0f;
// This is the one button UICallback handles itself. Every other button is replayed as its key.
constexpr int kStoreButton = 2007;

// Scan codes of the keys the editor answers.
constexpr int kScanBackspace = 14;
constexpr int kScanEnter = 28;
constexpr int kScanA = 30;
constexpr int kScanS = 31;

// The toolbar's buttons in order, and the key each one stands for (0: its own command).
struct t_ext_button {
    int id;
    const char *help;
    int icon;
    int scan;
};
// CreateExtTrackEditor adds the buttons in this order. UICallback finds a click's key here by id.
// The entry with scan 0 is never replayed as a key.
const t_ext_button kButtons[] = {
    {2005, "Track radius up ...'A'", 279, kScanA},
    {2006, "Track radius down ... 'S'", 280, kScanS},
    {kStoreButton, "Store active segment", 281, 0},
    {2008, "Store all segments ... 'ENTER'", 282, kScanEnter},
    {2003, "Delete active Segment ... 'DEL'", 283, kScanDelete},
    {2004, "Delete all segments ... 'BACKSPACE'", 284, kScanBackspace},
};

// ExtTrackTimeMs reads this pointer. SetExtTrackClock swaps it, so the mouse path can be timed by
// another clock.
double (*s_clock)() = GetTimeMs;

void RenderCallback(void *context)
{
    // The context is the editor registered in Activate. Rendering from the frame callback passes
    // no game event.
    static_cast<CExtTrackEditor *>(context)->Render(nullptr);
}

}  // namespace

double ExtTrackTimeMs()
{
    return s_clock();
}

void SetExtTrackClock(double (*clock)())
{
    // Null restores GetTimeMs, so s_clock is never null when ExtTrackTimeMs calls it.
    s_clock = clock ? clock : GetTimeMs;
}

CExtTrackEditor::CExtTrackEditor() = default;

CExtTrackEditor::~CExtTrackEditor()
{
    // The destructor calls Forget rather than Done, so destruction at program end never reaches
    // into a scene that may be gone.
    Forget();
}

void CExtTrackEditor::Forget()
{
    // Segments and markers are deleted without Done or Flush, so the graph is left as it is.
    // m_moveList is only cleared, and its entries are not deleted.
    for (CExtTrackSegment *segment : m_segments)
        delete segment;
    m_segments.clear();
    for (CMoveTrack *marker : m_markers)
        delete marker;
    m_markers.clear();
    m_moveList.clear();
    m_snake.clear();
    m_active = 0;
    m_scene = nullptr;
    m_graph = nullptr;
    m_dragSegment = m_activeSegment = nullptr;
    m_startTrack = m_pickedTrack = nullptr;
    m_frameCallback = nullptr;
    m_dragButtons = m_cameraLocked = m_moveActive = m_freeStart = 0;
}

int CExtTrackEditor::Init(CScene *scene)
{
    ASSERT(scene);
    m_scene = scene;
    m_graph = scene->GetRailwayGraph();
    ASSERT(m_graph);
    // Forcing the editor inactive here means the Activate that follows in ExtTrackEditorUICallback
    // always switches it on.
    m_active = 0;
    m_dragSegment = nullptr;
    m_dragButtons = 0;
    m_moveActive = 0;
    m_pickedTrack = nullptr;
    m_radius = 0.0f;
    for (t_list_node<CBaseTrack *> *node = FirstNode(m_graph->GetTracks()); node; node = node->next)
        node->item->SetOwner(nullptr);
    return 1;
}

void CExtTrackEditor::Done()
{
    // Done before Init, or called twice, does nothing.
    if (!m_scene)
        return;
    // The gesture ends before FlushAll, so any dragged segment is locked before its track is kept.
    EndGesture();
    m_dragButtons = 0;
    FlushAll();
    // The callback is already null if the editor was toggled off earlier.
    if (m_frameCallback)
        EditorHost().RemoveFrameCallback(m_frameCallback);
    m_frameCallback = nullptr;
    m_active = 0;
    m_scene = nullptr;
    m_graph = nullptr;
}

void CExtTrackEditor::Activate()
{
    // Each call flips the state. The asserts require on and off calls to alternate with the frame
    // callback's presence.
    m_active = !m_active;
    if (m_active) {
        ASSERT(!m_frameCallback);
        // Render then runs through RenderCallback each frame until the callback is removed.
        m_frameCallback = EditorHost().AddFrameCallback(RenderCallback, this);
        m_dragSegment = nullptr;
        m_activeSegment = nullptr;
        m_dragButtons = 0;
        m_moveActive = 0;
        m_pickedTrack = nullptr;
        m_startTrack = nullptr;
        return;
    }
    EndGesture();
    m_dragButtons = 0;
    ASSERT(m_frameCallback);
    EditorHost().RemoveFrameCallback(m_frameCallback);
    m_frameCallback = nullptr;
}

void CExtTrackEditor::RemoveSegment(CExtTrackSegment *segment)
{
    // Erase-remove also drops any duplicate of the pointer. The active and drag pointers are
    // cleared before the delete, so neither is left dangling. Callers call Done or Flush first;
    // this only deletes.
    m_segments.erase(std::remove(m_segments.begin(), m_segments.end(), segment), m_segments.end());
    if (m_activeSegment == segment)
        m_activeSegment = nullptr;
    if (m_dragSegment == segment)
        m_dragSegment = nullptr;
    delete segment;
}

void CExtTrackEditor::ClearAll()
{
    for (CExtTrackSegment *segment : m_segments) {
        // Done removes the segment's track from the graph before its object is deleted.
        segment->Done();
        delete segment;
    }
    m_segments.clear();
    m_activeSegment = nullptr;
    m_dragSegment = nullptr;
}

void CExtTrackEditor::FlushAll()
{
    // Flushed segments keep nothing in the graph for ClearAll to remove.
    for (CExtTrackSegment *segment : m_segments)
        segment->Flush();
    ClearAll();
}

void CExtTrackEditor::DeleteSelected()
{
    CExtTrackSegment *segment = m_activeSegment;
    if (!segment)
        return;
    // Done runs first because RemoveSegment only unlinks and deletes.
    segment->Done();
    RemoveSegment(segment);
    // RemoveSegment already clears this pointer when it is the removed segment. Here it is cleared
    // even when another segment was being dragged.
    m_dragSegment = nullptr;
}

void CExtTrackEditor::StoreSelected()
{
    if (!m_activeSegment)
        return;
    // Flushing first leaves DeleteSelected's Done nothing to remove, so the track stays as
    // ordinary track.
    m_activeSegment->Flush();
    DeleteSelected();
}

int CExtTrackEditor::UICallback(t_event_notify *notify)
{
    // These codes return 0 because ExtTrackEditorUICallback handles them. Other non-click
    // notifications are taken with 1.
    if (!m_active || notify->code == EDITOR_NOTIFY_ACTIVATE || notify->code == EDITOR_NOTIFY_DEACTIVATE ||
        notify->code == NOTIFY_CLOSE)
        return 0;
    if (notify->code != NOTIFY_CLICK)
        return 1;
    if (notify->id == kStoreButton) {
        StoreSelected();
        return 1;
    }
    // A click sends a synthetic key-down through InputEvent, so it follows the same path as
    // pressing the key, including InputEvent's checks.
    for (const t_ext_button &button : kButtons) {
        if (button.id != notify->id || !button.scan)
            continue;
        t_input_event key = {};
        key.type = INPUT_KEYDOWN;
        key.scan = button.scan;
        InputEvent(&key);
    }
    return 1;
}

void CExtTrackEditor::KeyDown(int scan)
{
    // Scan codes not listed here are ignored. The radius moves in steps of 10.
    switch (scan) {
    case kScanBackspace:
        ClearAll();
        break;
    case kScanEnter:
        FlushAll();
        break;
    case kScanDelete:
        DeleteSelected();
        break;
    case kScanA:
        ChangeRadius(10.0f);
        break;
    case kScanS:
        ChangeRadius(-10.0f);
        break;
    default:
        break;
    }
}

void CExtTrackEditor::ChangeRadius(float delta)
{
    CExtTrackSegment *segment = m_activeSegment;
    if (!segment)
        return;
    // SaveState runs before AdjustRadius, so what it records is the segment as it was before the
    // change. The segment is unlocked around the rebuild and locked again afterwards.
    segment->Unlock();
    segment->SaveState();
    segment->AdjustRadius(delta);
    segment->Update();
    segment->Lock();
}

int CExtTrackEditor::CreateSegment()
{
    auto *segment = new CExtTrackSegment;
    // On failure, any catalogue fault is shown, the segment is deleted and 0 is returned. Nothing
    // is added to the list.
    if (!segment->Init(m_scene)) {
        if (const char *fault = CExtTrackSegment::CatalogueFault(m_graph))
            EditorHost().ShowMessage(0, fault);
        delete segment;
        return 0;
    }
    segment->SetRadius(m_radius);
    // m_radius takes back whatever the segment reports, so the next segment starts from it.
    m_radius = segment->GetRadius();
    m_segments.push_back(segment);
    // The new segment becomes both the dragged and the active segment.
    m_dragSegment = segment;
    m_activeSegment = segment;
    return 1;
}

CUIToolbar *CreateExtTrackEditor()
{
    CUIToolbar *toolbar = NewPanelToolbar(kTitle, kToolbarId, kToolbarWidth);
    for (const t_ext_button &button : kButtons)
        toolbar->AddButton(button.id, AppTexture(button.icon), AppTexture(kFrameTexture), button.help);
    // The toolbar is built hidden. Each button has its own icon and the shared frame texture.
    toolbar->SetActive(0);
    return toolbar;
}

void DestroyExtTrackEditor()
{
    // Forget leaves the scene untouched and works even after it is gone.
    g_ExtTrackEditor.Forget();
}

void ExtTrackEditorUICallback(t_event_notify *notify)
{
    switch (notify->code) {
    case EDITOR_NOTIFY_ACTIVATE:
        // Init leaves the editor inactive, so the Activate that follows turns it on.
        g_ExtTrackEditor.Init(EditorHost().GetScene());
        g_ExtTrackEditor.Activate();
        return;
    case EDITOR_NOTIFY_DEACTIVATE:
    case NOTIFY_CLOSE:
        g_ExtTrackEditor.Done();
        return;
    default:
        g_ExtTrackEditor.UICallback(notify);
        return;
    }
}

void ExtTrackEditorInputEvent(const t_input_event *event)
{
    g_ExtTrackEditor.InputEvent(event);
}
