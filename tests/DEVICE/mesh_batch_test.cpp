/*
 * Checks CMeshBatch against drawing each copy of the fixture's quad mesh with RenderMesh under its
 * own world matrix. Frame clears colour and depth and runs a drawing callback between BeginScene
 * and EndScene. It returns the picture and the number of GL draws the callback alone caused. Each
 * test usually draws the copies one by one for the expected picture, then batches them: Begin
 * under the identity world, Add per matrix, then Draw. Differing compares the two pictures pixel
 * by pixel. The cases cover draws per material, chunking past 16-bit indices, a batch refilled
 * across frames, a mesh reloaded after release, and culling against the view volume of the world
 * in force at Draw.
 */
#include "mesh_fixture.h"

#include "DEVICE/mesh_batch.h"

#include <functional>

using namespace fixtures;
using namespace platform;

namespace {

// A quad over the whole screen, its left half material 0 with a red texture, its right
// half material 1 untextured and blue; copies of it shrunk into the screen's corners.
class MeshBatchTest : public QuadMeshTest {
protected:
    // The quad at half size with its centre at (x, y), turned a quarter about z when
    // asked; an engine matrix.
    static std::array<float, 16> Corner(float x, float y, bool turned)
    {
        // The matrices are row-major with the translation in the fourth column. Unturned, the
        // quad's corner (1, 1) maps to (0.5 + x, 0.5 + y), so Corner(-0.5, 0.5) fills the top-left
        // quarter of the screen. Turned, a point (px, py) goes to (-0.5 py + x, 0.5 px + y).
        if (turned)
            return {0, -0.5f, 0, x, 0.5f, 0, 0, y, 0, 0, 0.5f, 0, 0, 0, 0, 1};
        return {0.5f, 0, 0, x, 0, 0.5f, 0, y, 0, 0, 0.5f, 0, 0, 0, 0, 1};
    }

    // The picture and the GL draws of a frame.
    std::vector<uint32_t> Frame(const std::function<void()> &draw, uint64_t *glDraws)
    {
        // Depth is cleared too, so each frame's picture does not depend on the frame drawn before
        // it.
        EXPECT_EQ(m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0), 1);
        EXPECT_EQ(m_device->BeginScene(), 1);
        // The count covers only draw(), so Clear, BeginScene and EndScene add nothing to it.
        const uint64_t before = D3D()->GetDrawCount();
        draw();
        *glDraws = D3D()->GetDrawCount() - before;
        EXPECT_EQ(m_device->EndScene(), 1);
        return Pixels();
    }

    void SetWorld(const float *matrix) { ASSERT_EQ(m_device->SetTransform(TRANSFORM_WORLD, matrix), 1); }

    // The batch begun under the identity world, the copies added.
    void BeginWith(CMeshBatch &batch, const std::vector<std::array<float, 16>> &copies)
    {
        // Under the identity world the copy matrices alone place the copies, as SetWorld did for
        // the one-by-one frames.
        SetWorld(kIdentity.data());
        batch.Begin(m_server, m_quad);
        // Add takes the matrix as rows of four floats, so the flat array is viewed as four rows.
        for (const std::array<float, 16> &copy : copies)
            batch.Add(reinterpret_cast<const float(*)[4]>(copy.data()));
    }

    // How many pixels of the two pictures differ by more than rounding.
    static size_t Differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
    {
        size_t differing = 0;
        // ColorNear's tolerance absorbs rounding differences between the two ways of drawing.
        for (size_t i = 0; i < a.size(); ++i)
            differing += ColorNear(a[i], b[i]) ? 0 : 1;
        return differing;
    }

    const std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The copies are top left, bottom right turned, and top right, which leaves the bottom-left
    // quarter empty.
    const std::vector<std::array<float, 16>> m_copies = {Corner(-0.5f, 0.5f, false), Corner(0.5f, -0.5f, true),
                                                         Corner(0.5f, 0.5f, false)};
};

