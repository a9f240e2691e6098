#pragma once

#include "GAME/game_campaign.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBaseTrack;
class CCatalogTrack;
class CParticleEffect;
class CRailwayGraph;
class CSplineCam;
class CTrain;
class IRailwayModel;
struct t_graph_result;
struct t_input_event;

// The player's toolbar, the HUD, the snapshots with the quick saves and the load menu,
// the tutorial scripts and the intro tour: each a class of its own, made and owned by
// the level, given the level it serves.
class CLevelToolbar;
class CLevelHud;
class CLevelSaves;
class CLevelTutorial;
class CIntroTour;

// What a train does in the level (its game record's function).
enum : int32_t {
    FUNCTION_NONE = 0,
    FUNCTION_BUILDER = 1,
    FUNCTION_REPAIRMAN = 2,
    FUNCTION_ACTIVATOR = 3,
    FUNCTION_STOPPER = 4,
    FUNCTION_BOMBER = 5,
    FUNCTION_GO = 6,  // started with "Go !", whatever the train
    FUNCTION_RETIRED = 7,
};

// The game effects: a particle effect at every vehicle and a sound at the first one.
enum : int32_t {
    EFFECT_SUCCESS = 0,       // a function did its work
    EFFECT_DERAILED = 1,
    EFFECT_STONES = 2,        // destroyed at an end or obstacle; a bomber's explosion
    EFFECT_SAVED = 3,         // a train to save reached its gate
    EFFECT_EXPLODE = 4,       // entered an inactive teleport
    EFFECT_TELEPORTED = 5,
    EFFECT_NOT_TELEPORTED = 6,
    EFFECT_BRIDGE_BROKE = 7,
    EFFECT_DROWNED = 8,
    EFFECT_COUNT = 9,
};

// A piece's game sub-kind: its marker type. Plain track: the gates, the teleport pairs
// and the track to be built; bridges: their lifetime class.
enum : int32_t {
    SUBKIND_DESTINATION_GATE = 0,
    SUBKIND_FIRST_TELEPORT = 2,
    SUBKIND_LAST_TELEPORT = 9,
    SUBKIND_TRACK_TO_BUILD = 10,
    SUBKIND_END_GATE = 11,
    SUBKIND_PIECE_TO_BUILD = 5,      // any kind but plain track and bridges
    SUBKIND_BRIDGE_LIMITED_LAST = 4,  // built bridges 0-4 last 1-5 trains
    SUBKIND_BRIDGE_TO_BUILD = 5,      // unlimited
    SUBKIND_BRIDGE_TO_BUILD_LIMITED_FIRST = 6,  // 6-10 last 1-5 trains
    SUBKIND_BRIDGE_TO_BUILD_LIMITED_LAST = 10,
};

// The level's record of one of its trains, pointed at by the train.
struct t_train_record {
    int32_t function;  // FUNCTION_*
    CTrain *train;
    int32_t timerActive;  // the bomber's fuse
    float timerLast;      // game time of the timer's last count
    float timerLeft;      // seconds
    float height;         // of the track under the train when collected; drowns below the water
};

// A train on its way out: removed at the next frame end.
struct t_retired_train {
    int32_t state;  // 1 until removed
    float time;
    CTrain *train;
};

// A bridge to look at once the train has passed it.
struct t_pending_check {
    CBaseTrack *bridge;
    CTrain *train;
};

// A train that entered an active teleport, moved to the partner at the next update.
struct t_teleport_transfer {
    CTrain *train;
    CBaseTrack *teleport;
};

// A teleport of the level and whether it takes trains.
struct t_teleport_entry {
    CBaseTrack *piece;
    int32_t active;
};

// A teleport growing to its full size after its activation.
struct t_teleport_animation {
    int32_t active;
    float start;
    float duration;  // 5 s
    CBaseTrack *teleport;
};

// A particle effect of the scene that ends after its time.
struct t_timed_effect {
    int32_t active;
    float start;
    float duration;
    CParticleEffect *effect;
};

