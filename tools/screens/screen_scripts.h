#pragma once

#include "screen_driver.h"

#include <string>

class CUIBase;

// What the picture tool plays, one program run each: the game from its splash to its
// exit picture, and the editor. The "golden" ones take only the pictures the tests
// compare, by the same steps.
struct t_session {
    const char *name;
    const char *commandLine;  // the game program's words
    CScreenDriver::t_script script;
};

void PlayGame(CScreenDriver &driver);
void PlayGoldenGame(CScreenDriver &driver);
void PlayEditor(CScreenDriver &driver);
void PlayGoldenEditor(CScreenDriver &driver);

// The sessions by name; null for none.
const t_session *FindSession(const std::string &name);

// Steps both scripts share.
namespace script {

// The item of the modal dialog shown, clicked: false (and a failure) when there is no
// such dialog or item.
bool ChooseModalItem(CScreenDriver &driver, const char *title, const char *item);
// Waits for the modal dialog of the title, at most the frames: whether it showed.
bool WaitForModal(CScreenDriver &driver, const char *title, int frames);
// The child of the current widget tree with the id; null when it has none.
CUIBase *CurrentWidget(int id);

}  // namespace script
