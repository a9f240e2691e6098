#pragma once

#include "screen_driver.h"

#include <string>
#include <vector>

class CTrain;
class CUIBase;

// A second of play, in the frames the scripts count.
constexpr int kSecond = 25;
// A scene loads within this: a level's, or the editor's with its toolbar.
constexpr int kLoadFrames = 60 * kSecond;

// What the picture tool plays, one program run each: the game from its splash to its
// exit picture; the editor's root toolbar, chooser and "OPTIONS"; and each editor panel
// with its lists, in a run of its own (a panel put away and another opened crashes the
// editor today). The "golden" ones take only the pictures the tests compare, by the
// same steps; "first-escape" only the game's first Escape on its selection screen; the
// "question" ones a question asked with the hotkey help up, each in a run of its own.
struct t_session {
    std::string name;
    const char *commandLine;  // the game program's words
    CScreenDriver::t_script script;
};

void PlayGame(CScreenDriver &driver);
void PlayGoldenGame(CScreenDriver &driver);
// The game until the selection screen shows after its splash, and its first Escape.
void PlayFirstEscape(CScreenDriver &driver);
void PlayEditor(CScreenDriver &driver);
void PlayGoldenEditor(CScreenDriver &driver);
// "editor-<panel>" for each panel of the editor.
std::vector<t_session> EditorPanelSessions();
// "question-<case>": a question asked with a screen over the game or the editor, which
// must show over it and be answered only where it is seen.
std::vector<t_session> QuestionSessions();
// "help-<case>": the chooser, a list or a level opened with the hotkey help up, which
// must show as it shows alone and take the input that follows where it is seen.
std::vector<t_session> HelpSessions();
// "point-click-<case>": clicks on a point's fork where players clicked, in the tutorial
// levels, level 7 and the editor's simulation, which must switch the point.
std::vector<t_session> PointClickSessions();

// Every session, and the one of the name (null for none).
const std::vector<t_session> &Sessions();
const t_session *FindSession(const std::string &name);

// Steps the scripts share.
namespace script {

// Waits for the editor's root toolbar over its scene: whether it showed (a failure when
// not).
bool WaitForEditor(CScreenDriver &driver);
// The editor's root toolbar's button of the id (null when none): the panels' toolbars,
// its children too, share their buttons' ids.
CUIBase *RootButton(int id);
// The panel's lists: its combo buttons.
std::vector<CUIBase *> PanelLists(CUIBase *panel);
// Whether the game's selection screen shows, and waits for it (a failure when it does
// not).
bool OnSelectionScreen();
bool WaitForSelectionScreen(CScreenDriver &driver);

// Until the level has started and loaded, its intro tour running (a tutorial level has
// none): whether it did (a failure, ending with the cause, when not).
bool WaitForLevelLoad(CScreenDriver &driver, int level, const std::string &cause);
// Whether the modal dialog of the title shows with the item: false (and a failure) when
// it does not.
bool ModalHasItem(CScreenDriver &driver, const char *title, const char *item);
// The item of the modal dialog shown, clicked: false (and a failure) when there is no
// such dialog or item.
bool ChooseModalItem(CScreenDriver &driver, const char *title, const char *item);
// Waits for the modal dialog of the title, at most the frames: whether it showed.
bool WaitForModal(CScreenDriver &driver, const char *title, int frames);
// Waits for the modal dialog of the title, pictures it and answers it with the item:
// whether it showed.
bool PictureModal(CScreenDriver &driver, const char *title, const std::string &name, const std::string &caption,
                  const char *answer);
// The child of the current widget tree with the id; null when it has none.
CUIBase *CurrentWidget(int id);

// The selection screen's levels come six to a chapter.
constexpr int kLevelsPerChapter = 6;
// Where the click that ends an intro tour leaves the pointer: over open ground in the
// opening views, where it shows nothing.
constexpr float kRestingPointer[2] = {CScreenDriver::kScreenWidth / 2.0f, CScreenDriver::kScreenHeight * 0.6f};

// The selection screen's arrow towards the chapter (0 or 1).
void ShowChapter(CScreenDriver &driver, int chapter);
// From the selection screen into the level, its intro tour running; its loading screen
// pictured on the way when asked.
bool StartLevel(CScreenDriver &driver, int level, bool pictureLoading = false);
// The left click that ends the intro tour, at kRestingPointer.
void EndTour(CScreenDriver &driver);
// Where the world point shows on the screen; false when it is off the screen.
bool OnScreen(const float point[3], float pixel[2]);
// The position of the train's first vehicle; false for a train without vehicles.
bool TrainFront(CTrain *train, float point[3]);
// The level toolbar's "Go !", which starts the trains, clicked.
void PressGo(CScreenDriver &driver);
// Until the camera has come to rest: a tutorial's step may fly it to what it shows.
void WaitForStillCamera(CScreenDriver &driver);

}  // namespace script
