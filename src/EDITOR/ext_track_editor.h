#pragma once

#include "UI/ui_events.h"

#include <vector>

class CBaseTrack;
class CExtTrackSegment;
class CRailwayGraph;
class CScene;
class CUIToolbar;
struct t_frame_callback;
struct t_game_event;
struct t_input_event;

// One placed piece of a network being moved: what its owner slot held before the
// move, and whether the move takes it along.
struct CMoveTrack {
    void *previousOwner;
    CBaseTrack *piece;
    int listed;
    int moved;
};

// One point of the mouse's recent path, in milliseconds of the editor's clock.
struct t_snake_sample {
    float point[3];
    double time;
};

// The mouse ray: its start and unit direction.
struct t_mouse_ray {
    float origin[3];
    float direction[3];
};

// The extended track editor: the user drags out segments on the ground, each laid at
// once as catalogue pieces (CExtTrackSegment); their ends snap to free track ends,
// their radius changes with keys, and whole connected networks of placed track are
// moved and turned. The shell shows its toolbar and routes input to it in state 9.
// One program-wide instance; main thread only.
class CExtTrackEditor {
public:
    CExtTrackEditor();
    ~CExtTrackEditor();
    CExtTrackEditor(const CExtTrackEditor &) = delete;
    CExtTrackEditor &operator=(const CExtTrackEditor &) = delete;

    // Binds the scene and its graph (asserted), inactive, nothing dragged, moved or
    // picked, radius 0, and no placed piece owned by anything. 1.
    int Init(CScene *scene);
    // Ends any gesture, keeps all drawn track (FlushAll), removes the frame callback
    // and forgets the scene.
    void Done();
    // Drops the segments and markers and forgets the scene without touching it (it may
    // be gone already): the editor as built, for the program's end.
    void Forget();
    // Toggles the editor: on, the frame callback draws it; off, any gesture ends.
    void Activate();
    // BACKSPACE: every segment's track removed, the segments deleted.
    void ClearAll();
    // ENTER: every segment's track kept as ordinary track, the segments deleted.
    void FlushAll();
    // DEL: the active segment's track removed and the segment deleted.
    void DeleteSelected();
    // 2007: the active segment's track kept as ordinary track and the segment deleted.
    void StoreSelected();
    // The toolbar's buttons as keys; 0 while inactive and for codes 4, 5 and 104.
    int UICallback(t_event_notify *notify);
    // 0 while inactive or while the left Ctrl key frees the event for the camera.
    int InputEvent(const t_input_event *event);
    // Each frame while active.
    void Render(t_game_event *event);

    int IsActive() const { return m_active; }
    const std::vector<CExtTrackSegment *> &Segments() const { return m_segments; }
    CExtTrackSegment *ActiveSegment() const { return m_activeSegment; }
    CExtTrackSegment *DragSegment() const { return m_dragSegment; }
    int IsMoving() const { return m_moveActive; }

    // The mouse's recent path: restarted with two samples (10 behind the point along
    // the direction one second ago, and the point now); a sample is added when it lies
    // more than 1 from the oldest, after the samples older than a second are dropped
    // (two always stay); the unit vector from the newest to the oldest sample.
    void InitSnake(const float point[3], const float direction[3], double time);
    void AddSnake(const float point[3], double time);
    int GetSnake(float direction[3]) const;
    const std::vector<t_snake_sample> &Snake() const { return m_snake; }

    // Where the ray meets the height, or for -1 the terrain, snapped up to the first
    // track level not below it: 1, or 0 when the ray misses.
    int GetPlanePos(const t_mouse_ray &ray, float point[3], float height);
    // The first piece with a free end within reach of the ray on the level (any for -1),
    // other than the start track, with that end's position and direction.
    CBaseTrack *GetBestTrack(const t_mouse_ray &ray, float position[3], float direction[3], float height);
    // The pieces of the sections near where the ray meets each track level.
    std::vector<CBaseTrack *> SelectTracksToConnect(const t_mouse_ray &ray);

private:
    bool MouseRay(t_mouse_ray *ray);
    void KeyDown(int scan);
    void ChangeRadius(float delta);
    void ButtonDown(int button);
    void MouseMove(const t_input_event &event);
    void ButtonUp(int button);
    // What a button release does: a move finished, a dragged segment locked, the
    // camera released.
    void EndGesture();
    void DragHandle(const t_mouse_ray &ray);
    void MoveNetwork(const t_mouse_ray &ray, const t_input_event &event);
    int CreateSegment();
    void StartSegment(const t_mouse_ray &ray, const float ground[3]);
    CExtTrackSegment *SelectSegment(const t_mouse_ray &ray, int *end);
    CExtTrackSegment *SelectMidSegment(const t_mouse_ray &ray, CBaseTrack **piece);
    CBaseTrack *InsideTrack(const t_mouse_ray &ray);
    void LockCamera();
    void RemoveSegment(CExtTrackSegment *segment);
    int BuildMRList(CBaseTrack *piece);
    void DoneMRList();
    void RemoveMarkers();
    void RenderDragHelpers(t_game_event *event);
    void RenderMoveList();
    void MoveMatrix(float matrix[4][4]) const;

    int m_active = 0;
    std::vector<CExtTrackSegment *> m_segments;
    CScene *m_scene = nullptr;
    CRailwayGraph *m_graph = nullptr;
    CExtTrackSegment *m_dragSegment = nullptr;
    CExtTrackSegment *m_activeSegment = nullptr;
    int m_dragEnd = 0;
    int m_freeStart = 0;
    CBaseTrack *m_startTrack = nullptr;
    t_frame_callback *m_frameCallback = nullptr;
    int m_dragButtons = 0;
    int m_cameraLocked = 0;  // by a right-button press
    float m_radius = 0.0f;
    t_mouse_ray m_lastRay = {};
    std::vector<CMoveTrack *> m_moveList;
    std::vector<CMoveTrack *> m_markers;  // one per placed piece while a move is under way
    int m_moveActive = 0;
    float m_pickPoint[3] = {};
    float m_movePoint[3] = {};
    float m_moveAngle = 0.0f;
    float m_unusedTen = 0.0f;
    CBaseTrack *m_pickedTrack = nullptr;
    std::vector<t_snake_sample> m_snake;
};

// The program's one editor.
extern CExtTrackEditor g_ExtTrackEditor;

// The milliseconds the editor's mouse path is timed by: GetTimeMs unless a test set
// another clock (null puts GetTimeMs back).
double ExtTrackTimeMs();
void SetExtTrackClock(double (*clock)());

// The panel as the shell knows it: the toolbar "Extended track editor (experimental
// feature)" (hidden), its notifications (4: Init and Activate; 5 and 104: Done; the
// rest to UICallback) and its input.
CUIToolbar *CreateExtTrackEditor();
void DestroyExtTrackEditor();
void ExtTrackEditorUICallback(t_event_notify *notify);
void ExtTrackEditorInputEvent(const t_input_event *event);