TEST_F(MeshBatchTest, TheBatchDrawsWhatEachCopyDrewUnderItsOwnMatrixInOneDrawPerMaterial)
{
    uint64_t oneByOne = 0, batched = 0;
    const std::vector<uint32_t> expected = Frame(
        [this] {
            for (const std::array<float, 16> &copy : m_copies) {
                SetWorld(copy.data());
                EXPECT_EQ(m_device->RenderMesh(m_quad, 1), 1);
            }
        },
        &oneByOne);
    // Three copies with two materials each give 3 x 2 GL draws.
    EXPECT_EQ(oneByOne, 6u);
    EXPECT_TRUE(ColorNear(expected[16 * kSize + 8], 0xFF0000)) << "the first copy's red half, top left";
    EXPECT_TRUE(ColorNear(expected[48 * kSize + 8], 0)) << "no copy bottom left";

    CMeshBatch batch;
    const std::vector<uint32_t> drawn = Frame(
        [&] {
            BeginWith(batch, m_copies);
            EXPECT_EQ(batch.GetCount(), 3);
            EXPECT_EQ(batch.Draw(m_device.get()), 1);
            EXPECT_EQ(m_device->GetRenderStats()->primitives, 12) << "four faces a copy";
            // Two draws, each of 3 copies of 8 vertices, make 2 x 3 x 8 = 48.
            EXPECT_EQ(m_device->GetRenderStats()->vertices, 48) << "each material's draw counts every copy";
        },
        &batched);
    EXPECT_EQ(batched, 2u) << "one draw per material";
    EXPECT_EQ(Differing(drawn, expected), 0u);
}

TEST_F(MeshBatchTest, WithoutMaterialsEveryFaceTakesTheBoundTexture)
{
    CTestTexture *cyan = Texel(0xFF00FFFF);
    // The cyan texel on stage 0 is what DrawWhole should use for every face, whatever the faces'
    // materials say.
    ASSERT_EQ(m_device->SetStageTexture(0, cyan), 1);
    CMeshBatch batch;
    uint64_t glDraws = 0;
    const std::vector<uint32_t> drawn = Frame(
        [&] {
            BeginWith(batch, {m_copies[0]});
            EXPECT_EQ(batch.DrawWhole(m_device.get()), 1);
        },
        &glDraws);
    EXPECT_EQ(glDraws, 1u);
    EXPECT_TRUE(ColorNear(drawn[16 * kSize + 8], 0x00FFFF));
    // Cyan modulated by blue: 0x00FFFF times 0x0000FF leaves 0x0000FF.
    EXPECT_TRUE(ColorNear(drawn[16 * kSize + 24], 0x0000FF)) << "cyan times the blue vertices";
    m_device->SetStageTexture(0, nullptr);
    // Unbound first, then our reference is released through the device.
    m_device->ReleaseBuffer(cyan);
}

TEST_F(MeshBatchTest, CopiesPastSixteenBitIndicesGoInChunksAndBeginEmpties)
{
    CMeshBatch batch;
    // 8 vertices a copy: 8,192 copies fill the 65,536 vertices 16-bit indices reach.
    constexpr int kCopies = 8193;
    uint64_t glDraws = 0;
    Frame(
        [&] {
            SetWorld(kIdentity.data());
            batch.Begin(m_server, m_quad);
            batch.Add(reinterpret_cast<const float(*)[4]>(m_copies[2].data()));
            // The second Begin drops the copy added before it.
            batch.Begin(m_server, m_quad);
            EXPECT_EQ(batch.GetCount(), 0);
            for (int i = 0; i < kCopies; ++i)
                batch.Add(reinterpret_cast<const float(*)[4]>(m_copies[i % 3].data()));
            EXPECT_EQ(batch.Draw(m_device.get()), 1);
            // 4 faces for each of the 8193 copies: 32,772.
            EXPECT_EQ(m_device->GetRenderStats()->primitives, 4 * kCopies);
        },
        &glDraws);
    // 2 chunks x 2 materials.
    EXPECT_EQ(glDraws, 4u) << "two chunks of two materials";
}

// Copies in view and out of it under the identity view and projection: the view volume
// is -1 <= x, y <= 1 and 0 <= z <= 1, the quad at z 0.5.
struct t_placed_copy {
    const char *where;
    std::array<float, 16> matrix;
    // Whether the one-by-one frame draws the copy, and so whether the batch should.
    bool drawn;
};

