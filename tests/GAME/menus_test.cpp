/*
 * Drives the game's menus through a test application: the options menu, opened by OptionsMenu and
 * answered by OptionsMenuCallback with an item index; the user-scene choosers, which answer from
 * clicks, keys and text queued before the call; and the start screen drawn on the test device.
 * Each fixture builds on GameAppTest, which gives m_app, m_folder, m_device and the input queue.
 * The options fixture also attaches a recording sound system and music player, so the switches
 * have something to act on. A menu must be open before its callback is called, and the fixture
 * cancels any menu left open before it detaches the sound objects.
 */
#include "GAME/main_menu.h"
#include "GAME/options_menu.h"
#include "GAME/scene_chooser.h"

#include "MAIN/recording_sound.h"
#include "MAIN/text_menu.h"

#include "DEVICE/gfx2d.h"
#include "game_app_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The options menu with a sound system and a music player that make no sound.
class OptionsMenuTest : public GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        // Attached after the base SetUp, so m_app exists; the recordings they keep (mutes, calls)
        // are what the switch tests check.
        m_app.Sound().SetSoundSystem(&m_sound);
        m_app.Sound().SetMusicPlayer(&m_music);
    }
    void TearDown() override
    {
        // A menu a test left open is cancelled.
        if (GetOptionsMenu())
            OptionsMenuCallback(6);
        // Detached after the cancel above and before the base teardown, so the app holds no
        // pointer to m_sound or m_music when these members are destroyed.
        m_app.Sound().SetSoundSystem(nullptr);
        m_app.Sound().SetMusicPlayer(nullptr);
        GameAppTest::TearDown();
    }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        CTextMenu *menu = GetOptionsMenu();
        // With no menu open the list stays empty, and Item then fails through at() instead of
        // reading past the end.
        for (int i = 0; menu && i < menu->GetCount(); ++i)
            items.push_back(menu->GetItem(i));
        return items;
    }
    std::string Item(int index) { return Items().at(static_cast<size_t>(index)); }

    CRecordingSoundSystem m_sound;
    CRecordingMusicPlayer m_music;
};

TEST_F(OptionsMenuTest, ShowsEverySettingAsItStands)
{
    // OptionsMenu answers 1 when it opens the menu and 0 when it refuses, as it does during the
    // credits below.
    ASSERT_EQ(OptionsMenu(), 1);
    ASSERT_NE(GetOptionsMenu(), nullptr);
    EXPECT_EQ(m_app.Modules().GetModal(), GetOptionsMenu());
    EXPECT_STREQ(GetOptionsMenu()->GetTitle(), "OPTIONS");
    // The labels show the fixture's starting state: music and sounds on, particles on, and detail
    // level 4, which reads "very high".
    EXPECT_EQ(Items(), (std::vector<std::string>{"Music : on", "Sounds: on", "Change music", "Particle systems : on",
                                                 "Graphics detail : very high", "Show hotkeys", "Cancel"}));
}

TEST_F(OptionsMenuTest, EachSwitchFlipsAndTheMenuStaysOpen)
{
    ASSERT_EQ(OptionsMenu(), 1);
    OptionsMenuCallback(0);
    EXPECT_EQ(Item(0), "Music : off");
    EXPECT_TRUE(m_app.Sound().MusicOff());
    OptionsMenuCallback(0);
    EXPECT_EQ(Item(0), "Music : on");

    OptionsMenuCallback(1);
    EXPECT_EQ(Item(1), "Sounds: off");
    // Turning sounds off records a single mute with the value 1; turning them on again adds
    // nothing this test checks.
    EXPECT_EQ(m_sound.mutes, std::vector<int>{1});
    OptionsMenuCallback(1);
    EXPECT_EQ(Item(1), "Sounds: on");

    // Change music has no state of its own to show, so its effect is measured as new calls on the
    // music player after this count.
    const size_t played = m_music.calls.size();
    OptionsMenuCallback(2);
    EXPECT_GT(m_music.calls.size(), played) << "the next track plays";
    EXPECT_EQ(Item(2), "Change music");

    OptionsMenuCallback(3);
    EXPECT_EQ(Item(3), "Particle systems : off");
    // Switching particles off clears both indices that Particles takes, 0 and 1.
    EXPECT_FALSE(m_app.Hotkeys().Particles(0));
    EXPECT_FALSE(m_app.Hotkeys().Particles(1));
    OptionsMenuCallback(3);
    EXPECT_EQ(Item(3), "Particle systems : on");

    // None of items 0 to 4 closes the menu, unlike Show hotkeys and Cancel.
    EXPECT_EQ(m_app.Modules().GetModal(), GetOptionsMenu());
}

