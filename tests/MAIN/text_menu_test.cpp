/*
 * Tests how the text menu answers mouse input, sizes itself, copies its strings and draws itself.
 * Each test runs on the recording 2D device from GFX2DTest, with a services object installed that
 * hands out one small white tile for the panel textures. The Send helper feeds built events to
 * InputEvent and returns what InputEvent returns. When the Answer callback fires, it records each
 * index in a static list, because a plain function pointer carries no context.
 */
#include "MAIN/text_menu.h"

#include "INPUT/input_event.h"
#include "OS/app_services.h"
#include "UI/recording_gfx2d.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The dialog tiles are one small texture, answered for indices 198 to 201.
class CPanelTextures : public IAppServices {
public:
    t_bitmap *GetAppTexture(int index) override { return index >= 198 && index <= 201 ? tile : nullptr; }
    // Loaded in SetUp and released in TearDown, so it is non-null for the whole of each test.
    t_bitmap *tile = nullptr;
};

class TextMenu : public GFX2DTest {
protected:
    void SetUp() override
    {
        GFX2DTest::SetUp();
        // 4 x 4 pixels of 4 bytes each gives 64 bytes, all 0xFF.
        const std::string path =
            m_folder.Write("tile.tga", fixtures::Tga32(4, 4, std::vector<uint8_t>(4 * 4 * 4, 0xFF)));
        m_services.tile = m_device.GetBitmap(path.c_str(), 0);
        ASSERT_NE(m_services.tile, nullptr);
        // The menu reaches its tiles through the installed services, so this must precede any
        // Render.
        SetAppServices(&m_services);
        // The list is static and outlives each test, so it is emptied here.
        s_answers.clear();
    }
    void TearDown() override
    {
        // The services are uninstalled before the tile is released.
        SetAppServices(nullptr);
        m_device.ReleaseBitmap(m_services.tile);
        GFX2DTest::TearDown();
    }

    int Send(CTextMenu &menu, uint32_t type, int x = 0, int y = 0)
    {
        // Zero-initialised, so every field but type, x and y is 0.
        t_input_event event = {};
        event.type = type;
        event.x = x;
        event.y = y;
        return menu.InputEvent(&m_device, &event);
    }

    static int Answer(int index)
    {
        s_answers.push_back(index);
        // The offset lets a test see that InputEvent passes the callback's own value back: index 1
        // gives 101.
        return 100 + index;
    }

    static std::vector<int> s_answers;
    TempFolder m_folder;
    CPanelTextures m_services;
};

std::vector<int> TextMenu::s_answers;

// A two-item question: 120 high, so its title's top is (768 - 120) / 2 = 324 and its
// items' tops 369.5 and 399.5. The recording drawer measures 10 units a character.
TEST_F(TextMenu, AnswersOnReleaseOverAnItemOnly)
{
    CTextMenu menu(Answer);
    menu.SetItems("Quit?", "Yes", "No", nullptr);
    ASSERT_EQ(menu.GetCount(), 2);
    menu.Reset();

    Send(menu, INPUT_MOUSEMOVE, 512, 400);  // "No": x 497..527, y 399.5..424.5
    EXPECT_EQ(menu.GetSelection(), 1);
    // A press over an item neither answers nor returns a value.
    EXPECT_EQ(Send(menu, INPUT_BUTTONDOWN, 512, 400), 0);
    EXPECT_TRUE(s_answers.empty());
    EXPECT_EQ(Send(menu, INPUT_BUTTONUP, 512, 400), 101);
    EXPECT_EQ(s_answers, std::vector<int>{1});

    Send(menu, INPUT_MOUSEMOVE, 514, 370);
    EXPECT_EQ(menu.GetSelection(), 0);
    Send(menu, INPUT_MOUSEMOVE, 540, 370);  // right of "Yes" (497..527)
    EXPECT_EQ(menu.GetSelection(), -1);
    Send(menu, INPUT_MOUSEMOVE, 512, 369);  // above it
    EXPECT_EQ(menu.GetSelection(), -1);
    // Releasing the button with no item selected returns 0 and leaves the callback uncalled.
    EXPECT_EQ(Send(menu, INPUT_BUTTONUP, 512, 369), 0);
    EXPECT_EQ(s_answers.size(), 1u);
}

TEST_F(TextMenu, HeightHasASpareLineBelowSevenItems)
{
    const struct {
        int items, height;
    } cases[] = {{0, 60}, {2, 120}, {6, 240}, {7, 240}, {8, 270}};
    for (const auto &c : cases) {
        CTextMenu menu(nullptr);
        for (int i = 0; i < c.items; ++i)
            menu.AddItem("item");
        EXPECT_EQ(menu.GetHeight(), c.height) << c.items << " items";
    }
}

