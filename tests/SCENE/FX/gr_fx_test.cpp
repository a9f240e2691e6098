/*
 * Tests the effect manager through the recording device's lines and counters. It checks that
 * creators load their textures and append effects to the manager's list in creation order, and
 * that Remove and destruction give back every particle system and bitmap. It also checks
 * RenderAll's drawing: far-to-near order, culling by planes with a margin, each kind's blending,
 * restoration of all pushed state, binding only on a change of texture, no calls when nothing is
 * visible, and a cap of 2048 drawn effects.
 */
#include "fx_fixture.h"

#include <algorithm>

namespace {

// Planes that let everything through.
constexpr float kNoPlanes[1][4] = {{0, 0, 0, 0}};

TEST_F(FxTest, CreatorsTakeTheirTexturesAndListEffectsInOrder)
{
    // The texture each creator loads, in the order of Creators().
    const char *expected[] = {"particle", "smoke", "smoke", "particle", "particle",
                              "smoke",    "particle", "particle", "particle", "particle"};
    std::vector<CParticleEffect *> made;
    for (const t_creator &creator : Creators())
        made.push_back(creator.make(*m_fx));
    const std::vector<std::string> loads = m_device->Lines("GetBitmap");
    ASSERT_EQ(loads.size(), 10u);
    for (size_t i = 0; i < loads.size(); ++i)
        EXPECT_EQ(loads[i], std::string("GetBitmap DATA\\TEXTURES\\") + expected[i] + ".tga 0") << Creators()[i].name;

    const TGList<CParticleEffect *> &effects = m_fx->GetEffects();
    ASSERT_EQ(effects.num(), 10);
    // The list starts at the first effect made, and each effect holds the node that lists it.
    t_list_node<CParticleEffect *> *node = made.front()->node;
    for (CParticleEffect *effect : made) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->item, effect);
        EXPECT_EQ(effect->node, node);
        node = node->next;
    }
    // UpdateAll returns the number of effects it updated.
    EXPECT_EQ(m_fx->UpdateAll(kStart, 0.02f), 10);
}

TEST_F(FxTest, RemoveAndTheDestructorGiveEverySystemAndTextureBack)
{
    std::vector<CParticleEffect *> made;
    for (const t_creator &creator : Creators())
        made.push_back(creator.make(*m_fx));
    for (int frame = 0; frame < 10; ++frame)
        m_fx->UpdateAll(kStart + 0.1f * frame, 0.1f);
    EXPECT_EQ(m_device->systemsCreated, 10);

    // Removing one effect deletes exactly its system and releases exactly its bitmap.
    m_fx->Remove(made[3]);
    EXPECT_EQ(m_device->systemsDeleted, 1);
    EXPECT_EQ(m_device->bitmapsReleased, 1);
    EXPECT_EQ(m_fx->GetEffects().num(), 9);
    EXPECT_EQ(m_fx->UpdateAll(kStart + 1, 0.1f), 9);

    // Destroying the manager deletes the other nine systems and releases every bitmap ever taken.
    m_fx.reset();
    EXPECT_EQ(m_device->systemsDeleted, 10);
    EXPECT_EQ(m_device->bitmapsReleased, m_device->bitmapsTaken);
}

// Three gate effects along +z from the eye at the origin, with 10, 20 and 30 sparks.
class FxRenderTest : public FxTest {
protected:
    CParticleEffect *Gate(float z, int updates)
    {
        CParticleEffect *effect = m_fx->NewGate(nullptr);
        effect->SetPosition(0, 100, z);
        // Updates 0.01 s apart each add a burst of 10 sparks, so 1, 2 and 3 updates give 10, 20
        // and 30.
        for (int i = 0; i < updates; ++i)
            effect->Update(kStart + 0.01f * i, 0.0f);
        return effect;
    }

    std::vector<std::string> Draws() const { return m_device->Lines("Draw"); }

    const float m_eye[3] = {0, 0, 0};
};