TEST_F(OptionsMenuTest, DetailRunsFromVeryHighRoundToVeryHigh)
{
    // The fixture starts at level 4. Each press of item 4 moves to the next level and wraps from 4
    // to 0, so five presses give 0, 1, 2, 3, 4 and end where they began.
    ASSERT_EQ(m_app.GetDetailLevel(), 4);
    ASSERT_EQ(OptionsMenu(), 1);
    const char *const expected[] = {"very low", "low", "medium", "high", "very high"};
    for (int level = 0; level < 5; ++level) {
        OptionsMenuCallback(4);
        EXPECT_EQ(m_app.GetDetailLevel(), level);
        EXPECT_EQ(Item(4), std::string("Graphics detail : ") + expected[level]);
    }
}

TEST_F(OptionsMenuTest, WithoutMusicOrSoundTheirItemsStay)
{
    m_app.Sound().SetSoundSystem(nullptr);
    m_app.Sound().SetMusicPlayer(nullptr);
    // With neither player attached, items 0 and 1 leave their labels as they were.
    ASSERT_EQ(OptionsMenu(), 1);
    OptionsMenuCallback(0);
    OptionsMenuCallback(1);
    EXPECT_EQ(Item(0), "Music : on");
    EXPECT_EQ(Item(1), "Sounds: on");
}

TEST_F(OptionsMenuTest, ShowHotkeysClosesTheMenuAndLocksTheInterface)
{
    ASSERT_EQ(OptionsMenu(), 1);
    ASSERT_FALSE(m_app.Modules().IsUILocked());
    // Item 5 closes the menu, frees the modal slot, turns hotkey help on and locks the interface.
    OptionsMenuCallback(5);
    EXPECT_EQ(GetOptionsMenu(), nullptr);
    EXPECT_EQ(m_app.Modules().GetModal(), nullptr);
    EXPECT_TRUE(m_app.Hotkeys().HotkeyHelp());
    EXPECT_TRUE(m_app.Modules().IsUILocked());
    // Turned off by hand because TearDown only cancels an open options menu.
    m_app.Hotkeys().SetHotkeyHelp(false);
}

// "Cancel" answered by a click on its line, through the main loop: the menu is deleted
// inside its own answer.
TEST_F(OptionsMenuTest, ACancelClickClosesTheMenu)
{
    ASSERT_EQ(OptionsMenu(), 1);
    // Seven items: the panel is 240 high, its title at (768 - 240) / 2 = 264, item 6
    // at 264 + 30 x 6 + 45.5.
    QueueClick(512, 264 + 180 + 50);
    // Running the loop delivers the queued click; y 494 lies 4.5 below item 6's reference point at
    // 489.5.
    StepThrough(0.0, 0.01, 0.001);
    EXPECT_EQ(GetOptionsMenu(), nullptr);
    EXPECT_EQ(m_app.Modules().GetModal(), nullptr);
    EXPECT_EQ(OptionsMenu(), 1) << "a new one opens";
}

TEST_F(OptionsMenuTest, NothingOpensWhileTheCreditsShow)
{
    // While the credits run, OptionsMenu answers 0 and leaves no modal behind.
    m_app.Overlays().StartCredits();
    EXPECT_EQ(OptionsMenu(), 0);
    EXPECT_EQ(GetOptionsMenu(), nullptr);
    EXPECT_EQ(m_app.Modules().GetModal(), nullptr);
    m_app.Overlays().StopCredits();
}

// The chooser over a user-scene folder of the test's own. The dialog stands at
// (312, 234); its first listed row is 50 below and 60 right of that.
class SceneChooser : public GameAppTest {
protected:
    // The click lands 100 right of the dialog's left edge at 312 and 7 below the first row's top
    // at 234 + 50; the next row is 15 lower, as the second-row clicks show.
    static constexpr int kFirstRowX = 312 + 100;
    static constexpr int kFirstRowY = 234 + 50 + 7;

