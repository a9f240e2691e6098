// A question asked while another screen lies over the game or the editor: the hotkey
// help, raised with F1 or from OPTIONS' "Show hotkeys". The question must show over it,
// as it shows over nothing, and a click where its "Yes" is seen answers it. (The
// credits cannot lie under a question: no question opens while they roll, and the click
// that would ask one ends them first.)
#include "screen_scripts.h"

#include "picture_compare.h"

#include "GAME/main_campaign_local.h"
#include "MAIN/application.h"
#include "MAIN/hotkeys.h"
#include "MAIN/text_menu.h"

#include <SDL_scancode.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The editor's root toolbar's left arrow: its quit, which asks "Quit editor ?".
constexpr float kToolbarQuitArrow[2] = {103.0f, 20.0f};
// The screen's middle: a two-item question's "Yes" (its line 369.5 to 394.5).
constexpr float kScreenMiddle[2] = {512.0f, 383.0f};
// Half the width of the band of the question's answers that is compared; the question's
// panel is wider.
constexpr float kAnswersHalfWidth = 80.0f;

struct t_question_case {
    const char *name;
    const char *commandLine;
    const char *question;
    const char *cover;  // the screen over the program, for the messages
    bool (*start)(CScreenDriver &);
    void (*raise)(CScreenDriver &);  // the screen over the program
    void (*ask)(CScreenDriver &);
};

void TapHelpKey(CScreenDriver &driver)
{
    driver.Tap(SDL_SCANCODE_F1);
}

void ShowHotkeysFromOptions(CScreenDriver &driver)
{
    driver.Tap(SDL_SCANCODE_ESCAPE);
    if (script::WaitForModal(driver, "OPTIONS", kSecond))
        script::ChooseModalItem(driver, "OPTIONS", "Show hotkeys");
}

void ClickToolbarQuitArrow(CScreenDriver &driver)
{
    driver.Click(kToolbarQuitArrow[0], kToolbarQuitArrow[1]);
}

void ClickSelectionQuit(CScreenDriver &driver)
{
    driver.ClickWidget(script::CurrentWidget(BUTTON_QUIT));
}

const t_question_case kQuestionCases[] = {
    {"editor-help", "editor nosound", "Quit editor ?", "the editor's hotkey help (F1)", script::WaitForEditor,
     TapHelpKey, ClickToolbarQuitArrow},
    {"editor-hotkeys", "editor nosound", "Quit editor ?", "the hotkey help from OPTIONS' \"Show hotkeys\"",
     script::WaitForEditor, ShowHotkeysFromOptions, ClickToolbarQuitArrow},
    {"game-help", "nosound", "Quit game ?", "the game's hotkey help (F1)", script::WaitForSelectionScreen, TapHelpKey,
     ClickSelectionQuit},
};

// The band of the shown question's answers, from the frame about to show.
platform::t_image_level AnswerPixels(CScreenDriver &driver)
{
    CTextMenu *question = g_App->Modules().GetModal();
    const int left = static_cast<int>(CScreenDriver::kScreenWidth / 2.0f - kAnswersHalfWidth);
    const int top = static_cast<int>(question->ItemTop(0));
    const int bottom = static_cast<int>(question->ItemTop(question->GetCount() - 1) + CTextMenu::ItemHeight());
    const platform::t_image_level frame = driver.Frame();
    platform::t_image_level band;
    if (frame.width < CScreenDriver::kScreenWidth || frame.height < bottom)
        return band;
    band.width = static_cast<int>(2 * kAnswersHalfWidth);
    band.height = bottom - top;
    for (int y = top; y < bottom; ++y) {
        const uint8_t *row = &frame.bytes[(static_cast<size_t>(y) * frame.width + left) * 4];
        band.bytes.insert(band.bytes.end(), row, row + band.width * 4);
    }
    return band;
}

void PlayQuestion(CScreenDriver &driver, const t_question_case &test)
{
    if (!test.start(driver))
        return;
    const std::string question = std::string("\"") + test.question + "\"";
    // The question with nothing over it, to compare with; "No" keeps the program on.
    test.ask(driver);
    if (!script::WaitForModal(driver, test.question, kSecond))
        return;
    const platform::t_image_level alone = AnswerPixels(driver);
    if (!script::ChooseModalItem(driver, test.question, "No"))
        return;

    test.raise(driver);
    if (!g_App->Hotkeys().HotkeyHelp())
        return driver.Fail(std::string(test.cover) + " did not show");
    test.ask(driver);
    if (!script::WaitForModal(driver, test.question, kSecond))
        return;
    driver.Frames(kSecond);
    const t_golden_difference difference = CompareGolden(alone, AnswerPixels(driver));
    if (!Passes(difference))
        driver.Fail(question + " is not seen over " + test.cover + ": its answers differ from how they show alone by " +
                    std::to_string(difference.worstTile) + " levels in a 16 x 16 tile");
    if (g_App->QuitRequested() || !g_App->Modules().GetModal())
        return driver.Fail(question + " was answered before the click on it");
    driver.Shot(std::string("question-") + test.name, question + " over " + test.cover);

    driver.Click(kScreenMiddle[0], kScreenMiddle[1]);
    if (!driver.Until([] { return g_App->QuitRequested(); }, kSecond))
        return driver.Fail("the click on the \"Yes\" seen at the screen's middle did not answer " + question);
    // The exit picture waits for a press.
    driver.Frames(kSecond);
    driver.Press();
}

}  // namespace

std::vector<t_session> QuestionSessions()
{
    std::vector<t_session> sessions;
    for (const t_question_case &test : kQuestionCases)
        sessions.push_back({std::string("question-") + test.name, test.commandLine,
                            [&test](CScreenDriver &driver) { PlayQuestion(driver, test); }});
    return sessions;
}