// What a removed piece was, so that a Builder can lay it again: its entry and id, its
// route and marker, where its end 0 lay and looked, and its length.
struct t_removed_piece {
    CCatalogTrack *entry;
    int32_t id;
    int32_t route;
    int32_t markerType;
    int32_t bridgeLifetime;
    float position[3];   // of end 0
    float direction[3];  // end 0's
    float side[3];       // end 0's
    float farEnd[3];     // end 1's position: bridges, tunnels and expandable pieces
    double length;       // bridges, tunnels and expandable pieces
    std::vector<float> points;  // every route sampled, for the Builder's distance test
};

// Level play of one level, the main campaign's child. It loads the level's scene,
// sorts the trains into trains to save (more than one vehicle) and service trains,
// runs the clock, the rising water and the rules of the railway's reports, takes the
// player's orders, and reports the outcome to its parent: 4 won (every train to save
// reached a destination gate), 7 lost (the time ran out, or a train to save was
// destroyed). A train leaves the level only through RemoveTrain. One level at a time:
// g_LevelCampaign points at it while it exists. Main thread only.
class CLevelCampaign : public CGameCampaign {
public:
    // Made by the campaign with its scene, which the level's own scene replaces when the
    // level is activated; index 1 to 12, or 0 for a user scene (SetUserScenePath). The
    // level is over until it is loaded.
    CLevelCampaign(CScene *scene, CGameCampaign *parent, int levelIndex);
    // Ends following, removes the level's effects and obstacle models from its scene and
    // deletes what the level owns; the scene stays the campaign's.
    ~CLevelCampaign() override;

    // The shared handling first, then: input (orders and keys), activation (the load,
    // the start camera, the tour or the tutorial, the initial snapshot), pause and
    // resume, the level's end, restart, the HUD, update (flights, rules), frame end
    // (timers), the railway's reports, the pick, the wheel (functions), the hover.
    int OnEvent(t_game_event *event) override;
    // 4 (won) and 7 (lost) go on to the parent; others are ignored.
    void OnChildEvent(t_game_event *event) override;
    // kLevelQueryPausable: 1. kLevelQueryLoadFailed: 1 when the last load failed.
    int Query(int kind) override;
    int IsLevelPlay() override { return 1; }

    // The directory path (ending in a separator) of the user scene of index 0.
    void SetUserScenePath(const char *path);

    // ---- Rules, counters and lifecycle ----
    // The rules of one update: transfers, drowning, pending checks, rebuilt markers,
    // queued removals, water; nothing while a time limit waits for the first order.
    virtual void UpdateRules(float time);
    // The frame end's work: UpdateTimers on the level's railway.
    virtual void UpdateRailway(float time);
    // The clock, bomber fuses, teleport animations and tutorial wait (while playing),
    // then the retired trains and the timed effects (always).
    virtual void UpdateTimers(CRailwayGraph *graph, float time);
    // Input: mouse orders, F5, F6 and the win chord.
    virtual void KeyEvent(t_input_event *input);
    // A railway report (event 200).
    virtual void OnRailwayEvent(t_graph_result *record);
    // Water = (1 - time left / time limit) x rise - 100 while the clock runs.
    virtual void UpdateWater();
    // Loads the level's scene behind the loading screen and builds the level on it: 1;
    // 0 after a failed load (the message shown, the failed scene deleted).
    virtual int LoadLevel();
    // At load: obstacles at open ends, bridge lifetimes, teleports, pieces to build
    // taken out.
    virtual void BuildGameObjects(float time);
    // Every train gets a game record and goes to the trains to save or the service list.
    virtual void CollectTrains();
    // The first order starts the clock.
    virtual void StartClock();
    // Pause: train speeds kept aside, simulation stopped.
    virtual void StopSimulation();
    // Resume: paused time does not count; speeds back; simulation running.
    virtual void StartSimulation();
    // The railway simulation runs again from time, with one first step of 0.005 s.
    void RunSimulation(float time);

