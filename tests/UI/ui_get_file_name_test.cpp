/*
 * Tests of the CUIGetFileName dialog. The FileDialog fixture writes the dialog's picture into a
 * folder of its own, makes that folder the current directory and builds the dialog at (kLeft,
 * kTop), 400 x 300, on the recording device. SetNames fills the list, and Frame renders at a game
 * time and collects the texts drawn at the list's x. The tests drive the dialog with UIFixture's
 * Key, Click and MovePointer and with services.now. They check the listed rows, the scroll limits
 * and repeat timing, the hit areas, the notices RecordCallback receives and the drawn picture.
 * FileDialogPixels renders on a full-size device and checks the picture's gradient in back-buffer
 * pixels.
 */
#include "UI/ui_get_file_name.h"

#include "DEVICE/texture_flags.h"
#include "UI/ui_keys.h"
#include "support/picture_bands.h"
#include "widget_draw_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The dialog loads its picture from this relative path. The drawing test looks the same path up to
// compare textures.
constexpr const char *kTexture = "DATA\\TEXTURES\\filedlg.tga";
constexpr int kLeft = 100;
constexpr int kTop = 50;
// This is the scan code passed with typed characters; the character argument carries the letter
// itself.
constexpr int kLetterA = 30;

// Where a click lands on listed row `row`, and on the middle of each arrow.
constexpr int kRowX = kLeft + 100;
constexpr int RowY(int row)
{
    // Row tops start 50 below the dialog, 15 apart, and the extra 7 lands near the middle of a
    // row. Row 6 gives 50 + 50 + 90 + 7 = 197.
    return kTop + 50 + 15 * row + 7;
}
// These are the middles of the arrow bounds checked in ArrowsAreHitInsideTheirBoundsOnly: x 322 to
// 377, y 40 to 80 for the up arrow and 190 to 230 for the down arrow, relative to the dialog.
constexpr int kArrowX = kLeft + 350;
constexpr int kUpArrowY = kTop + 60;
constexpr int kDownArrowY = kTop + 210;

// A dialog at (kLeft, kTop) on a small offscreen device whose 2D drawing is recorded,
// with its picture in a data folder of the test's own.
class FileDialog : public WidgetDrawTest {
protected:
    void SetUp() override
    {
        WidgetDrawTest::SetUp();
        // The 64 bytes make a 4 x 4 picture of 32-bit pixels with every byte 255.
        m_folder.Write("DATA/TEXTURES/filedlg.tga", fixtures::Tga32(4, 4, std::vector<uint8_t>(64, 255)));
        // The directory must change before the dialog is built, because the constructor loads the
        // picture; without the file it asserts, as the last FileDialog test shows.
        m_here = std::make_unique<CurrentDirectory>(m_folder.Path());
        m_dialog = std::make_unique<CUIGetFileName>(&m_device, &RecordCallback);
        m_dialog->SetRect(kLeft, kTop, 400, 300);
        m_dialog->SetActive(1);
    }
    void TearDown() override
    {
        // The dialog goes first, then the working directory is put back, then the base fixture
        // tears down.
        m_dialog.reset();
        m_here.reset();
        WidgetDrawTest::TearDown();
    }

    void SetNames(const std::vector<std::string> &names)
    {
        TGList<char *> list;
        for (const std::string &name : names)
            list.add_tail(const_cast<char *>(name.c_str()));
        m_dialog->SetNames(list);
    }
    // "name0", "name1", ...
    void SetNumberedNames(int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back("name" + std::to_string(i));
        SetNames(names);
    }

