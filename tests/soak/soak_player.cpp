/*
 * Turns one seeded Mersenne Twister into keyboard and mouse gestures. NextAction rolls a number
 * from 0 to 99 and maps it to a band: a click on a target, a random click, a drag, a wheel turn, a
 * key tap, a Ctrl chord, a typed name or a wait, each a short list of events. Drag and TypeName
 * append to the action they are handed. Every choice is drawn through Pick from the one generator,
 * so the actions depend only on the seed and on the targets and nameWanted passed in.
 */
#include "soak_player.h"

#include <algorithm>
#include <iterator>

namespace {

// Scan codes.
constexpr int kEscape = 1, kBackspace = 14, kReturn = 28, kCtrl = 29, kShift = 42, kSpace = 57;
constexpr int kUp = 72, kLeft = 75, kRight = 77, kDown = 80, kDelete = 83, kF12 = 88;
constexpr int kNumpadMinus = 74, kNumpadPlus = 78;
const int kHotkeys[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, kF12, 50 /* M */, kEscape, kDelete,
                        kBackspace, kReturn, kUp, kLeft, kRight, kDown, kSpace, 2, 3, 4, 5, 6};
// Keys the editor's panels read besides the hotkeys: letters of the top row and the
// home row, and the keypad's plus and minus.
const int kEditorKeys[] = {16, 17, 18, 19, 20, 21, 30, 31, 32, 33, 34, 35, 44, 45, 46, 47, kNumpadMinus, kNumpadPlus};
// With Ctrl: the quick saves and loads, the win, the sound and music volumes.
const int kCtrlKeys[] = {59, 60, 61, 68, kF12, kNumpadMinus, kNumpadPlus};
// Letters and digits for typed names, and the characters a name must not use, with the
// characters they type.
struct t_name_key {
    int scan;
    char character;
};
const t_name_key kNameKeys[] = {{16, 'q'}, {17, 'w'}, {18, 'e'}, {19, 'r'}, {20, 't'}, {21, 'y'},
                                {22, 'u'}, {23, 'i'}, {24, 'o'}, {25, 'p'}, {30, 'a'}, {31, 's'},
                                {32, 'd'}, {33, 'f'}, {2, '1'},  {3, '2'},  {4, '3'}};
const t_name_key kBadNameKeys[] = {{52, '.'}, {53, '/'}, {43, '\\'}};

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kPause = 60;  // ms between the parts of a gesture

}  // namespace

CSoakPlayer::CSoakPlayer(uint32_t seed, bool editor) : m_random(seed), m_editor(editor) {}

int CSoakPlayer::Pick(int count)
{
    // Uniform over 0 to count - 1, so Pick(3) gives 0, 1 or 2; count must be at least 1.
    return std::uniform_int_distribution<int>(0, count - 1)(m_random);
}

void CSoakPlayer::Drag(std::vector<t_soak_event> *out)
{
    static const int kButtons[] = {1, 2, 4};
    // Each value has one bit set, the same three values that 1 << Pick(3) yields for random
    // clicks.
    const int button = kButtons[Pick(3)];
    // Shift one time in four; otherwise a second roll gives Ctrl one time in four, so Ctrl comes 3
    // times in 16 and no modifier 9 times in 16.
    const int modifier = Pick(4) == 0 ? kShift : (Pick(4) == 0 ? kCtrl : 0);
    if (modifier)
        out->push_back({SoakEventKind::kKeyDown, modifier});
    // Starts at x 100 to 923 and y 100 to 617, away from the edges, with a wider margin at the
    // bottom.
    int x = 100 + Pick(kWidth - 200), y = 100 + Pick(kHeight - 250);
    out->push_back({SoakEventKind::kMove, x, y});
    out->push_back({SoakEventKind::kDown, button});
    for (int steps = 1 + Pick(4); steps > 0; --steps) {
        // Each move shifts by -80 to 80 and is clamped to the screen: x = 950 with a draw of 160
        // gives 1030, clamped to 1023.
        x = std::max(0, std::min(kWidth - 1, x + Pick(161) - 80));
        y = std::max(0, std::min(kHeight - 1, y + Pick(161) - 80));
        out->push_back({SoakEventKind::kMove, x, y});
    }
    // The button goes up before the modifier, so every key and button pressed in the gesture is
    // released by its end.
    out->push_back({SoakEventKind::kUp, button});
    if (modifier)
        out->push_back({SoakEventKind::kKeyUp, modifier});
}

void CSoakPlayer::TypeName(t_soak_action *out)
{
    // Each key is one tap plus one character, so typed and the events stay in step.
    auto type = [out](const t_name_key &key) {
        AppendTap(key.scan, &out->events);
        out->typed += key.character;
    };
    // One to six keys, drawn with repeats.
    for (int letters = 1 + Pick(6); letters > 0; --letters)
        type(kNameKeys[Pick(static_cast<int>(std::size(kNameKeys)))]);
    // Now and then a name that would leave the user folder.
    if (Pick(3) == 0)
        type(kBadNameKeys[Pick(static_cast<int>(std::size(kBadNameKeys)))]);
    // Counted before the optional Return, so the Return never counts among the typing events.
    out->typedEvents = out->events.size();
    if (Pick(2) == 0)
        AppendTap(kReturn, &out->events);
}

t_soak_action CSoakPlayer::NextAction(const std::vector<t_soak_target> &targets, bool nameWanted)
{
    t_soak_action action;
    // Returning here skips the roll below, so the draws that follow differ from an action that
    // does not type.
    if (nameWanted && Pick(2) == 0) {
        TypeName(&action);
        return action;
    }
    std::vector<t_soak_event> &out = action.events;
    // Bands: 0-44 target click, 45-51 random click, 52-66 drag, 67-70 wheel, 71-81 hotkey, 82-86
    // editor key, 87-89 Ctrl chord, 90-94 name, 95-99 wait. With no targets a roll of 10 falls
    // through to a random click; outside the editor a roll of 84 becomes a Ctrl chord.
    const int roll = Pick(100);
    if (roll < 45 && !targets.empty()) {
        const t_soak_target &target = targets[static_cast<size_t>(Pick(static_cast<int>(targets.size())))];
        // The third argument is 2 one time in eight and 1 otherwise.
        AppendClick(target.x, target.y, Pick(8) == 0 ? 2 : 1, &out);
    } else if (roll < 52) {
        AppendClick(Pick(kWidth), Pick(kHeight), 1 << Pick(3), &out);
    } else if (roll < 67) {
        Drag(&out);
    } else if (roll < 71) {
        out.push_back({SoakEventKind::kWheel, Pick(2) ? 1 : -1});
    } else if (roll < 82) {
        AppendTap(kHotkeys[Pick(static_cast<int>(std::size(kHotkeys)))], &out);
    } else if (roll < 87 && m_editor) {
        AppendTap(kEditorKeys[Pick(static_cast<int>(std::size(kEditorKeys)))], &out);
    } else if (roll < 90) {
        out.push_back({SoakEventKind::kKeyDown, kCtrl});
        AppendTap(kCtrlKeys[Pick(static_cast<int>(std::size(kCtrlKeys)))], &out);
        out.push_back({SoakEventKind::kKeyUp, kCtrl});
    } else if (roll < 95) {
        TypeName(&action);
    } else {
        // Waits 120 ms (60 × 2) to 1260 ms (60 × 21).
        out.push_back({SoakEventKind::kWait, kPause * (2 + Pick(20))});
    }
    return action;
}