std::array<float, 16> Moved(float x, float y, float z)
{
    // Half size, with x, y and z added. The quad at z 0.5 lands at 0.25 + z, so z -0.6 gives
    // -0.35, in front of the near plane, and z 0.9 gives 1.15, beyond the far plane. An x of 1.6
    // spans 1.1 to 2.1, wholly right of the screen, while 1.2 spans 0.7 to 1.7, across the edge.
    return {0.5f, 0, 0, x, 0, 0.5f, 0, y, 0, 0, 0.5f, z, 0, 0, 0, 1};
}

// What a batch draws again, by what changed in its copies since its last draw.
struct t_next_frame {
    const char *change;
    std::vector<std::array<float, 16>> copies;
};

TEST_F(MeshBatchTest, ABatchDrawnAgainDrawsItsCopiesWhereTheyNowAre)
{
    const std::array<float, 16> bottomLeft = Corner(-0.5f, -0.5f, false);
    // Each change is made relative to m_copies, the copies the batch drew the frame before.
    const std::vector<t_next_frame> frames = {
        {"nothing", m_copies},
        {"the first moved", {bottomLeft, m_copies[1], m_copies[2]}},
        {"the last moved", {m_copies[0], m_copies[1], bottomLeft}},
        {"the middle one turned back in its place", {m_copies[0], Corner(0.5f, -0.5f, false), m_copies[2]}},
        {"one removed", {m_copies[0], m_copies[2]}},
        {"one added", {m_copies[0], m_copies[1], m_copies[2], bottomLeft}},
        {"one moved out of view", {m_copies[0], m_copies[1], Moved(1.6f, 0, 0)}},
    };
    uint64_t glDraws = 0;
    for (const t_next_frame &next : frames) {
        SCOPED_TRACE(next.change);
        const std::vector<uint32_t> expected = Frame(
            [&] {
                for (const std::array<float, 16> &copy : next.copies) {
                    SetWorld(copy.data());
                    EXPECT_EQ(m_device->RenderMesh(m_quad, 1), 1);
                }
            },
            &glDraws);
        // The batch draws the first frame's copies, then the next frame's.
        CMeshBatch batch;
        std::vector<uint32_t> drawn;
        // A fresh batch per case draws m_copies, then next.copies, and only the second picture is
        // kept.
        for (const std::vector<std::array<float, 16>> *copies : {&m_copies, &next.copies})
            drawn = Frame(
                [&] {
                    BeginWith(batch, *copies);
                    EXPECT_EQ(batch.Draw(m_device.get()), 1);
                },
                &glDraws);
        EXPECT_EQ(Differing(drawn, expected), 0u);
    }
}

TEST_F(MeshBatchTest, AMeshLoadedAfterTheBatchsMeshWasFreedIsDrawnAsItself)
{
    CMeshBatch batch;
    uint64_t glDraws = 0;
    Frame(
        [&] {
            BeginWith(batch, m_copies);
            EXPECT_EQ(batch.Draw(m_device.get()), 1);
        },
        &glDraws);
    // Another mesh, perhaps at the freed one's address: a green quad over the screen.
    ASSERT_EQ(m_device->ReleaseMesh(m_quad), 0);
    WriteTexture("MODELS/green.tga", 0xFF00FF00);
    // A quad over the whole screen at z 0.5, with two faces sharing a single material.
    std::vector<t_xyz> positions = {{-1, -1, 0.5f}, {1, -1, 0.5f}, {-1, 1, 0.5f}, {1, 1, 0.5f}};
    Write("MODELS/green.x",
          XFile(XMesh("Green", positions, {{0, 2, 3}, {0, 3, 1}},
                      XTextureCoords({{0, 1}, {1, 1}, {0, 0}, {1, 0}}) +
                          XMaterialList({0, 0}, {XMaterial({1, 1, 1, 1}, "green.tga")}))));
    m_quad = m_device->LoadMesh("MODELS\\green.x");
    ASSERT_NE(m_quad, nullptr);
    const std::vector<uint32_t> drawn = Frame(
        [&] {
            BeginWith(batch, m_copies);
            EXPECT_EQ(batch.Draw(m_device.get()), 1);
        },
        &glDraws);
    // The mesh has one material, so its batch makes one draw, not the two the freed mesh made.
    EXPECT_EQ(glDraws, 1u) << "one material";
    // Along row 16 the top-left and top-right copies together cover the whole width.
    for (int x : {8, 24, 40, 56})
        EXPECT_TRUE(ColorNear(drawn[16 * kSize + x], 0x00FF00)) << "the top copies green across, at x " << x;
}

