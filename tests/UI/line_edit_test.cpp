/*
 * Drives CLineEdit with pairs of scan code and character and checks the resulting buffer and
 * caret, the limit of 126 characters, GetText's need for room for the terminator, and starting
 * from null. The render tests draw through the recording 2D drawer. There every character is 10
 * units wide, the text is drawn as one DrawText call and the caret as a second one holding "_".
 * That lets the tests read which characters are drawn and where the caret falls.
 */
#include "UI/line_edit.h"

#include "recording_gfx2d.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Scan codes for the keys the tests press; LETTER is paired with the character that is typed, and
// that character decides what is inserted.
enum { BACKSPACE = 14, LEFT = 75, RIGHT = 77, DEL = 83, HOME = 199, END = 207, LETTER = 30 };

struct t_key {
    int scan;
    int ch;
};

// Each case starts from a text, presses its keys in order and expects a buffer and caret. For
// example, Backspace at the start and Delete at the end change nothing, and HOME then LEFT stays
// at 0.
TEST(LineEdit, KeysEditAndMoveTheCaret)
{
    const struct {
        const char *start;
        std::vector<t_key> keys;
        const char *text;
        int caret;
    } cases[] = {
        {"", {{LETTER, 'a'}, {LETTER, 'b'}, {LEFT, 0}, {LETTER, 'x'}}, "axb", 2},
        {"", {{LETTER, 'a'}, {LETTER, 'b'}, {LEFT, 0}, {LETTER, 'x'}, {RIGHT, 0}}, "axb", 3},
        {"abc", {{HOME, 0}, {BACKSPACE, 8}}, "abc", 0},
        {"abc", {{DEL, 0}}, "abc", 3},
        {"abc", {{HOME, 0}, {DEL, 0}, {RIGHT, 0}, {RIGHT, 0}, {RIGHT, 0}}, "bc", 2},
        {"abc", {{LEFT, 0}, {BACKSPACE, 8}}, "ac", 1},
        {"abc", {{HOME, 0}, {LETTER, 'z'}, {END, 0}, {LETTER, '%'}}, "zabc%", 5},
        {"abc", {{HOME, 0}, {LEFT, 0}, {END, 0}, {RIGHT, 0}}, "abc", 3},
        {"abc", {{LETTER, 0xFFFF}, {LETTER, 31}, {LETTER, 0}, {28, 13}, {1, 27}}, "abc", 3},
    };
    for (const auto &c : cases) {
        CLineEdit edit(c.start);
        for (const t_key &key : c.keys)
            EXPECT_EQ(edit.HandleKey(key.scan, key.ch), 1);
        EXPECT_STREQ(edit.GetBuffer(), c.text) << c.start << " -> " << c.text;
        EXPECT_EQ(edit.GetCaret(), c.caret) << c.start << " -> " << c.text;
    }
}

TEST(LineEdit, TheTextStopsAt126Characters)
{
    // A 200-character start is cut to 126, with the caret after the last one.
    CLineEdit edit(std::string(200, 'n').c_str());
    EXPECT_EQ(std::string(edit.GetBuffer()), std::string(126, 'n'));
    EXPECT_EQ(edit.GetCaret(), 126);

    edit.HandleKey(HOME, 0);
    edit.HandleKey(LETTER, 'q');  // the 127th character is refused
    EXPECT_EQ(std::string(edit.GetBuffer()), std::string(126, 'n'));
    EXPECT_EQ(edit.GetCaret(), 0);

    // Backspace at caret 0 does nothing, and Delete removes the first 'n' to leave 125, so the 'q'
    // now fits and makes 126.
    edit.HandleKey(BACKSPACE, 8);
    edit.HandleKey(DEL, 0);
    edit.HandleKey(LETTER, 'q');
    EXPECT_EQ(std::string(edit.GetBuffer()), "q" + std::string(125, 'n'));
}