    void SetUp() override
    {
        GameAppTest::SetUp();
        // Each chooser test puts the dialog's picture in the test folder before the chooser opens.
        WritePicture("DATA/TEXTURES/filedlg.tga");
    }
    std::string Message() { return m_app.Modules().GetMessage(); }
    // Scan code 28 is Enter; the 1 queued in other tests is Escape.
    void QueueEnter() { QueueKey(INPUT_KEYDOWN, 28); }
};

TEST_F(SceneChooser, ListsTheSceneFoldersWithoutDotEntries)
{
    m_folder.MakeFolder("DATA/SCENES/USER/Beta");
    m_folder.MakeFolder("DATA/SCENES/USER/Alpha");
    m_folder.Write("DATA/SCENES/USER/file.txt", "not a folder");
    // The click is queued first because ChooseUserScene reads the queue until it has an answer.
    // Alpha is on the first row although it was made second, and file.txt is not listed.
    QueueClick(kFirstRowX, kFirstRowY);
    const char *chosen = ChooseUserScene();
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen, "Alpha");
    EXPECT_EQ(m_app.Modules().GetChooser(), nullptr);
    EXPECT_EQ(Count(GAMEEVENT_INPUT), 0) << "the chooser takes the input";

    QueueClick(kFirstRowX, kFirstRowY + 15);
    const char *saved = ChooseUserSceneSave();
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved, "Beta");
    EXPECT_STREQ(chosen, "Alpha") << "each chooser has its own answer";
}

TEST_F(SceneChooser, ATypedNameIsTheAnswer)
{
    m_folder.MakeFolder("DATA/SCENES/USER");
    // Typed text followed by Enter answers without any click on a row.
    QueueTyped("New scene");
    QueueEnter();
    const char *chosen = ChooseUserSceneSave();
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen, "New scene");
}

TEST_F(SceneChooser, AnEmptyOrMissingFolderListsNothingAndEscapeAnswersNull)
{
    m_folder.MakeFolder("DATA/SCENES/USER");
    QueueClick(kFirstRowX, kFirstRowY);  // no row to click
    // Escape closes the chooser with no answer and sets no message.
    QueueKey(INPUT_KEYDOWN, 1);
    EXPECT_EQ(ChooseUserScene(), nullptr);
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(m_app.Modules().GetChooser(), nullptr);

    // With the whole scenes folder gone, Escape still answers null.
    std::filesystem::remove_all(m_folder.PathOf("DATA/SCENES"));
    QueueKey(INPUT_KEYDOWN, 1);
    EXPECT_EQ(ChooseUserScene(), nullptr);
}

TEST_F(SceneChooser, ARefusedNameIsShownAndAnswersNull)
{
    m_folder.MakeFolder("DATA/SCENES/USER");
    // A trailing dot, "..", a slash, a leading dot and the empty name are each refused, and each
    // is shown after the same prefix.
    for (const char *typed : {"name.", "..", "a/b", ".hidden", ""}) {
        QueueTyped(typed);
        QueueEnter();
        EXPECT_EQ(ChooseUserScene(), nullptr) << typed;
        EXPECT_EQ(Message(), std::string("Invalid scene name : ") + typed);
    }
    // A listed folder whose name the files layer would change is refused as well.
    m_folder.MakeFolder("DATA/SCENES/USER/.config");
    // .config is the only folder, so the first row is .config.
    QueueClick(kFirstRowX, kFirstRowY);
    EXPECT_EQ(ChooseUserScene(), nullptr);
    EXPECT_EQ(Message(), "Invalid scene name : .config");
}