TEST_F(MeshBatchTest, CopiesWhollyOutsideTheViewVolumeReachNoDrawAndTheRestDrawAsBefore)
{
    // In the "across the near plane" matrix, z is 0.35 px + 0.1, since the quad's own z meets a
    // zero. px from -1 to 1 gives -0.25 to 0.45, so only the left end is in front of the near
    // plane.
    const std::vector<t_placed_copy> copies = {
        {"left of the screen", Moved(-1.6f, 0, 0), false},
        {"right of it", Moved(1.6f, 0, 0), false},
        {"above it", Moved(0, 1.6f, 0), false},
        {"below it", Moved(0, -1.6f, 0), false},
        {"in front of the near plane", Moved(0, 0, -0.6f), false},
        {"beyond the far plane", Moved(0, 0, 0.9f), false},
        {"across the right edge", Moved(1.2f, 0.5f, 0), true},
        // Turned out of the screen's plane: its left end in front of the near plane.
        {"across the near plane", {0.35f, 0, 0, -0.5f, 0, 0.5f, 0, -0.5f, 0.35f, 0, 0, 0.1f, 0, 0, 0, 1}, true},
        {"inside", Moved(-0.5f, 0.5f, 0), true},
    };
    uint64_t glDraws = 0;
    int drawnCopies = 0;
    const std::vector<uint32_t> expected = Frame(
        [&] {
            for (const t_placed_copy &copy : copies) {
                if (!copy.drawn)
                    continue;
                SetWorld(copy.matrix.data());
                EXPECT_EQ(m_device->RenderMesh(m_quad, 1), 1);
                ++drawnCopies;
            }
        },
        &glDraws);
    EXPECT_TRUE(ColorNear(expected[16 * kSize + 8], 0xFF0000)) << "the inside copy's red half, top left";
    EXPECT_TRUE(ColorNear(expected[16 * kSize + 63], 0xFF0000)) << "the red half of the copy across the edge";

    CMeshBatch batch;
    const std::vector<uint32_t> drawn = Frame(
        [&] {
            std::vector<std::array<float, 16>> matrices;
            for (const t_placed_copy &copy : copies)
                matrices.push_back(copy.matrix);
            BeginWith(batch, matrices);
            // Culled copies still count as added.
            EXPECT_EQ(batch.GetCount(), static_cast<int>(copies.size())) << "every copy counts as added";
            EXPECT_EQ(batch.Draw(m_device.get()), 1);
            EXPECT_EQ(m_device->GetRenderStats()->primitives, 4 * drawnCopies) << "only the copies in view";
        },
        &glDraws);
    // The copies left in view still take one draw per material.
    EXPECT_EQ(glDraws, 2u);
    EXPECT_EQ(Differing(drawn, expected), 0u);
}

TEST_F(MeshBatchTest, TheViewVolumeIsTheOneOfTheWorldInForceAtTheDraw)
{
    // Right of the screen under the identity world, in its middle once the world moves
    // it back.
    const std::array<float, 16> right = Moved(2.5f, 0, 0), back = {1, 0, 0, -2.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    CMeshBatch batch;
    uint64_t glDraws = 0;
    const std::vector<uint32_t> drawn = Frame(
        [&] {
            // Under the identity world, Moved(2.5) spans x 2.0 to 3.0, right of the screen.
            BeginWith(batch, {right});
            // The world set after the adds moves the copy by -2.5, to x -0.5 to 0.5, into view
            // before Draw.
            SetWorld(back.data());
            EXPECT_EQ(batch.Draw(m_device.get()), 1);
        },
        &glDraws);
    EXPECT_EQ(glDraws, 2u);
    EXPECT_TRUE(ColorNear(drawn[32 * kSize + 24], 0xFF0000)) << "the copy's red half, left of the middle";
    Frame(
        [&] {
            SetWorld(kIdentity.data());
            // The same batch drawn again with no new Begin: under the identity world its copy is
            // out of view, so nothing is drawn.
            EXPECT_EQ(batch.Draw(m_device.get()), 1);
        },
        &glDraws);
    EXPECT_EQ(glDraws, 0u) << "out of view again under the identity world";
}

}  // namespace