    // Draws a frame at the time and answers the listed names.
    std::vector<std::string> Frame(float now)
    {
        // The game clock drives the caret blink and the timing of scroll repeats during Render.
        services.now = now;
        m_gfx->texts.clear();
        m_gfx->rects.clear();
        m_dialog->Render(&m_device, 1, 0);
        std::vector<std::string> listed;
        // Only list rows are drawn at kLeft + 60. The edit's text at kLeft + 55 and its caret are
        // left out.
        for (const t_drawn_text &text : m_gfx->texts)
            if (text.x == kLeft + 60)
                listed.push_back(text.text);
        return listed;
    }
    // The first listed name after a frame, or "" for an empty list.
    std::string FirstListed(float now)
    {
        std::vector<std::string> listed = Frame(now);
        return listed.empty() ? "" : listed[0];
    }

    std::unique_ptr<CurrentDirectory> m_here;
    std::unique_ptr<CUIGetFileName> m_dialog;
};

// Eleven rows are shown, so scrolling stops at first index names - 11, or 0 when that is negative.
// For example, 12 names stop at name1 and 15 stop at name4. Twenty steps are more than any case
// needs in either direction.
TEST_F(FileDialog, ScrollingStopsWhenTheLastNameIsInTheLastRow)
{
    const struct {
        int names;
        std::string lastFirst;  // the first listed name once scrolled to the end
    } cases[] = {
        {0, ""}, {5, "name0"}, {11, "name0"}, {12, "name1"}, {15, "name4"},
    };
    for (const auto &c : cases) {
        SetNumberedNames(c.names);
        for (int i = 0; i < 20; ++i)
            m_dialog->ScrollDown();
        EXPECT_EQ(FirstListed(0), c.lastFirst) << c.names << " names";
        for (int i = 0; i < 20; ++i)
            m_dialog->ScrollUp();
        EXPECT_EQ(FirstListed(0), c.names ? "name0" : "") << c.names << " names";
    }
}

TEST_F(FileDialog, DrawsTheDarkenedScreenThePictureElevenNamesAndTheEdit)
{
    SetNumberedNames(15);
    m_dialog->ScrollDown();
    // A typed 'a' gives the edit some text. At 0.25 s the caret is in its visible phase.
    Key(m_dialog.get(), 1, kLetterA, 'a');
    Frame(0.25f);

    ASSERT_GE(m_gfx->rects.size(), 2u);
    const t_drawn_rect &dim = m_gfx->rects[0];
    EXPECT_EQ(dim.kind, t_drawn_rect::FILL);
    EXPECT_EQ(dim.x, 0);
    EXPECT_EQ(dim.y, 0);
    EXPECT_EQ(dim.w, 1024);
    EXPECT_EQ(dim.h, 768);
    // The full-screen fill comes first, so the picture and the text are drawn over the darkened
    // scene.
    EXPECT_EQ(dim.colors[0], 0x8F000000u);

    // Asking the device for the path with the same flags finds the texture the dialog drew, and
    // the matching ReleaseBitmap follows the comparison.
    t_bitmap *texture = m_device.GetBitmap(kTexture, BITMAP_32BIT | BITMAP_NOLIMIT | BITMAP_NOCOMPRESS);
    const t_drawn_rect &picture = m_gfx->rects[1];
    EXPECT_EQ(picture.kind, t_drawn_rect::BITMAP);
    EXPECT_EQ(picture.texture, texture);
    EXPECT_EQ(picture.blendMode, BLEND2D_ALPHA);
    EXPECT_EQ(picture.x, kLeft);
    EXPECT_EQ(picture.y, kTop);
    EXPECT_EQ(picture.w, 400);
    EXPECT_EQ(picture.h, 300);
    m_device.ReleaseBitmap(texture);

    // Rows 0 to 10 from name1, then the edit's text and caret.
    ASSERT_EQ(m_gfx->texts.size(), 13u);
    for (int row = 0; row < 11; ++row) {
        const t_drawn_text &name = m_gfx->texts[row];
        EXPECT_EQ(name.text, "name" + std::to_string(row + 1));
        EXPECT_EQ(name.y, kTop + 50 + 15 * row);
        EXPECT_EQ(name.gw, 15);
        EXPECT_EQ(name.gh, 15);
    }
    const t_drawn_text &edit = m_gfx->texts[11];
    EXPECT_EQ(edit.text, "a");
    EXPECT_EQ(edit.x, kLeft + 55);
    EXPECT_EQ(edit.y, kTop + 240);
    EXPECT_EQ(edit.gw, 15);
    EXPECT_EQ(edit.gh, 20);
    EXPECT_EQ(m_gfx->texts[12].text, "_");

    // The caret blinks with the game clock.
    Frame(0.75f);
    // At 0.75 s the caret is in its hidden phase, so only twelve texts remain.
    EXPECT_EQ(m_gfx->texts.size(), 12u);
}