TEST_F(FxRenderTest, DrawsFarToNear)
{
    // Created at 1000, 3000 and 2000, the effects are drawn from 3000 (20 sparks) to 2000 (30) to
    // 1000 (10).
    Gate(1000, 1);
    Gate(3000, 2);
    Gate(2000, 3);
    EXPECT_EQ(m_fx->RenderAll(m_device.get(), m_eye, kNoPlanes, 1), 1);
    const std::vector<std::string> expected = {"Draw 20 blend 1 1 1", "Draw 30 blend 1 1 1", "Draw 10 blend 1 1 1"};
    EXPECT_EQ(Draws(), expected);
}

TEST_F(FxRenderTest, SkipsAnEffectBehindAPlaneByMoreThanTheMargin)
{
    struct t_case {
        float behind;
        bool drawn;
    };
    // The margin lies between 0.04 and 0.06: behind by 0.06 is culled, behind by 0.04 is still
    // drawn.
    for (const t_case &c : {t_case{0.06f, false}, t_case{0.04f, true}}) {
        m_device->calls.clear();
        CParticleEffect *effect = Gate(500, 1);
        // A plane facing +x whose value at the box's farthest corner is -behind, after
        // two planes that see the box.
        const float planes[3][4] = {{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, -effect->GetBoxMax()[0] - c.behind}};
        m_fx->RenderAll(m_device.get(), m_eye, planes, 3);
        EXPECT_EQ(Draws().size(), c.drawn ? 1u : 0u) << c.behind;
        // The same with the plane facing -x, testing the minimum corner.
        m_device->calls.clear();
        // Here -x + min - behind gives -behind at the box's smallest x.
        const float mirrored[1][4] = {{-1, 0, 0, effect->GetBoxMin()[0] - c.behind}};
        m_fx->RenderAll(m_device.get(), m_eye, mirrored, 1);
        EXPECT_EQ(Draws().size(), c.drawn ? 1u : 0u) << c.behind;
        m_fx->Remove(effect);
    }
}

TEST_F(FxRenderTest, EachKindBlendsAsItShouldAndEveryPushIsPopped)
{
    struct t_case {
        const char *kind;
        const char *blend;  // enable, source, destination while drawing
    };
    // sphere2 has no row; fireworks and gate share one blending, smoke, smoke2 and explosion a
    // second, and the other kinds a third.
    const t_case cases[] = {
        {"fireworks", "1 1 1"}, {"gate", "1 1 1"},      {"smoke", "1 4 5"},  {"smoke2", "1 4 5"},
        {"explosion", "1 4 5"}, {"teleport", "1 4 1"},  {"puff", "1 4 1"},   {"cone", "1 4 1"},
        {"sphere", "1 4 1"},
    };
    const int states[] = {RENDERSTATE_LIGHTING, RENDERSTATE_ALPHABLENDENABLE, RENDERSTATE_SRCBLEND,
                          RENDERSTATE_DESTBLEND, RENDERSTATE_ZWRITEENABLE};
    // Non-default values set beforehand make any failure to restore them show up after RenderAll.
    m_device->SetRenderState(RENDERSTATE_LIGHTING, 1);
    m_device->SetRenderState(RENDERSTATE_SRCBLEND, BLENDMODE_DESTCOLOR);
    m_device->SetTextureStageState(0, TEXSTAGESTATE_ADDRESS, TEXADDRESS_MIRROR);
    for (const t_case &c : cases) {
        CParticleEffect *effect = Create(*m_fx, c.kind);
        effect->SetPosition(0, 100, 1000);
        effect->Update(kStart, 0.0f);
        std::vector<intptr_t> before;
        for (int state : states)
            before.push_back(m_device->GetRenderState(state));
        m_device->calls.clear();

        m_fx->RenderAll(m_device.get(), m_eye, kNoPlanes, 1);
        const std::vector<std::string> draws = Draws();
        ASSERT_EQ(draws.size(), 1u) << c.kind;
        EXPECT_EQ(draws[0], "Draw " + std::to_string(effect->GetParticleCount()) + " blend " + c.blend) << c.kind;
        for (size_t i = 0; i < std::size(states); ++i) {
            const std::string state = std::to_string(states[i]);
            // Each state is pushed as often as it is popped and ends where it started.
            EXPECT_EQ(m_device->Lines("Push " + state + "").size(), m_device->Lines("Pop " + state).size()) << c.kind;
            EXPECT_EQ(m_device->GetRenderState(states[i]), before[i]) << c.kind << " state " << state;
        }
        // Stage 0 is pushed, popped, saved and restored once per render, the mirror address
        // survives, and the last bind clears stage 0.
        EXPECT_EQ(m_device->Lines("PushStage 0 3").size(), 1u);
        EXPECT_EQ(m_device->Lines("PopStage 0 3").size(), 1u);
        EXPECT_EQ(m_device->GetTextureStageState(0, TEXSTAGESTATE_ADDRESS), TEXADDRESS_MIRROR);
        EXPECT_EQ(m_device->Lines("Save 0").size(), 1u);
        EXPECT_EQ(m_device->Lines("Restore 0").size(), 1u);
        EXPECT_EQ(m_device->Lines("Bind").back(), "Bind 0 none");
        m_fx->Remove(effect);
    }
}