    // ---- Orders ----
    virtual void StartTrain(CTrain *train);
    // Function 5, a fuse of 0.5 s from now, not running.
    virtual void ArmBomber(t_train_record *record, float time);
    // Takes the piece out of the railway, keeping its copy: 1; 0 when refused.
    virtual int RemovePieceInGame(CBaseTrack *piece);
    // The queued removals; a piece the railway refuses stays queued.
    virtual void RemovePiecesInGame();
    // The removed piece with a point within 30 of the position, or none.
    virtual t_removed_piece *FindRemovedPieceNear(const float position[3]);
    // Lays the removed piece again with its old id: 1; 0 when the railway refuses.
    virtual int RebuildRemovedPiece(t_removed_piece *piece);
    // What a removed piece keeps, and the piece laid again from it (old id, route,
    // marker, lifetime, geometry, joined to the track around it) without touching the
    // level's lists; none when the railway refuses.
    void CopyPiece(CBaseTrack *piece, t_removed_piece *copy);
    CBaseTrack *LayPiece(const t_removed_piece &copy);

    // ---- Trains leaving ----
    // Queues the train's removal (function 7); a train to save retired with loss loses
    // the level. A train already retired is left alone.
    virtual void RetireTrain(CTrain *train, int lost);
    virtual void RemoveRetiredTrains();
    // The only way a train leaves: out of every list of the level, no longer picked,
    // followed or flown to, then deleted from the railway. Once per train.
    virtual void RemoveTrain(CTrain *train);

    // ---- Railway events ----
    // Whether the first train's end lies ahead of the second's.
    virtual int IsAhead(CTrain *first, CTrain *second);
    virtual void AddTransfer(CTrain *train, CBaseTrack *teleport);
    virtual void UpdateTransfers(float time);
    // Every train on the piece: effect 7 and retired with loss.
    virtual void DestroyTrainsOnPiece(CBaseTrack *piece, float time);
    // The lifetime a bridge's sub-kind gives (-1 unlimited).
    virtual void SetBridgeLifetime(CBaseTrack *bridge);
    virtual void AddBrokenPiece(CBaseTrack *piece);
    virtual void AddRebuiltPiece(CBaseTrack *piece);
    virtual void UpdateRebuiltMarkers();
    virtual void AddPendingCheck(CBaseTrack *bridge, CTrain *train);
    virtual void UpdatePendingChecks(float time);
    virtual int IsBridge(CBaseTrack *piece);
    // A bridge with its full lifetime (or an unlimited one).
    virtual int IsBridgeIntact(CBaseTrack *piece);
    virtual void RepairBridge(CBaseTrack *piece);
    virtual int IsDestinationGate(CBaseTrack *piece);
    virtual int IsEndGate(CBaseTrack *piece);
    // Takes the gate's marker away once it has done its work.
    virtual void UpdatePieceMarker(CBaseTrack *piece);
    virtual int IsTeleport(CBaseTrack *piece);
    virtual int IsTeleportActive(CBaseTrack *piece);
    // The other teleport of the pair, or none.
    virtual CBaseTrack *FindPartnerTeleport(CBaseTrack *piece);
    virtual void RemoveTeleportEntry(CBaseTrack *piece);
    // The teleport and its partner take trains; each grows over 5 s.
    virtual void ActivateTeleport(CBaseTrack *piece, float time);
    // Trains below the water: effect 8 and retired with loss.
    virtual void UpdateDrowning(float time);
    // The effect of the code at the train's vehicles for 1.8 s, its sound at the first.
    virtual void PlayGameEffect(CTrain *train, float time, int code, int extra);
    // More than one vehicle.
    virtual int IsTrainToSave(CTrain *train);
    // Whether the train's front or rear end lies within 30 of the piece.
    virtual int IsNearTrainEnd(CTrain *train, CBaseTrack *piece);
    // The piece under the mouse that no ground hides, or none.
    virtual CBaseTrack *HoverPiece();
    // A built bridge's lifetime on the status line.
    virtual void ShowPieceInfo(CBaseTrack *piece);

