#pragma once

#include "GAME/game_campaign.h"

class CScreenToolbar;
class CTextMenu;
struct t_bitmap;
struct t_event_notify;
struct t_frame_callback;

// Level play for one campaign level, made by the campaign as its child: (the level's
// starting scene, the campaign, the campaign index 1 to 12). Level play loads its own
// scene on its activation (event 1) and reports the outcome to its parent through the
// child notification (4 won, 7 lost); it answers Query(kLevelQueryPausable) with 1 while
// the player may pause it.
typedef CGameCampaign *(*t_level_factory)(CScene *scene, CGameCampaign *parent, int index);
// The program's main file sets it once; without one, a level choice does nothing.
void SetLevelFactory(t_level_factory factory);

// What the campaign asks its level through Query.
enum : int {
    kLevelQueryPausable = 1,
    kLevelQueryLoadFailed = 2,  // 1 after activation when the level's scene did not load
};

// The game module of normal play: the level-selection screen (two chapters of six
// levels), level play of the chosen level as its child, and what follows the level's
// outcome: the pause menu, "You lose", "Level complete", the level states of the
// player's profile and the automatic start of the next unfinished level. One instance
// at a time; the menus' and buttons' callbacks reach it through a program-wide pointer.
//
// Each event gets the shared handling of the base once: the campaign runs it only while
// no level runs, since the level runs it itself.
class CMainCampaign : public CGameCampaign {
public:
    static constexpr int kChapters = 2;
    static constexpr int kLevelsPerChapter = 6;
    static constexpr int kCampaignLevels = kChapters * kLevelsPerChapter;

    // The level states of g_App's settings are the player's progress.
    CMainCampaign(CScene *scene, CGameCampaign *parent);
    // Deletes a running level first, then the kept level scene, the screens, pictures and
    // menus; leaves none of them installed in the application.
    ~CMainCampaign() override;

    // See the class comment; answers 0.
    int OnEvent(t_game_event *event) override;
    // 4 (won) and 7 (lost) are remembered and acted on at the next update.
    void OnChildEvent(t_game_event *event) override;

    // "Quit game ?" with "Yes" and "No"; "Yes" ends the main loop. 1 when shown (not
    // over another modal dialog).
    virtual int QuitQuestion();
    // Whether the chosen level's chapter may be played.
    virtual int IsChapterOpen();
    // The levels of the current chapter whose state is 1.
    virtual int FinishedLevelsInChapter();
    // Makes the selection screen once, on chapter 0. 1.
    virtual int BuildLevelSelection();
    // "PAUSE" as the modal dialog: 1 when shown; 0 while another dialog of the
    // campaign or another modal dialog shows, or when no modal dialog may come up now.
    virtual int ShowPauseMenu();
    // The "Level complete" screen: 1 when shown; 0 while another dialog shows.
    virtual int ShowLevelComplete();
    // "You lose" as the modal dialog, with "Skip this level" once five levels of the
    // chapter are finished: 1 when shown, 0 as for the pause menu.
    virtual int ShowLoseMenu();
    // The "Level complete" panel and text.
    virtual void DrawLevelComplete(float time);
    // Takes down whatever dialog shows and forgets the pending ones.
    virtual void ResetDialogs();

    // The dialog flags.
    enum : int {
        DIALOG_PAUSED = 1,
        DIALOG_COMPLETE_SHOWN = 2,
        DIALOG_LOSE_SHOWN = 4,
        DIALOG_PAUSE_PENDING = 8,
        DIALOG_COMPLETE_PENDING = 16,
        DIALOG_LOSE_PENDING = 32,
    };
    int GetDialogFlags() const { return m_dialogs; }
    // Chapter 0 or 1; level 1 to 6 within it, 0 when none is chosen.
    int GetChapter() const { return m_chapter; }
    int GetLevel() const { return m_level; }
    // The campaign index of the chosen level (1 to 12), 0 when none is chosen.
    int CampaignIndex() const;
    CScreenToolbar *GetSelectionScreen() const { return m_selection; }
    CScreenToolbar *GetLevelCompleteScreen() const { return m_complete; }
    // Whether the level pictures are cross-fading.
    bool IsFading() const { return m_fade != nullptr; }

    // The campaign's own answers, reached through the program-wide instance.
    static void SelectionCallback(t_event_notify *notify);
    static int PauseMenuCallback(int index);
    static int LoseMenuCallback(int index);
    static int QuitQuestionCallback(int index);

private:
    // Events.
    void Activate();
    void HandleInput(t_game_event *event);
    void LeaveLevel(t_game_event *event);
    void FinishLevel(t_game_event *event);
    void StartChosenLevel();
    void Update(t_game_event *event);
    void Hover();
    void SendToSelf(int32_t code);
    void SendToLevel(int32_t code);
    // Activates the new level; one whose scene did not load is left at once, as the
    // player leaving it would, the level states unchanged. Whether the level runs.
    bool ActivateLevel();
    // The level's engine loops and ambient sounds stop before the selection screen.
    void SilenceLevel();
    // Ends the running level: its last event, the selection screen back, the level
    // deleted.
    void EndLevel(t_game_event *event);
    // Makes the level for the index and activates it, over its button's picture (after
    // a refresh of the pictures when asked); nothing without a level factory.
    void StartLevel(int index, bool refreshPictures);
    void KeepLevelScene(CScene *scene);

    // The next unfinished level after the current one, searched as the campaign goes on
    // after a won or skipped level: its index, or 0 when there is none (the chapter is
    // then as it was).
    int FindNextLevel();
    bool IsFinished(int index) const;

    // Dialogs.
    bool AnyDialog() const { return m_dialogs != 0; }
    void TryPause();
    bool TryShowLevelComplete();
    bool TryShowLoseMenu();
    void RetryPendingDialogs();
    void ShowSelectionScreen();
    void ShowScreen(CScreenToolbar *screen);
    void ClosePauseMenu();
    void CloseLoseMenu();

    // The selection screen.
    void PressButton(int id);
    void ChooseLevel(int level);
    void ShowChapterPrompt();
    void ShowLevelDescription(int index);
    // The six pictures of the chapter cross-fade from the shown ones to those of the
    // levels' states.
    void RefreshPictures();
    static void FadeCallback(void *context);
    void StepFade();
    void FinishFade();
    void ReleasePictures(t_bitmap *(&pictures)[kLevelsPerChapter]);

    CScreenToolbar *m_selection = nullptr;
    CScreenToolbar *m_complete = nullptr;
    bool m_completeOverlay = false;  // "Level complete" is drawn
    int m_chapter = 0;
    int m_level = 0;
    CScene *m_keptScene = nullptr;   // the last level's, the backdrop until the next level
    int m_dialogs = 0;               // DIALOG_*
    CTextMenu *m_pauseMenu = nullptr;
    CTextMenu *m_quitQuestion = nullptr;
    CTextMenu *m_loseMenu = nullptr;
    t_bitmap *m_pictures[kLevelsPerChapter] = {};
    t_bitmap *m_previousPictures[kLevelsPerChapter] = {};
    t_frame_callback *m_fade = nullptr;
    float m_fadeStart = 0.0f;
    bool m_swallowNotification = false;  // a button-up that ended the credits
    bool m_promptShown = false;          // the chapter prompt is on the info lines
    int m_describedIndex = 0;            // the level whose description is shown, 0 for none
    bool m_allLevelsSeen = false;        // the pictures show every level enabled
};