TEST(LineEdit, GetTextNeedsRoomForTheTerminator)
{
    CLineEdit edit("name");
    char out[8];
    memset(out, 'X', sizeof(out));
    // Four characters need five bytes with the terminator, so size 4 fails and leaves out
    // untouched.
    EXPECT_EQ(edit.GetText(out, 4), 0);
    EXPECT_EQ(std::string(out, sizeof(out)), "XXXXXXXX");
    EXPECT_EQ(edit.GetText(out, 5), 1);
    EXPECT_STREQ(out, "name");
    EXPECT_EQ(edit.GetText(out, 8), 1);
    // With room to spare, the bytes after the terminator are zero-filled up to the given size.
    EXPECT_EQ(std::string(out, sizeof(out)), std::string("name\0\0\0\0", 8));
}

TEST(LineEdit, ClearEmptiesAndANullTextStartsEmpty)
{
    CLineEdit edit(nullptr);
    EXPECT_STREQ(edit.GetBuffer(), "");
    edit.SetText("abc");
    edit.Clear();
    EXPECT_STREQ(edit.GetBuffer(), "");
    EXPECT_EQ(edit.GetCaret(), 0);
}

using LineEditRender = GFX2DTest;

TEST_F(LineEditRender, DrawsTheLastVisibleCharactersLiterally)
{
    // 30 characters, with format directives among them.
    const std::string text = "%d%s%n" + std::string(24, 'a');
    // Five LEFT presses move the caret from 30 to 25.
    CLineEdit edit(text.c_str());
    for (int i = 0; i < 5; ++i)
        edit.HandleKey(LEFT, 0);  // the caret after character 25

    EXPECT_EQ(edit.Render(m_gfx.get(), 100, 200, 12, 16, 0, 20, 3.25f), 1);
    ASSERT_EQ(m_gfx->texts.size(), 2u);
    // Only the last 20 characters, from index 10, are drawn, and "%d%s%n" is drawn as it stands
    // rather than read as a format.
    EXPECT_EQ(m_gfx->texts[0].text, text.substr(10));
    EXPECT_EQ(m_gfx->texts[0].x, 100);
    EXPECT_EQ(m_gfx->texts[0].y, 200);
    EXPECT_EQ(m_gfx->texts[0].gw, 12);
    EXPECT_EQ(m_gfx->texts[0].gh, 16);
    // After the 15th drawn character.
    EXPECT_EQ(m_gfx->texts[1].text, "_");
    // Caret 25 minus the first drawn index 10 gives 15 characters, so the caret is at 100 + 15 *
    // 10 = 250.
    EXPECT_EQ(m_gfx->texts[1].x, 100 + 15 * CRecordingGFX2D::kCharWidth);
    EXPECT_EQ(m_gfx->texts[1].y, 200);
}

TEST_F(LineEditRender, TheCaretBlinksAndStaysInTheDrawnPart)
{
    CLineEdit edit(std::string(30, 'b').c_str());
    // With the caret at 0, before the drawn part, the caret is drawn at the left edge x = 50
    // instead.
    edit.HandleKey(HOME, 0);  // left of the drawn part
    const struct {
        float time;
        size_t draws;
    } blinks[] = {{0.0f, 2}, {7.5f, 2}, {7.51f, 1}, {7.99f, 1}, {8.0f, 2}};
    for (const auto &blink : blinks) {
        m_gfx->texts.clear();
        edit.Render(m_gfx.get(), 50, 60, 8, 8, 0, 20, blink.time);
        ASSERT_EQ(m_gfx->texts.size(), blink.draws) << blink.time;
        if (blink.draws == 2) {
            EXPECT_EQ(m_gfx->texts[1].x, 50);
        }
    }

    // A short text is drawn whole, the caret after it.
    CLineEdit shortEdit("abc");
    m_gfx->texts.clear();
    shortEdit.Render(m_gfx.get(), 0, 0, 8, 8, 0, 20, 0.0f);
    ASSERT_EQ(m_gfx->texts.size(), 2u);
    EXPECT_EQ(m_gfx->texts[0].text, "abc");
    // "abc" fits whole, so the caret follows its three characters at 3 * 10 = 30.
    EXPECT_EQ(m_gfx->texts[1].x, 3 * CRecordingGFX2D::kCharWidth);
}

}  // namespace