    // Ends the level's own camera flights: the follow flight (to a teleport's partner)
    // and the retirement flight (to a lost train to save). The tutorial and the intro
    // tour keep theirs.
    void EndFlights();

    // ---- State the toolbar, HUD, saves and tutorial read and restore ----
    int GetLevelIndex() const { return m_levelIndex; }
    const std::string &GetUserScenePath() const { return m_userScenePath; }
    // Campaign levels 1 to 6.
    int IsTutorialLevel() const { return m_tutorial; }
    void SetTutorialLevel(int tutorial) { m_tutorial = tutorial; }

    int IsLevelOver() const { return m_levelOver; }
    void SetLevelOver(int over) { m_levelOver = over; }
    int IsStopped() const { return m_stopped; }
    void SetStopped(int stopped) { m_stopped = stopped; }
    int IsClockRunning() const { return m_clockRunning; }
    float GetTimeLeft() const { return m_timeLeft; }
    // The clock runs (or not) from now with the time left.
    void SetClock(int running, float timeLeft, float now);
    int GetTrainsToSaveCount() const { return m_trainsToSave; }
    void SetTrainsToSaveCount(int count) { m_trainsToSave = count; }
    // The water plane of the level's scene.
    float GetWaterLevel() const;
    void SetWaterLevel(float level);
    // The train picked last (event 201) and when.
    CTrain *GetPickedTrain() const { return m_pickedTrain; }
    float GetPickTime() const { return m_pickTime; }

    const std::vector<std::unique_ptr<t_train_record>> &GetTrainsToSave() const { return m_trainsToSaveList; }
    const std::vector<std::unique_ptr<t_train_record>> &GetServiceTrains() const { return m_serviceTrains; }
    // The record of the train, or none.
    t_train_record *FindRecord(CTrain *train) const;
    // Gives the train a record of the function on its list (trains to save or
    // service); a train that had one keeps it.
    t_train_record *AddTrainRecord(CTrain *train, int32_t function);
    const std::vector<t_retired_train> &GetRetiredTrains() const { return m_retired; }
    const std::vector<t_pending_check> &GetPendingChecks() const { return m_pendingChecks; }
    const std::vector<t_teleport_transfer> &GetTransfers() const { return m_transfers; }
    const std::vector<CBaseTrack *> &GetBrokenPieces() const { return m_brokenPieces; }
    const std::vector<CBaseTrack *> &GetRebuiltPieces() const { return m_rebuiltPieces; }
    const std::vector<t_removed_piece> &GetRemovedPieces() const { return m_removedPieces; }
    void RestoreRemovedPiece(const t_removed_piece &piece) { m_removedPieces.push_back(piece); }
    const std::vector<t_teleport_entry> &GetTeleports() const { return m_teleports; }
    void RestoreTeleport(CBaseTrack *piece, int32_t active);
    const std::vector<t_teleport_animation> &GetTeleportAnimations() const { return m_teleportAnimations; }
    const std::vector<t_timed_effect> &GetTimedEffects() const { return m_timedEffects; }
    const std::vector<IRailwayModel *> &GetObstacles() const { return m_obstacles; }
    // An obstacle model at the matrix (engine layout); none when the model is missing.
    IRailwayModel *PlaceObstacle(const float matrix[4][4]);
    // Empties every list of the level; effects and obstacles leave the scene first.
    void ClearLevelLists();

    CLevelToolbar *GetToolbar() const { return m_toolbar.get(); }
    CLevelHud *GetHud() const { return m_hud.get(); }
    CLevelSaves *GetSaves() const { return m_saves.get(); }
    CLevelTutorial *GetTutorial() const { return m_tutorialScript.get(); }
    CIntroTour *GetIntroTour() const { return m_introTour.get(); }

private:
    // The snapshots put every list back as it was.
    friend class CLevelSaves;

