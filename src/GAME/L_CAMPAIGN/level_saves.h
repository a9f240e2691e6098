#pragma once

class CLevelCampaign;
class CTextMenu;
class CTrain;
struct t_level_snapshot;
struct t_train_snapshot;

// The level's in-memory saves: the initial snapshot that restart goes back to, the five
// quick-save slots (F5; the oldest dropped for a sixth) with their times of day as
// names, and the load menu (F6). A snapshot holds everything of the level a restore
// needs: counters, flags, clock, items, trains with their game records, places and
// motion, special pieces, removed pieces, teleports and obstacles.
class CLevelSaves {
public:
    static constexpr int kQuickSaveSlots = 5;

    explicit CLevelSaves(CLevelCampaign &level);
    ~CLevelSaves();  // frees every snapshot and the load menu
    CLevelSaves(const CLevelSaves &) = delete;
    CLevelSaves &operator=(const CLevelSaves &) = delete;

    // The level as it is now; null when it cannot be taken.
    t_level_snapshot *TakeSnapshot();
    // Puts the level back as the snapshot holds it, at the current game time; a train
    // that cannot be placed back is deleted with a diagnostic. 1.
    int RestoreSnapshot(const t_level_snapshot &snapshot);
    static void FreeSnapshot(t_level_snapshot *snapshot);

    // The snapshot taken at activation, which restart restores.
    void TakeInitialSnapshot();
    const t_level_snapshot *GetInitialSnapshot() const { return m_initial; }
    // Restart: the quick saves are dropped and the initial snapshot restored.
    void Restart();

    // F5: a new snapshot in the first free slot (the oldest dropped when all are used),
    // named by the local time of day "HH:MM:SS"; status "Game saved".
    void QuickSave();
    // Frees the quick-save slots and their names.
    void FreeSnapshots();
    int GetQuickSaveCount() const;
    // The name of slot index (oldest first), null for an empty slot.
    const char *GetQuickSaveName(int index) const;

    // F6: "LOAD GAME" with the saved games oldest first, an empty entry when there is
    // one, and "Continue with game", shown modally; the level stops meanwhile. 1 when shown.
    int LoadGameMenu();
    CTextMenu *GetLoadMenu() const { return m_loadMenu; }
    // The menu's answer to its item index: a saved game is restored ("Game loaded"),
    // "Continue with game" sends the campaign event 6, the empty entry does nothing
    // more; the menu is closed and deleted. 1.
    int AnswerLoadMenu(int index);

private:
    // Pieces gone since come back, pieces built since go again; routes, markers and
    // bridge lifetimes as saved.
    void RestorePieces(const t_level_snapshot &snapshot);
    // Trains not saved leave; the saved ones stand and move as saved, with their records.
    void RestoreTrains(const t_level_snapshot &snapshot, float now);
    // The saved train on the track where it stood (made again when gone); none, the
    // train removed with a diagnostic, when the railway refuses.
    CTrain *PlaceTrain(const t_train_snapshot &saved);
    static int LoadMenuCallback(int index);
    void CloseLoadMenu();

    CLevelCampaign &m_level;
    t_level_snapshot *m_initial = nullptr;
    t_level_snapshot *m_slots[kQuickSaveSlots] = {};
    char m_names[kQuickSaveSlots][16] = {};
    CTextMenu *m_loadMenu = nullptr;
};
