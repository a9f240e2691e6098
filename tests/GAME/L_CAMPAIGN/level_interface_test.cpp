// The level toolbar's buttons and selection, the HUD's counters and clock, and the
// intro tour's choice of trains.

#include "level_fixture.h"

#include "GAME/L_CAMPAIGN/intro_tour.h"
#include "GAME/L_CAMPAIGN/level_hud.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"
#include "GAME/screen_toolbar.h"

#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "UI/ui_events.h"

namespace {

// One train to save (id 1) on track 4.
const char kOneTrain[] = "TRAIN { 4, 60.000000, 1, 2,1,\"80\",1,\"12\"}\n";

class LevelToolbarTest : public LevelTest {
protected:
    // Items go into g_LevelItems before LayoutToolbar, and layout runs before BuildToolbar; the
    // cases below get different buttons from different items, so this global decides which buttons
    // exist.
    CLevelToolbar *Build(const t_level_items &items)
    {
        g_LevelItems = items;
        CLevelToolbar *toolbar = m_level->GetToolbar();
        toolbar->LayoutToolbar();
        EXPECT_EQ(toolbar->BuildToolbar(), 1);
        return toolbar;
    }
    // The button's x, or -1 when the toolbar has none with the id.
    float ButtonX(CLevelToolbar *toolbar, int id)
    {
        CUIBase *button = toolbar->GetWidget()->FindChild(id);
        if (!button)
            return -1.0f;
        float x, y, w, h;
        button->GetRect(&x, &y, &w, &h);
        EXPECT_FLOAT_EQ(w, 64.0f);
        EXPECT_FLOAT_EQ(h, 64.0f);
        // Ids up to 1375 sit on the top row at y 5, and 1376 and 1377 on the bottom row at y 650;
        // every button is 64 square.
        EXPECT_FLOAT_EQ(y, id <= 1375 ? 5.0f : 650.0f);
        return x;
    }
};

TEST_F(LevelToolbarTest, ButtonsStandWhereTheLayoutPutsThem)
{
    MakeLevel(kOneTrain, 1);
    struct t_case {
        const char *why;
        t_level_items items;
        float x[8];  // ids 1370 to 1377
    };
    t_level_items none = {};
    t_level_items all = {1, 2, 3, 4, 5, 9, 0, 0, 1, 0, 0};
    t_level_items some = {0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    // Top-row buttons step by 84 (64 wide plus a 20 gap) from x 20, and Go (1375) follows the last
    // one shown. With some, ids 1371 and 1374 take 20 and 104, so Go lands at 188. On the bottom
    // row, 1376 always stands at 20, and 1377 appears at 100 only in the all case.
    const t_case cases[] = {
        {"no functions: Go at 20", none, {-1, -1, -1, -1, -1, 20, 20, -1}},
        {"every function, switch changes limited", all, {20, 104, 188, 272, 356, 440, 20, 100}},
        {"Repairman and Bomber", some, {-1, 20, -1, -1, 104, 188, 20, -1}},
    };
    for (const t_case &c : cases) {
        CLevelToolbar *toolbar = Build(c.items);
        for (int id = 1370; id <= 1377; ++id)
            EXPECT_EQ(ButtonX(toolbar, id), c.x[id - 1370]) << c.why << ", button " << id;
    }
}

TEST_F(LevelToolbarTest, SelectionWrapsAndOutOfRangeMeansGo)
{
    MakeLevel(kOneTrain, 1);
    // With only the first and fourth items set, the selectable functions are 1, 4 and Go (6), and
    // the others are skipped when stepping.
    CLevelToolbar *toolbar = Build({1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0});
    // Stepping forward before any selection leaves 0 rather than picking a function.
    toolbar->SelectNextFunction();
    EXPECT_EQ(toolbar->GetSelectedFunction(), 0) << "nothing is selected yet";
    // Any value that is not a shown function (0, 7, -3) falls back to Go; a shown one (6, 4, 1) is
    // kept as given.
    const int selections[][2] = {{0, 6}, {7, 6}, {-3, 6}, {6, 6}, {4, 4}, {1, 1}};
    for (const auto &selection : selections) {
        toolbar->SelectFunction(selection[0]);
        EXPECT_EQ(toolbar->GetSelectedFunction(), selection[1]) << selection[0];
    }
    // Stepping forward from 1 visits 4, 6 and wraps back to 1; stepping backward from 4 reverses
    // the same cycle.
    const int forward[] = {4, 6, 1, 4};
    for (int expected : forward) {
        toolbar->SelectNextFunction();
        EXPECT_EQ(toolbar->GetSelectedFunction(), expected);
    }
    const int backward[] = {1, 6, 4, 1};
    for (int expected : backward) {
        toolbar->SelectPreviousFunction();
        EXPECT_EQ(toolbar->GetSelectedFunction(), expected);
    }
}

TEST_F(LevelToolbarTest, APressSelectsItsFunctionOrTheNextWhenUsedUp)
{
    MakeLevel(kOneTrain, 1);
    CLevelToolbar *toolbar = Build({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    t_event_notify press = {NOTIFY_CLICK, 1371, nullptr};
    CLevelToolbar::LevelToolbarCallback(&press);
    EXPECT_EQ(toolbar->GetSelectedFunction(), FUNCTION_REPAIRMAN);
    // The Builder's count is cleared, but the toolbar is not rebuilt, so button 1370 still exists
    // and receives the press.
    g_LevelItems.build = 0;  // used up, its button not yet gone
    press.id = 1370;
    CLevelToolbar::LevelToolbarCallback(&press);
    EXPECT_EQ(toolbar->GetSelectedFunction(), FUNCTION_REPAIRMAN) << "the next shown after the Builder";
    press.id = 1375;
    CLevelToolbar::LevelToolbarCallback(&press);
    EXPECT_EQ(toolbar->GetSelectedFunction(), FUNCTION_GO);
    press.id = 1376;  // the trains-to-save icon selects nothing
    CLevelToolbar::LevelToolbarCallback(&press);
    EXPECT_EQ(toolbar->GetSelectedFunction(), FUNCTION_GO);
    // A mask of 32 does not include Repairman, so the press fails and the selection stays on Go.
    EXPECT_FALSE(toolbar->PressFunction(FUNCTION_REPAIRMAN, 32)) << "outside the mask";
    EXPECT_EQ(toolbar->GetSelectedFunction(), FUNCTION_GO);
}

TEST_F(LevelToolbarTest, OnlyTheButtonsCountAsThePointerOverTheToolbar)
{
    MakeLevel(kOneTrain, 1);
    // With empty items only Go and the trains-to-save icon are shown, at x 20 on the top and
    // bottom rows.
    CLevelToolbar *toolbar = Build({});
    toolbar->ShowToolbar();
    EXPECT_EQ(m_app.Modules().GetActiveToolbar(), toolbar->GetWidget());
    g_AppCursorPos = {500, 400};
    EXPECT_FALSE(m_app.Modules().IsPointerOverToolbar()) << "the camera keeps the open screen";
    // Point 40, 30 falls inside Go's rectangle, which spans x 20 to 84 and y 5 to 69.
    g_AppCursorPos = {40, 30};
    EXPECT_TRUE(m_app.Modules().IsPointerOverToolbar()) << "over Go";
    toolbar->DeleteToolbar();
    EXPECT_EQ(m_app.Modules().GetActiveToolbar(), nullptr);
}

class LevelHudTest : public LevelTest {
protected:
    // Returns the first drawn text that matches exactly. The pointer aims into gfx.texts and stays
    // valid only until that vector changes.
    const t_drawn_text *Find(const CFixedWidthGFX2D &gfx, const std::string &text)
    {
        for (const t_drawn_text &drawn : gfx.texts)
            if (drawn.text == text)
                return &drawn;
        return nullptr;
    }
};

TEST_F(LevelHudTest, CountersAndClockWhilePlayingNothingWhileStoppedOrOver)
{
    MakeLevel(kOneTrain, 1);
    // The layout is run so that the HUD can place each count under the button position it reads
    // from the toolbar.
    g_LevelItems = {2, 0, 0, 0, 3, 4, 65, 0, 1, 1, 0};
    m_level->GetToolbar()->LayoutToolbar();
    CLevelHud *hud = m_level->GetHud();
    CFixedWidthGFX2D gfx(&m_device, 10.0f);

    // The level counts as over until it is loaded, so nothing is drawn until SetLevelOver(0).
    hud->DrawHud(&gfx);
    EXPECT_TRUE(gfx.texts.empty()) << "the level is over until it is loaded";
    m_level->SetLevelOver(0);
    m_level->SetStopped(1);
    hud->DrawHud(&gfx);
    EXPECT_TRUE(gfx.texts.empty()) << "stopped";

    m_level->SetStopped(0);
    // The clock holds 65 seconds, which is drawn as 1:05.
    m_level->SetClock(1, 65.0f, static_cast<float>(m_now));
    m_level->SetTrainsToSaveCount(1);
    hud->DrawHud(&gfx);
    struct t_expected {
        const char *text;
        float x, y;
    };
    // With 10-pixel glyphs, 1:05 is 40 wide, so centring it on 982 gives 962. The single-glyph
    // counts under the bottom-row icons sit at the icon's middle (x + 32) minus 5. The Builder and
    // Bomber counts sit 24 right of their buttons, which are at 20 and 104.
    const t_expected expected[] = {
        {"1:05", 982.0f - 20.0f, 714.0f},  // centred on 982
        {"2", 44.0f, 70.0f},               // the Builder's count under its button
        {"3", 128.0f, 70.0f},              // the Bomber's
        {"1", 20.0f + 32.0f - 5.0f, 714.0f},   // trains to save, under their icon
        {"4", 100.0f + 32.0f - 5.0f, 714.0f},  // switch changes left
    };
    ASSERT_EQ(gfx.texts.size(), 5u);
    for (const t_expected &e : expected) {
        const t_drawn_text *drawn = Find(gfx, e.text);
        ASSERT_NE(drawn, nullptr) << e.text;
        EXPECT_FLOAT_EQ(drawn->x, e.x) << e.text;
        EXPECT_FLOAT_EQ(drawn->y, e.y) << e.text;
        EXPECT_FLOAT_EQ(drawn->gw, 32.0f) << e.text;
        EXPECT_FLOAT_EQ(drawn->gh, 32.0f) << e.text;
    }

    gfx.texts.clear();
    m_level->SetClock(0, 0.0f, static_cast<float>(m_now));
    g_LevelItems.pointsSet = 0;
    hud->DrawHud(&gfx);
    // Clearing the clock removes 1:05, and clearing pointsSet removes the switch count, which
    // leaves the three other counts.
    EXPECT_EQ(gfx.texts.size(), 3u) << "no clock without time left, no switch count without a limit";
}

// Trains to save 1 (front at x 234), 2 (230 further) and 3 (260 further again).
const char kThreeTrains[] = "TRAIN { 3, 60.000000, 1, 2,1,\"80\",1,\"12\"}\n"
                            "TRAIN { 6, 29.000000, 1, 2,2,\"80\",2,\"12\"}\n"
                            "TRAIN { 9, 28.000000, 1, 2,3,\"80\",3,\"12\"}\n";

class IntroTourTest : public LevelTest {
protected:
    // A vehicle model flagged so would have its animated part drawn: a copy of the
    // vehicle spinning over the track.
    bool Flagged(CTrain *train)
    {
        // Every vehicle is checked, and for each one every model level from 0 through
        // GetLastModelIndex inclusive.
        for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->GetVehicles()); node; node = node->next)
            for (int level = 0; level <= node->item->GetLastModelIndex(); ++level)
                if (node->item->GetModel(level)->GetFlags() & kAnimatedPartFlag)
                    return true;
        return false;
    }
};

TEST_F(IntroTourTest, TrainsNearOneTakenAreLeftOut)
{
    MakeLevel(kThreeTrains, 3);
    CTrain *a = TrainWithId(1), *b = TrainWithId(2), *c = TrainWithId(3);
    ASSERT_TRUE(a && b && c);
    struct t_case {
        std::vector<CTrain *> candidates, expected;
    };
    // TourTrains keeps candidates in the order given and drops any that is within 250 of one
    // already kept. Pairwise gaps are a to b 230, b to c 260 and a to c 490. In {c, b, a}, b is
    // 260 from c and is kept, then a is 230 from b and is dropped.
    const t_case cases[] = {
        {{a, b, c}, {a, c}},  // b within 250 of a
        {{b, a, c}, {b, c}},  // a within 250 of b; c 260 from b
        {{c, b, a}, {c, b}},
        {{a}, {a}},
        {{}, {}},
    };
    for (const t_case &cs : cases)
        EXPECT_EQ(CIntroTour::TourTrains(cs.candidates), cs.expected);
}

TEST_F(IntroTourTest, TheTourRunsUntilItEndsAndLeavesTheVehicleModelsAsTheyAre)
{
    MakeLevel(kThreeTrains, 3);
    CIntroTour *tour = m_level->GetIntroTour();
    // Without the intro flag, the start is ignored.
    tour->StartIntroTour(static_cast<float>(m_now));
    EXPECT_FALSE(tour->IsRunning()) << "only with the intro flag";

    tour->SetIntroFlag(true);
    tour->StartIntroTour(static_cast<float>(m_now));
    ASSERT_TRUE(tour->IsRunning());
    for (int id = 1; id <= 3; ++id)
        EXPECT_FALSE(Flagged(TrainWithId(id))) << id;
    tour->EndIntroTour();
    EXPECT_TRUE(tour->IsEnding());

    m_now += 100.0;
    t_game_event update = Event(GAMEEVENT_UPDATE, static_cast<float>(m_now));
    // A jump of 100 seconds passes the whole ending flight, so one update finishes it: Update
    // returns false, and the tour stops and clears the intro flag.
    EXPECT_FALSE(tour->Update(&update)) << "the ending flight is long over";
    EXPECT_FALSE(tour->IsRunning());
    EXPECT_FALSE(tour->IsIntroFlagSet());
}

TEST_F(IntroTourTest, ATourStoppingAtATrainThatLeavesEnds)
{
    MakeLevel(kThreeTrains, 3);
    CIntroTour *tour = m_level->GetIntroTour();
    tour->SetIntroFlag(true);
    tour->StartIntroTour(static_cast<float>(m_now));
    ASSERT_TRUE(tour->IsRunning());
    // Train 3 is kept in every candidate order tested above, so it is one of the tour's stops, and
    // removing it ends the tour at once.
    m_level->RemoveTrain(TrainWithId(3));  // a stop in either order of the trains
    EXPECT_FALSE(tour->IsRunning());
    m_now += 0.5;
    t_game_event update = Event(GAMEEVENT_UPDATE, static_cast<float>(m_now));
    EXPECT_FALSE(tour->Update(&update));
}

}  // namespace