TEST_F(TextMenu, ItemsAreOwnedCopies)
{
    char title[] = "Title";
    char item[] = "Music : on";
    CTextMenu menu(nullptr);
    menu.SetItems(title, item, "Cancel", nullptr);
    // A null item is not added: the count stays 2.
    menu.AddItem(nullptr);
    // Changing the callers' buffers after SetItems must leave the menu's text as it was.
    title[0] = item[0] = 'X';
    EXPECT_STREQ(menu.GetTitle(), "Title");
    EXPECT_STREQ(menu.GetItem(0), "Music : on");
    menu.SetItem(0, "Music : off");
    EXPECT_STREQ(menu.GetItem(0), "Music : off");
    EXPECT_STREQ(menu.GetItem(1), "Cancel");
    EXPECT_EQ(menu.GetCount(), 2);
    // Index 2 is past the two items, so the assertion ends the process with code 255.
    EXPECT_EXIT(menu.SetItem(2, "x"), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

// Menus are deleted inside their own answer: nothing of the menu may be touched after
// the call (the sanitizer build catches any use).
CTextMenu *s_selfDeleting = nullptr;
int DeleteMenu(int index)
{
    delete s_selfDeleting;
    s_selfDeleting = nullptr;
    return index + 1;
}

TEST_F(TextMenu, CallbackMayDeleteItsMenu)
{
    s_selfDeleting = new CTextMenu(DeleteMenu);
    s_selfDeleting->SetItems("Sure?", "Yes", "No", nullptr);
    CTextMenu *menu = s_selfDeleting;
    Send(*menu, INPUT_MOUSEMOVE, 512, 370);
    // y 370 falls on "Yes", index 0, so DeleteMenu returns 0 + 1. InputEvent returns that value
    // although the menu is already deleted.
    EXPECT_EQ(Send(*menu, INPUT_BUTTONUP, 512, 370), 1);
    EXPECT_EQ(s_selfDeleting, nullptr);
}

TEST_F(TextMenu, DrawsTheDarkenedScreenThePanelTitleAndItems)
{
    CTextMenu menu(nullptr);
    menu.SetItems("Quit the game?", "Yes", "No", nullptr);
    Send(menu, INPUT_MOUSEMOVE, 512, 400);
    m_device.BeginScene();
    menu.Render(&m_device);
    m_device.EndScene();

    ASSERT_FALSE(m_gfx->rects.empty());
    EXPECT_EQ(m_gfx->rects[0].kind, t_drawn_rect::FILL);
    EXPECT_EQ(m_gfx->rects[0].w, 1024);
    EXPECT_EQ(m_gfx->rects[0].h, 768);
    // The first rectangle is a fill over the whole 1024 x 768 screen.
    EXPECT_EQ(m_gfx->rects[0].colors[0], 0x8F000000u);

    // Widest text 140 wide: ceil((1.5 x 140 - 96) / 64) = 2 edge tiles across and
    // ceil((1.2 x 120 - 128) / 64) = 1 down, with the corners a 4 x 3 frame from
    // x (1024 - 256) / 2 = 384 and y 324 - 40 = 284.
    ASSERT_EQ(m_gfx->rects.size(), 1u + 12u);
    const t_drawn_rect &topLeft = m_gfx->rects[1];
    EXPECT_EQ(topLeft.x, 384);
    EXPECT_EQ(topLeft.y, 284);
    EXPECT_EQ(topLeft.w, 64);
    EXPECT_FLOAT_EQ(topLeft.u0, 0.005f);
    const t_drawn_rect &bottomRight = m_gfx->rects[12];
    EXPECT_EQ(bottomRight.x, 384 + 3 * 64);
    EXPECT_EQ(bottomRight.y, 284 + 2 * 64);
    EXPECT_FLOAT_EQ(bottomRight.u0, 0.995f);
    EXPECT_FLOAT_EQ(bottomRight.v0, 0.995f);

    ASSERT_EQ(m_gfx->texts.size(), 3u);
    EXPECT_EQ(m_gfx->texts[0].text, "Quit the game?");
    EXPECT_EQ(m_gfx->texts[0].y, 324);
    EXPECT_EQ(m_gfx->texts[0].gw, 30);
    EXPECT_EQ(m_gfx->texts[0].gh, 35);
    // The title is 14 characters at 10 units each, 140 wide, centred on x 512.
    EXPECT_EQ(m_gfx->texts[0].x, 512 - 70);
    EXPECT_EQ(m_gfx->texts[1].y, 369.5f);
    EXPECT_EQ(m_gfx->texts[1].gw, 20);
    EXPECT_EQ(m_gfx->texts[2].y, 399.5f);
    EXPECT_EQ(m_gfx->texts[2].gw, 23);  // the selected item
}

}  // namespace