TEST_F(FileDialog, NamesAndTypedTextAreDrawnAsTheyAre)
{
    const std::string longName(200, 'L');
    // Names holding format sequences and high bytes must come out as the very same text.
    const std::vector<std::string> names = {"%s", "%n%n%n", "100%", "%d%s", "\x01\xff", longName};
    SetNames(names);
    std::vector<std::string> drawn = names;
    drawn.back() = longName.substr(0, 17) + "...";  // 200 units wide, as the list
    EXPECT_EQ(Frame(0), drawn);

    // Each character is sent as a key press with kLetterA as the scan code. Backslashes and
    // slashes go into the name like any other character.
    for (char c : std::string("%s..\\x/%n"))
        Key(m_dialog.get(), 1, kLetterA, c);
    EXPECT_STREQ(m_dialog->GetName(), "%s..\\x/%n");
    Frame(0);
    ASSERT_GE(m_gfx->texts.size(), 7u);
    // With six names listed, text 6 is the edit's text.
    EXPECT_EQ(m_gfx->texts[6].text, "%s..\\x/%n");

    // A clicked name longer than the edit holds comes back cut.
    Click(m_dialog.get(), 1, UI_BUTTON_LEFT, kRowX, RowY(5));
    // Row 5 holds the 200-character name.
    EXPECT_EQ(std::string(m_dialog->GetName()), longName.substr(0, CLineEdit::MAX_LENGTH));
}

