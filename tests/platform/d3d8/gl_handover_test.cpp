/*
 * Checks when CGLHandover says work is due for handover, and that a device drawing with handovers
 * gives the same picture as one drawing a whole frame. The first test drives the clock by hand. A
 * due answer counts as a handover and restarts the interval, and so does HandedOver. The second
 * test draws the same blended scene twice on a real device, once with an interval too long to
 * elapse and once with a zero interval. It then compares the pixels and the handover counts.
 */
#include "gl_device_fixture.h"

#include "platform/d3d8/gl_handover.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

TEST(GLHandover, IsDueOnceTheIntervalHasPassedSinceTheLastHandoverOrPresent)
{
    // A default time_point is the clock's epoch, so every case time is an exact offset from it.
    const CGLHandover::Clock::time_point start{};
    CGLHandover handover(1ms);
    handover.HandedOver(start);
    struct t_case {
        CGLHandover::Clock::duration at;
        bool due;
        const char *why;
    };
    // Trace: 1000us is due and counts as a handover at 1 ms. So 1500us is only 500us later and not
    // due, and 2000us is due again.
    const t_case cases[] = {
        {0us, false, "just handed over"},
        {999us, false, "a microsecond short"},
        {1000us, true, "the interval has passed"},
        {1500us, false, "counted from the handover at 1 ms"},
        {2000us, true, "another interval"},
    };
    for (const t_case &c : cases)
        EXPECT_EQ(handover.IsDue(start + c.at), c.due) << c.why;
    // The two due answers; the initial HandedOver call does not add to the count.
    EXPECT_EQ(handover.Count(), 2u);

    handover.HandedOver(start + 2800us);  // the frame was shown
    // 700us after the present at 2.8 ms is not due; 3800us is exactly 1 ms after it and is due,
    // making the third handover.
    EXPECT_FALSE(handover.IsDue(start + 3500us));
    EXPECT_TRUE(handover.IsDue(start + 3800us));
    EXPECT_EQ(handover.Count(), 3u);
}

// Three half-transparent triangles over each other, each drawn on its own.
void DrawBlendedTriangles(CD3DDevice *device)
{
    // The three triangles overlap with alpha 0x80 (about half). With SRCALPHA/INVSRCALPHA
    // blending, the picture depends on drawing order, so a handover that reordered or dropped
    // draws would change the pixels.
    const t_vertex triangles[3][3] = {
        {{0, 0, 0.5f, 1, 0x80FF0000}, {64, 0, 0.5f, 1, 0x80FF0000}, {0, 48, 0.5f, 1, 0x80FF0000}},
        {{8, 0, 0.5f, 1, 0x8000FF00}, {64, 0, 0.5f, 1, 0x8000FF00}, {64, 48, 0.5f, 1, 0x8000FF00}},
        {{0, 8, 0.5f, 1, 0x800000FF}, {64, 8, 0.5f, 1, 0x800000FF}, {32, 48, 0.5f, 1, 0x800000FF}}};
    // Clears to 0x202020 and depth 1.0 so both passes start from identical buffers.
    device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00202020, 1.0f, 0);
    device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    for (const auto &triangle : triangles)
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(t_vertex)), D3D_OK);
}

TEST_F(GLDevice, DrawsHandedOverOneByOneGiveThePictureOfAFrameHandedOverWhole)
{
    // An hour cannot pass during the draws, so this pass is never handed over and gives the
    // reference picture.
    m_device->SetHandoverInterval(1h);
    DrawBlendedTriangles(m_device.get());
    const std::vector<uint32_t> whole = Pixels();
    EXPECT_EQ(m_device->GetHandoverCount(), 0u);

    // A zero interval makes every draw due, so each of the three triangles is handed over on its
    // own.
    m_device->SetHandoverInterval(0s);
    DrawBlendedTriangles(m_device.get());
    EXPECT_EQ(Pixels(), whole);
    EXPECT_EQ(m_device->GetHandoverCount(), 3u);
}

}  // namespace