TEST_F(FxRenderTest, SetsTheEffectStatesBeforeDrawing)
{
    Gate(1000, 1);
    m_fx->RenderAll(m_device.get(), m_eye, kNoPlanes, 1);
    const std::vector<std::string> &calls = m_device->calls;
    const auto draw = std::find_if(calls.begin(), calls.end(), [](const std::string &s) { return s.rfind("Draw", 0) == 0; });
    const std::vector<std::string> setUp(calls.begin(), draw);
    // Each line must occur somewhere before the first Draw line, in any order.
    for (const char *line : {"Set 22 0", "SetStage 0 3 2", "Set 10 1", "Set 4 1", "Set 5 1", "Set 3 0", "Operation 0 4",
                             "Bind 0 DATA\\TEXTURES\\particle.tga"})
        EXPECT_NE(std::find(setUp.begin(), setUp.end(), line), setUp.end()) << line;
}

TEST_F(FxRenderTest, BindsATextureOnlyWhenItChanges)
{
    Gate(3000, 1);
    Gate(2000, 1);
    CParticleEffect *smoke = m_fx->NewSmoke(nullptr);
    smoke->SetPosition(0, 100, 1000);
    smoke->Update(kStart, 0.0f);
    m_fx->RenderAll(m_device.get(), m_eye, kNoPlanes, 1);
    // The two gates share particle.tga and bind it once, the nearer smoke binds its own texture,
    // and stage 0 is cleared at the end.
    const std::vector<std::string> expected = {"Bind 0 DATA\\TEXTURES\\particle.tga", "Bind 0 DATA\\TEXTURES\\smoke.tga",
                                               "Bind 0 none"};
    EXPECT_EQ(m_device->Lines("Bind"), expected);
}

TEST_F(FxRenderTest, NothingVisibleChangesNoState)
{
    Gate(1000, 1);
    m_device->calls.clear();
    // This plane gives -1000 - 5000 = -6000 at the gate, far behind it, so RenderAll still returns
    // 1 without recording any call, as it does for an empty manager.
    const float away[1][4] = {{0, 0, -1, -5000}};
    EXPECT_EQ(m_fx->RenderAll(m_device.get(), m_eye, away, 1), 1);
    EXPECT_TRUE(m_device->calls.empty());
    CGrFx empty(m_device.get());
    EXPECT_EQ(empty.RenderAll(m_device.get(), m_eye, kNoPlanes, 1), 1);
    EXPECT_TRUE(m_device->calls.empty());
}

TEST_F(FxRenderTest, DrawsTheFirst2048VisibleEffectsInListOrder)
{
    // Later effects stand nearer, so any of the last 52 drawn would come last.
    for (int i = 0; i < 2100; ++i)
        Gate(100000.0f - 10.0f * i, 1 + (i >= 2048));
    m_fx->RenderAll(m_device.get(), m_eye, kNoPlanes, 1);
    const std::vector<std::string> draws = Draws();
    EXPECT_EQ(draws.size(), 2048u);
    // All 2048 draws show 10 sparks, so none of the 52 later effects with 20 sparks was drawn.
    EXPECT_EQ(std::count(draws.begin(), draws.end(), "Draw 10 blend 1 1 1"), 2048);
}

}  // namespace