// The list is 200 units wide, 20 characters of the recording measure: a longer name is
// drawn cut to fit with its ellipsis, and a click on its row still takes it whole.
TEST_F(FileDialog, ALongNameIsDrawnInsideTheListAndChosenWhole)
{
    // The list spans kLeft + 60 to kLeft + 260, so no drawn row may end past this x.
    const float listRight = kLeft + 260;
    const std::string longest(126, 'w');  // the longest scene name
    const struct {
        std::string name;
        std::string drawn;
    } cases[] = {
        {longest, std::string(17, 'w') + "..."},
        {std::string(21, 'w'), std::string(17, 'w') + "..."},
        {std::string(20, 'w'), std::string(20, 'w')},
        {"%s%n" + longest.substr(4), "%s%n" + std::string(13, 'w') + "..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetNames({c.name});
        ASSERT_EQ(Frame(0), std::vector<std::string>{c.drawn});
        const t_drawn_text &row = m_gfx->texts[0];
        EXPECT_LE(row.x + m_gfx->GetTextWidth(row.gw, row.text.c_str()), listRight);
        Click(m_dialog.get(), 1, UI_BUTTON_LEFT, kRowX, RowY(0));
        EXPECT_EQ(std::string(m_dialog->GetName()), c.name);
    }
}

TEST_F(FileDialog, HoldingAKeyOrAnArrowScrollsAtOnceThenAfterHalfASecondThenEveryTenth)
{
    enum { KEY_UP, KEY_DOWN, MOUSE_UP, MOUSE_DOWN };
    for (int how : {KEY_UP, KEY_DOWN, MOUSE_UP, MOUSE_DOWN}) {
        SCOPED_TRACE(how);
        SetNumberedNames(30);
        const bool up = how == KEY_UP || how == MOUSE_UP;
        // The upward cases begin scrolled down by 10, so there is room to move up; the downward
        // cases begin at the top.
        const int start = up ? 10 : 0;
        const int step = up ? -1 : 1;
        for (int i = 0; i < start; ++i)
            m_dialog->ScrollDown();
        auto expectFirst = [&](float now, int steps) {
            EXPECT_EQ(FirstListed(now), "name" + std::to_string(start + step * steps)) << "at " << now;
        };

        services.now = 10.0f;
        const int scan = up ? UI_SCAN_UP : UI_SCAN_DOWN;
        if (how == KEY_UP || how == KEY_DOWN) {
            Key(m_dialog.get(), 1, scan);
            // The held state is written into the input object the dialog reads while rendering;
            // 0x80 marks the key as down.
            services.input.keys[scan] = 0x80;
        } else {
            Click(m_dialog.get(), 1, UI_BUTTON_LEFT, kArrowX, up ? kUpArrowY : kDownArrowY);
        }
        // The press itself moves one row at once, and nothing more happens before half a second
        // has passed.
        expectFirst(10.0f, 1);
        expectFirst(10.45f, 1);
        // The expected values fit repeats timed from the frame that made the last step. The step
        // at the 10.55 frame makes the next one due at 10.65, so 10.6 still shows step 2 and 10.66
        // shows step 3. The one after is due at 10.76, so 10.72 keeps step 3 and 10.77 shows step
        // 4.
        expectFirst(10.55f, 2);
        expectFirst(10.6f, 2);
        expectFirst(10.66f, 3);
        expectFirst(10.72f, 3);
        expectFirst(10.77f, 4);

        if (how == KEY_UP || how == KEY_DOWN)
            services.input.keys[scan] = 0;
        else
            Click(m_dialog.get(), 0, UI_BUTTON_LEFT, kArrowX, up ? kUpArrowY : kDownArrowY);
        // Once the key or the button is released, a frame long afterwards adds no step.
        expectFirst(12.0f, 4);
    }
}

TEST_F(FileDialog, TheLeftButtonHeldAwayFromTheArrowsScrollsNothing)
{
    SetNumberedNames(30);
    // The press lands 100 below the down arrow, away from both arrows.
    Click(m_dialog.get(), 1, UI_BUTTON_LEFT, kArrowX, kDownArrowY + 100);
    EXPECT_EQ(FirstListed(5.0f), "name0");
    // The pointer is now over the up arrow with the button held, but the list is already at the
    // top.
    MovePointer(m_dialog.get(), kArrowX, kUpArrowY);  // held over the up arrow at the top
    EXPECT_EQ(FirstListed(6.0f), "name0");
    MovePointer(m_dialog.get(), kArrowX, kDownArrowY);
    // Over the down arrow with the button still held, the list scrolls, even though the press
    // began elsewhere.
    EXPECT_EQ(FirstListed(7.0f), "name1");
    EXPECT_TRUE(s_callbackCodes.empty());
}

TEST_F(FileDialog, ArrowsAreHitInsideTheirBoundsOnly)
{
    // Both bounds are inclusive: x 322 and 377 are hits, while 321 and 378 are misses. The same
    // holds for y 40 and 80 against 81, and for 190 against 189.
    EXPECT_TRUE(m_dialog->IsOverUpArrow(kLeft + 322, kTop + 40));
    EXPECT_TRUE(m_dialog->IsOverUpArrow(kLeft + 377, kTop + 80));
    EXPECT_FALSE(m_dialog->IsOverUpArrow(kLeft + 321, kTop + 60));
    EXPECT_FALSE(m_dialog->IsOverUpArrow(kLeft + 350, kTop + 81));
    EXPECT_TRUE(m_dialog->IsOverDownArrow(kLeft + 322, kTop + 190));
    EXPECT_TRUE(m_dialog->IsOverDownArrow(kLeft + 377, kTop + 230));
    EXPECT_FALSE(m_dialog->IsOverDownArrow(kLeft + 378, kTop + 210));
    EXPECT_FALSE(m_dialog->IsOverDownArrow(kLeft + 350, kTop + 189));
}

TEST_F(FileDialog, AClickOnAListedNameTakesItAndAccepts)
{
    SetNumberedNames(15);
    m_dialog->ScrollDown();
    m_dialog->ScrollDown();
    // Escape first marks the dialog cancelled, so the accept that follows must clear that mark.
    Key(m_dialog.get(), 1, UI_SCAN_ESCAPE);
    s_callbackCodes.clear();

    // After two scrolls the first row is name2, so row 6 holds name8.
    Click(m_dialog.get(), 1, UI_BUTTON_LEFT, kRowX, RowY(6));
    EXPECT_STREQ(m_dialog->GetName(), "name8");
    EXPECT_EQ(s_callbackCodes, std::vector<int>{NOTIFY_ACCEPT});
    EXPECT_EQ(s_lastNotify.id, 0);
    EXPECT_EQ(s_lastNotify.data, nullptr);
    EXPECT_EQ(m_dialog->IsCancelled(), 0);
}

// A press anywhere in a drawn row, top to bottom line, takes the name drawn there.
TEST_F(FileDialog, APressOnEachDrawnRowTakesTheNameDrawnThere)
{
    SetNumberedNames(15);
    m_dialog->ScrollDown();
    m_dialog->ScrollDown();
    Frame(0.0f);
    std::vector<t_drawn_text> rows;
    for (const t_drawn_text &text : m_gfx->texts)
        if (text.x == kLeft + 60)
            rows.push_back(text);
    ASSERT_EQ(rows.size(), 11u);
    for (const t_drawn_text &row : rows) {
        // The row's index comes from its place in the vector. Each row must sit 15 below the one
        // before.
        EXPECT_EQ(row.y, kTop + 50 + 15 * static_cast<float>(&row - rows.data()));
        for (int line : {1, 7, 14}) {
            SCOPED_TRACE(testing::Message() << row.text << ", line " << line);
            // The list is set again and scrolled the same way before each press, so every click
            // meets the state in which the rows were drawn.
            SetNumberedNames(15);
            m_dialog->ScrollDown();
            m_dialog->ScrollDown();
            s_callbackCodes.clear();
            Click(m_dialog.get(), 1, UI_BUTTON_LEFT, kRowX, static_cast<int>(row.y) + line);
            Click(m_dialog.get(), 0, UI_BUTTON_LEFT, kRowX, static_cast<int>(row.y) + line);
            EXPECT_EQ(std::string(m_dialog->GetName()), row.text);
            EXPECT_EQ(s_callbackCodes, std::vector<int>{NOTIFY_ACCEPT});
        }
    }
}

TEST_F(FileDialog, AClickWhereNoNameIsListedDoesNothing)
{
    const struct {
        int names;
        int x, y;
    } cases[] = {
        {5, kRowX, RowY(6)},                // below the last name
        {0, kRowX, RowY(0)},                // an empty list
        {15, kLeft + 59, RowY(0)},          // left of the list
        {15, kLeft + 261, RowY(0)},         // right of it
        {15, kRowX, kTop + 50 + 15 * 11 + 1},  // below the eleventh row
    };
    for (const auto &c : cases) {
        SetNumberedNames(c.names);
        Click(m_dialog.get(), 1, UI_BUTTON_LEFT, c.x, c.y);
        Click(m_dialog.get(), 0, UI_BUTTON_LEFT, c.x, c.y);
        EXPECT_STREQ(m_dialog->GetName(), "") << c.names << " names at " << c.x << ", " << c.y;
        EXPECT_TRUE(s_callbackCodes.empty());
    }
}

TEST_F(FileDialog, EscapeCancelsAndEnterAccepts)
{
    // Escape sends NOTIFY_CANCEL and marks the dialog cancelled. Enter then sends NOTIFY_ACCEPT
    // and clears that mark.
    Key(m_dialog.get(), 1, UI_SCAN_ESCAPE, 27);
    EXPECT_EQ(s_callbackCodes, std::vector<int>{NOTIFY_CANCEL});
    EXPECT_EQ(m_dialog->IsCancelled(), 1);
    Key(m_dialog.get(), 1, UI_SCAN_ENTER, 13);
    EXPECT_EQ(s_callbackCodes, (std::vector<int>{NOTIFY_CANCEL, NOTIFY_ACCEPT}));
    EXPECT_EQ(m_dialog->IsCancelled(), 0);

    // Releases go nowhere; other keys edit the name.
    Key(m_dialog.get(), 0, UI_SCAN_ESCAPE, 27);
    Key(m_dialog.get(), 0, kLetterA, 'q');
    Key(m_dialog.get(), 1, kLetterA, 'a');
    Key(m_dialog.get(), 1, kLetterA, 'b');
    Key(m_dialog.get(), 1, UI_SCAN_BACKSPACE, 8);
    EXPECT_EQ(s_callbackCodes.size(), 2u);
    EXPECT_STREQ(m_dialog->GetName(), "a");
    // None of the dialog's notices reach the editor command hook.
    EXPECT_TRUE(s_editorCodes.empty());
}

TEST_F(FileDialog, AnInactiveDialogTakesAndDrawsNothing)
{
    SetNumberedNames(15);
    m_dialog->SetActive(0);
    // The down key is pressed too; after reactivation the list still starts at name0, which shows
    // the key did not scroll it.
    Key(m_dialog.get(), 1, UI_SCAN_ESCAPE, 27);
    Key(m_dialog.get(), 1, UI_SCAN_DOWN);
    Click(m_dialog.get(), 1, UI_BUTTON_LEFT, kRowX, RowY(0));
    EXPECT_TRUE(s_callbackCodes.empty());
    EXPECT_STREQ(m_dialog->GetName(), "");
    Frame(1.0f);
    EXPECT_TRUE(m_gfx->texts.empty());
    EXPECT_TRUE(m_gfx->rects.empty());

    m_dialog->SetActive(1);
    EXPECT_EQ(FirstListed(1.0f), "name0");
}

// Services without an input object: the keys cannot be read, the mouse still scrolls.
class CNoInputServices : public CRecordingAppServices {
public:
    CInput *GetInput() override { return nullptr; }
};

TEST_F(FileDialog, WithoutAnInputObjectOnlyTheMouseRepeats)
{
    CNoInputServices noInput;
    // A press on the down arrow moves one row. A single frame a second later adds only one more,
    // so the first row is name2.
    SetAppServices(&noInput);
    SetNumberedNames(30);
    noInput.now = 1.0f;
    Click(m_dialog.get(), 1, UI_BUTTON_LEFT, kArrowX, kDownArrowY);
    noInput.now = 2.0f;
    m_gfx->texts.clear();
    m_dialog->Render(&m_device, 1, 0);
    ASSERT_FALSE(m_gfx->texts.empty());
    EXPECT_EQ(m_gfx->texts[0].text, "name2");
    // noInput is local to the test, so the recording services are installed again before it goes
    // out of scope.
    SetAppServices(&services);
}

// The dialog's picture shows its shades smooth, and its soft edge soft.
TEST_F(FileDialog, ThePictureKeepsItsShadesAndItsSoftEdge)
{
    // The dialog is destroyed first, so a new one loads the ramp picture written next.
    m_dialog.reset();
    const std::vector<uint8_t> picture = bands::Ramp(true);
    m_folder.Write("DATA/TEXTURES/filedlg.tga", fixtures::Tga32(bands::kRampWidth, bands::kRampHeight, picture));
    m_dialog = std::make_unique<CUIGetFileName>(&m_device, &RecordCallback);
    m_dialog->SetRect(kLeft, kTop, 400, 300);
    m_dialog->SetActive(1);
    Frame(0);
    ASSERT_GE(m_gfx->rects.size(), 2u);
    const platform::t_image_level texels = bands::LoadedTexels(m_device, m_gfx->rects[1].texture);
    ASSERT_EQ(texels.width, bands::kRampWidth);
    ASSERT_EQ(texels.height, bands::kRampHeight);
    // Neighbouring texels may differ by at most 3 levels, and the loaded alpha must stay within 3
    // of the picture written.
    EXPECT_LE(bands::LargestStep(texels), 3.0);
    EXPECT_LE(bands::LargestAlphaError(texels, picture), 3.0);
}

TEST_F(FileDialog, ANullCallbackOrAMissingPictureIsAnAssertion)
{
    // With the threadsafe style, each death test runs in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CUIGetFileName(&m_device, nullptr), ::testing::ExitedWithCode(255), "ASSERTION failed");
    m_dialog.reset();
    // Without the picture file, building the dialog must assert as well.
    std::filesystem::remove(m_folder.PathOf("DATA/TEXTURES/filedlg.tga"));
    EXPECT_EXIT(CUIGetFileName(&m_device, &RecordCallback), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

// The dialog drawn for real at the virtual screen's size over black, its picture a
// grey that brightens by one level every four of its 256 lines: drawn 300 high, the
// shade must rise smoothly down the dialog. Held at 4 bits a channel it would rise in
// steps of 17 levels, bands across the list's rows.
class FileDialogPixels : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        std::vector<uint8_t> bgra;
        for (int y = 0; y < 256; ++y) {
            // The grey runs from 60 at the top line to 60 + 255 / 4 = 123 at the bottom.
            const uint8_t grey = static_cast<uint8_t>(60 + y / 4);
            for (int x = 0; x < 64; ++x)
                bgra.insert(bgra.end(), {grey, grey, grey, 255});
        }
        m_folder.Write("DATA/TEXTURES/filedlg.tga", fixtures::Tga32(64, 256, bgra));
        m_here = std::make_unique<CurrentDirectory>(m_folder.Path());
        ASSERT_EQ(m_device.Init(1024, 768, 2, 0x88E, nullptr), 1);
        ASSERT_EQ(m_device.GetGFX2D()->UpdateScale(), 1);
        ASSERT_EQ(m_device.Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0), 1);
    }
    void TearDown() override
    {
        m_here.reset();
        UIFixture::TearDown();
    }

    TempFolder m_folder;
    std::unique_ptr<CurrentDirectory> m_here;
    CRendDeviceDX8 m_device;
};