    void Activate(float time);
    void Hover();
    // Sends the outcome (4 or 7) to the parent, once.
    void ReportOutcome(int32_t code);
    void Win(CTrain *train, float time);
    void LoseByTime();
    // Steps every camera flight; false while the intro tour holds the world still.
    bool UpdateFlights(t_game_event *event);
    // A new flight of one point stop in the slot (the old one ended), started at time.
    void FlyTo(CSplineCam **flight, const float point[3], float time);
    // The load failed: the message, the loading scene cleared, the failed scene deleted.
    int FailLoad(CScene *failed, const char *directory);
    // The level's scene folder, ending in a separator.
    std::string LevelDirectory() const;
    // A stone barrier before each open end of the piece.
    void PlaceObstacles(CBaseTrack *piece);
    // Marked to be laid by a Builder: taken out at load.
    int IsPieceToBuild(CBaseTrack *piece);

    // Orders by mouse; each answers whether it took the click.
    void MouseDown(const t_input_event &input);
    bool OrderTrain(CTrain *train, float time);
    bool SwitchPoint(float time);
    bool ClickTeleport(float time);
    // After an order: the tutorial's next step; the toolbar without a used-up function.
    void OrderTaken(const int32_t *count, float time);

    // Railway reports.
    void TrackEnd(CTrain *train, const float position[3], float time);
    void TrainsMet(CTrain *first, CTrain *second, bool withSound);
    void EnteredPiece(CBaseTrack *piece, CTrain *train, float time);
    // Moves the train to the partner's middle, running away from its dead end: 1; 0
    // when the railway refuses.
    int TransferTrain(CTrain *train, CBaseTrack *partner);

    // The list (trains to save or service) that holds the train's record, or none.
    std::vector<std::unique_ptr<t_train_record>> *ListOf(CTrain *train);
    void ForgetTrain(CTrain *train);
    void RemoveTimedEffects();
    void RemoveObstacles();

    int m_levelIndex;
    std::string m_userScenePath;
    int m_tutorial = 0;
    CSplineCam *m_followFlight = nullptr;
    CSplineCam *m_retireFlight = nullptr;

    int m_clockRunning = 0;
    float m_clockLast = 0.0f;
    float m_timeLeft = 0.0f;
    int m_levelOver = 1;
    int m_stopped = 0;
    int m_outcomeSent = 0;
    int m_loadFailed = 0;

    std::vector<std::unique_ptr<t_train_record>> m_trainsToSaveList;
    std::vector<std::unique_ptr<t_train_record>> m_serviceTrains;
    std::vector<t_retired_train> m_retired;
    std::vector<t_pending_check> m_pendingChecks;
    std::vector<t_teleport_transfer> m_transfers;
    std::vector<CBaseTrack *> m_brokenPieces;   // markers A: to be taken out at the next update
    std::vector<CBaseTrack *> m_rebuiltPieces;  // markers B: their markers go at the next update
    std::vector<t_removed_piece> m_removedPieces;
    std::vector<t_teleport_entry> m_teleports;
    std::vector<t_teleport_animation> m_teleportAnimations;
    std::vector<t_timed_effect> m_timedEffects;
    std::vector<IRailwayModel *> m_obstacles;

    int m_trainsToSave = 0;

    std::unique_ptr<CLevelToolbar> m_toolbar;
    std::unique_ptr<CLevelHud> m_hud;
    std::unique_ptr<CLevelSaves> m_saves;
    std::unique_ptr<CLevelTutorial> m_tutorialScript;
    std::unique_ptr<CIntroTour> m_introTour;
};

// The level alive, or null.
extern CLevelCampaign *g_LevelCampaign;

// Makes the campaign make CLevelCampaign for its levels; the program's main calls it once.
void InstallLevelPlay();