// A folder name may have 255 bytes, the name edit holds 126: a longer name is not
// offered, so that neither chooser can answer the folder its first 126 bytes name.
TEST_F(SceneChooser, AFolderNameLongerThanTheEditHoldsIsNotOffered)
{
    const std::string twin(126, 'a');
    // twin fills the edit's 126 bytes exactly; longName adds 74 to reach 200, below the 255-byte
    // limit, and its first 126 bytes are twin.
    const std::string longName = twin + std::string(74, 'b');
    m_folder.MakeFolder("DATA/SCENES/USER/" + twin);
    m_folder.MakeFolder("DATA/SCENES/USER/" + longName);
    ASSERT_TRUE(std::filesystem::is_directory(m_folder.PathOf("DATA/SCENES/USER/" + longName)));
    for (auto choose : {ChooseUserScene, ChooseUserSceneSave}) {
        // On each pass, the second row is expected to be empty, so the click chooses nothing and
        // Escape gives null; the first row then answers twin.
        QueueClick(kFirstRowX, kFirstRowY + 15);  // the second row, where the long name would be
        QueueKey(INPUT_KEYDOWN, 1);
        EXPECT_EQ(choose(), nullptr);
        QueueClick(kFirstRowX, kFirstRowY);
        const char *chosen = choose();
        ASSERT_NE(chosen, nullptr);
        // chosen is compared by contents, through std::string's operator==.
        EXPECT_EQ(chosen, twin);
    }
}

TEST_F(SceneChooser, NothingOpensWhileTheCreditsShow)
{
    m_app.Overlays().StartCredits();
    EXPECT_EQ(ChooseUserScene(), nullptr);
    EXPECT_EQ(m_app.Modules().GetChooser(), nullptr);
    m_app.Overlays().StopCredits();
}

TEST_F(SceneChooser, AQuitWhileChoosingAnswersNull)
{
    m_folder.MakeFolder("DATA/SCENES/USER/Alpha");
    // onPump runs while the chooser waits for input; quitting from there must end the chooser with
    // null and leave no chooser behind.
    m_pump.onPump = [this] { m_app.Quit(); };
    EXPECT_EQ(ChooseUserScene(), nullptr);
    EXPECT_EQ(m_app.Modules().GetChooser(), nullptr);
}

// The start screen on the 64 x 64 test device: the picture covers the whole screen.
class MainMenuTest : public GameAppTest {
protected:
    // Within the steps of a 16-bit picture in each channel.
    static bool Near(uint32_t a, uint32_t b)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8)
                return false;
        return true;
    }
    uint32_t PixelAt(int x, int y)
    {
        void *bits = nullptr;
        int pitch = 0;
        // EXPECT is used instead of ASSERT because gtest's ASSERT macros need a function returning
        // void.
        EXPECT_EQ(m_device.LockBuffer(BUFFERBITS_COLOR, &bits, &pitch), 1);
        // pitch is in bytes, so pitch / 4 is the row stride in 32-bit pixels; the mask drops the
        // top byte.
        const uint32_t pixel = static_cast<const uint32_t *>(bits)[y * pitch / 4 + x] & 0xFFFFFF;
        EXPECT_EQ(m_device.UnlockBuffer(BUFFERBITS_COLOR), 1);
        return pixel;
    }
};

TEST_F(MainMenuTest, ThePictureFillsTheScreenUnderTheCaptions)
{
    // Blue, green, red, alpha: a half-transparent orange, drawn opaque.
    std::vector<uint8_t> orange;
    // Sixteen identical BGRA texels make up the 4 x 4 picture.
    for (int i = 0; i < 16; ++i)
        orange.insert(orange.end(), {0x10, 0x80, 0xF0, 0x40});
    m_folder.Write("DATA/TEXTURES/LANG/GB_DEMO/menu.tga", fixtures::Tga32(4, 4, orange));
    CMainMenu *menu = GetMainMenu();
    ASSERT_NE(menu, nullptr);
    // A second call returns the same menu instead of making a new one.
    EXPECT_EQ(GetMainMenu(), menu);
    // The 2D layer's scale is updated before drawing, so the virtual screen maps onto the test
    // device.
    m_device.GetGFX2D()->UpdateScale();
    ASSERT_EQ(m_device.Clear(CLEARFLAG_COLOR, 0, 0, 0), 1);
    m_device.BeginScene();
    EXPECT_EQ(menu->Render(&m_device), 1);
    m_device.EndScene();
    m_device.Present();
    // Three rows and three columns, edges and middle. 0xF08010 is the orange read as red, green,
    // blue from the high byte down, with alpha dropped since it is drawn opaque.
    for (int y : {0, 20, 40})
        for (int x : {0, 31, 63})
            EXPECT_TRUE(Near(PixelAt(x, y), 0xF08010)) << std::hex << PixelAt(x, y) << " at " << x << ", " << y;
    DeleteMainMenu();
    DeleteMainMenu();  // none left: nothing happens
}

}  // namespace