TEST_F(FileDialogPixels, ThePictureKeepsItsFineShades)
{
    // The dialog draws straight to the device here; nothing is recorded.
    CUIGetFileName dialog(&m_device, &RecordCallback);
    dialog.SetRect(kLeft, kTop, 400, 300);
    dialog.SetActive(1);
    dialog.Render(&m_device, 1, 0);
    void *bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(m_device.LockBuffer(BUFFERBITS_COLOR, &bits, &pitch), 1);
    std::vector<int> greens;
    // These are the green bytes of column kLeft + 200, rows kTop + 10 to kTop + 289. The pitch is
    // divided by 4 to step through 32-bit pixels.
    for (int y = kTop + 10; y < kTop + 290; ++y)
        greens.push_back((static_cast<const uint32_t *>(bits)[static_cast<size_t>(y) * (pitch / 4) + kLeft + 200] >> 8) &
                         0xFF);
    ASSERT_EQ(m_device.UnlockBuffer(BUFFERBITS_COLOR), 1);
    int largestStep = 0;
    for (size_t i = 1; i < greens.size(); ++i)
        largestStep = std::max(largestStep, std::abs(greens[i] - greens[i - 1]));
    // 280 of the 300 drawn rows cover about 239 of the 256 lines, which is roughly 60 levels. The
    // rise must be over 40 while no two rows differ by more than 2.
    EXPECT_GT(greens.back() - greens.front(), 40);
    EXPECT_LE(largestStep, 2);
}

}  // namespace
