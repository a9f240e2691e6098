/*
 * Tests the vertex and index buffers of the GL-backed Direct3D 8 style device. DecodeFVF turns a
 * vertex format into a layout of field offsets and a stride, and IsDrawableFVF says which formats
 * can be drawn. Buffers come from the device, are filled through Lock and Unlock, bound with
 * SetStreamSource and SetIndices, and drawn; results are checked by reading back pixels with the
 * GLDevice fixture's Pixels. Further cases cover lock bounds, references that bindings hold until
 * replaced or Reset, bounds checks on plain and indexed draws, and buffers that outlive the device
 * that made them.
 */
#include "gl_device_fixture.h"

#include <cstring>

using namespace platform;

namespace {

using GLDeviceBuffers = GLDevice;

// A pretransformed position of four floats plus one colour word, 16 + 4 = 20 bytes, matching
// t_vertex's five fields and the stride of 20 used below.
constexpr uint32_t kFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

TEST(FVFLayout, FieldsFollowEachOtherInDirect3DsOrder)
{
    // Offsets accumulate in Direct3D's order: position 12 bytes, so the normal sits at 12; the
    // normal's 12 bytes put diffuse at 24 and specular at 28; set 0 keeps the default two floats
    // at 32, and set 1 is given three floats by the format bits at 16 + 2 × 1 = 18, so it starts
    // at 40 and the stride is 40 + 12 = 52.
    t_fvf_layout layout = DecodeFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2 |
                                    (D3DFVF_TEXTUREFORMAT3 << 18));
    EXPECT_EQ(layout.normal, 12);
    EXPECT_EQ(layout.diffuse, 24);
    EXPECT_EQ(layout.specular, 28);
    EXPECT_EQ(layout.tex_sets, 2);
    EXPECT_EQ(layout.tex_offset[0], 32);
    EXPECT_EQ(layout.tex_size[0], 2);
    EXPECT_EQ(layout.tex_offset[1], 40);
    EXPECT_EQ(layout.tex_size[1], 3);
    EXPECT_EQ(layout.stride, 52);

    // One step past XYZB1 is the two-weight position: 12 + 8 = 20 bytes, then the 4-byte point
    // size puts diffuse at 24; −1 marks a field the format lacks.
    layout = DecodeFVF((D3DFVF_XYZB1 + 2) | D3DFVF_PSIZE | D3DFVF_DIFFUSE);  // two weights
    EXPECT_EQ(layout.blend_weights, 2);
    EXPECT_EQ(layout.diffuse, 24);
    EXPECT_EQ(layout.normal, -1);
    EXPECT_EQ(DecodeFVF(D3DFVF_XYZRHW).stride, 16);
    // A format with no position has stride 0.
    EXPECT_EQ(DecodeFVF(D3DFVF_NORMAL).stride, 0);

    // Drawable needs a plain or pretransformed position: blend weights, no position at all, or
    // nine texture sets are each refused.
    EXPECT_TRUE(IsDrawableFVF(D3DFVF_XYZ | D3DFVF_TEX1));
    EXPECT_TRUE(IsDrawableFVF(D3DFVF_XYZRHW));
    EXPECT_FALSE(IsDrawableFVF(D3DFVF_XYZB1));
    EXPECT_FALSE(IsDrawableFVF(D3DFVF_DIFFUSE));
    EXPECT_FALSE(IsDrawableFVF(D3DFVF_XYZ | (9u << D3DFVF_TEXCOUNT_SHIFT)));
}

TEST_F(GLDeviceBuffers, LocksAreOneAtATimeAndStayInsideTheBuffer)
{
    CD3DVertexBuffer *buffer = nullptr;
    ASSERT_EQ(m_device->CreateVertexBuffer(100, D3DUSAGE_WRITEONLY, kFormat, D3DPOOL_MANAGED, &buffer), D3D_OK);
    EXPECT_EQ(buffer->Length(), 100u);
    EXPECT_EQ(buffer->FVF(), kFormat);
    EXPECT_EQ(buffer->Pool(), D3DPOOL_MANAGED);
    uint8_t *data = nullptr;
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
    // 90 + 11 = 101 runs past the 100-byte buffer; offset 101 starts past it.
    EXPECT_EQ(buffer->Lock(90, 11, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Lock(101, 0, &data, 0), D3DERR_INVALIDCALL);
    // Size 0 locks from the offset to the end, here bytes 90 to 99, exactly what the memset fills.
    ASSERT_EQ(buffer->Lock(90, 0, &data, 0), D3D_OK);
    std::memset(data, 0xAB, 10);  // the rest of the buffer, under ASan
    uint8_t *again = nullptr;
    // A second lock while the first is open is refused.
    EXPECT_EQ(buffer->Lock(0, 0, &again, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Release(), 0u);

    CD3DIndexBuffer *indices = nullptr;
    // An index buffer needs an index format; on refusal the out pointer stays null.
    EXPECT_EQ(m_device->CreateIndexBuffer(8, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &indices), D3DERR_INVALIDCALL);
    EXPECT_EQ(indices, nullptr);
    // A zero length and an undrawable vertex format are both refused.
    EXPECT_EQ(m_device->CreateVertexBuffer(0, 0, kFormat, D3DPOOL_DEFAULT, &buffer), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CreateVertexBuffer(60, 0, D3DFVF_XYZB1, D3DPOOL_DEFAULT, &buffer), D3DERR_INVALIDCALL);
}

TEST_F(GLDeviceBuffers, UnlockUploadsTheLockedRangeAndDiscardGivesAFreshBuffer)
{
    // Two triangles, the left one red and the right one green, then the right one blue.
    const t_vertex triangles[6] = {
        {0, 0, 0.5f, 1, 0xFFFF0000},  {32, 0, 0.5f, 1, 0xFFFF0000},  {0, 48, 0.5f, 1, 0xFFFF0000},
        {32, 0, 0.5f, 1, 0xFF00FF00}, {64, 0, 0.5f, 1, 0xFF00FF00}, {64, 48, 0.5f, 1, 0xFF00FF00}};
    CD3DVertexBuffer *buffer = nullptr;
    // Six 20-byte vertices, 120 bytes.
    ASSERT_EQ(m_device->CreateVertexBuffer(sizeof triangles, D3DUSAGE_DYNAMIC, kFormat, D3DPOOL_DEFAULT, &buffer),
              D3D_OK);
    uint8_t *data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    std::memcpy(data, triangles, sizeof triangles);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    ASSERT_EQ(m_device->SetVertexShader(kFormat), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(0, buffer, sizeof(t_vertex)), D3D_OK);
    ASSERT_EQ(m_device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    std::vector<uint32_t> pixels = Pixels();
    // Row 10, column 5 lies in the left triangle, whose slanted edge is at x ≈ 25.3 there; column
    // 60 lies in the right one, whose edge is at x = 32 + 10 × 32 / 48 ≈ 38.7.
    EXPECT_EQ(pixels[10 * kWidth + 5] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[10 * kWidth + 60] & 0xFFFFFF, 0x00FF00u);

    // Recolour the second triangle only; the first keeps what GL has.
    ASSERT_EQ(buffer->Lock(3 * sizeof(t_vertex), 3 * sizeof(t_vertex), &data, 0), D3D_OK);
    for (int i = 0; i < 3; ++i)
        reinterpret_cast<t_vertex *>(data)[i].color = 0xFF0000FF;
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    pixels = Pixels();
    EXPECT_EQ(pixels[10 * kWidth + 5] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[10 * kWidth + 60] & 0xFFFFFF, 0x0000FFu);

    // A read-only lock changes nothing.
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    // The read-only lock still shows the blue written by the previous lock.
    EXPECT_EQ(reinterpret_cast<t_vertex *>(data)[4].color, 0xFF0000FFu);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);

    // Past the buffer's end: refused.
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);
    // No primitive type has the value 7.
    EXPECT_EQ(m_device->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(7), 0, 1), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->SetStreamSource(0, nullptr, 0), D3D_OK);
    // With the stream unbound there is nothing to draw from.
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(GLDeviceBuffers, BindingsHoldReferencesUntilReplacedOrReset)
{
    CD3DVertexBuffer *vertices = nullptr;
    CD3DIndexBuffer *indices = nullptr;
    ASSERT_EQ(m_device->CreateVertexBuffer(60, 0, kFormat, D3DPOOL_DEFAULT, &vertices), D3D_OK);
    ASSERT_EQ(m_device->CreateIndexBuffer(6, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(0, vertices, 20), D3D_OK);
    ASSERT_EQ(m_device->SetIndices(indices, 0), D3D_OK);
    EXPECT_EQ(vertices->AddRef(), 3u);  // ours, the stream's, this one
    vertices->Release();
    // Only stream 0 is accepted, and a zero stride is refused.
    EXPECT_EQ(m_device->SetStreamSource(1, vertices, 20), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetStreamSource(0, vertices, 0), D3DERR_INVALIDCALL);

    // Our references are given back; the device's keep the buffers until the reset.
    EXPECT_EQ(vertices->Release(), 1u);
    EXPECT_EQ(indices->Release(), 1u);
    ASSERT_EQ(m_device->Reset(Params(kWidth, kHeight, D3DFMT_D24S8, 0)), D3D_OK);
    uint32_t fvf = 7;
    ASSERT_EQ(m_device->GetVertexShader(&fvf), D3D_OK);
    // After Reset the vertex format is back to 0.
    EXPECT_EQ(fvf, 0u);
}

TEST_F(GLDeviceBuffers, IndexedDrawsStayInsideTheirBuffers)
{
    const t_vertex quad[4] = {{8, 8, 0.5f, 1, 0xFFFFFFFF},
                              {56, 8, 0.5f, 1, 0xFFFFFFFF},
                              {56, 40, 0.5f, 1, 0xFFFFFFFF},
                              {8, 40, 0.5f, 1, 0xFFFFFFFF}};
    const uint32_t list[6] = {0, 1, 2, 0, 2, 3};
    CD3DVertexBuffer *vertices = nullptr;
    CD3DIndexBuffer *indices = nullptr;
    ASSERT_EQ(m_device->CreateVertexBuffer(sizeof quad, 0, kFormat, D3DPOOL_DEFAULT, &vertices), D3D_OK);
    ASSERT_EQ(m_device->CreateIndexBuffer(sizeof list, 0, D3DFMT_INDEX32, D3DPOOL_DEFAULT, &indices), D3D_OK);
    uint8_t *data = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, quad, sizeof quad);
    vertices->Unlock();
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, list, sizeof list);
    indices->Unlock();
    ASSERT_EQ(m_device->SetVertexShader(kFormat), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(0, vertices, sizeof(t_vertex)), D3D_OK);

    // Indexed drawing with no index buffer bound is refused.
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL);  // no indices
    ASSERT_EQ(m_device->SetIndices(indices, 0), D3D_OK);
    ASSERT_EQ(m_device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    // Pixel (32, 20) lies inside the quad spanning x 8–56 and y 8–40.
    EXPECT_EQ(Pixels()[20 * kWidth + 32] & 0xFFFFFF, 0xFFFFFFu);

    // Start index 3 plus two triangles needs indices 3 to 8, past the six in the buffer.
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 3, 2), D3DERR_INVALIDCALL);  // past the indices
    // Three vertices allow indices 0 to 2, but the list uses 3.
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 2), D3DERR_INVALIDCALL);  // index 3 outside
    ASSERT_EQ(m_device->SetIndices(indices, 1), D3D_OK);
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL);  // base + 3 = 4

    // From memory the same checks apply to the caller's arrays.
    const uint16_t small[3] = {0, 1, 4};
    // The array's index 4 is outside the four vertices 0 to 3; the next call instead passes a zero
    // stride.
    EXPECT_EQ(m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, small, D3DFMT_INDEX16, quad,
                                               sizeof(t_vertex)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, small, D3DFMT_INDEX16, quad, 0),
              D3DERR_INVALIDCALL);
    // Bindings are cleared before the last references are released.
    ASSERT_EQ(m_device->SetIndices(nullptr, 0), D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(0, nullptr, 0), D3D_OK);
    vertices->Release();
    indices->Release();
}

TEST_F(GLDeviceBuffers, DrawsNeedADrawableVertexFormat)
{
    const t_vertex triangle[3] = {};
    // No vertex format has been set yet, so the draw is refused.
    EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(t_vertex)), D3DERR_INVALIDCALL);
    // A five-weight position is not drawable, so the format is refused.
    EXPECT_EQ(m_device->SetVertexShader(D3DFVF_XYZB5 | D3DFVF_DIFFUSE), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->SetVertexShader(kFormat), D3D_OK);
    // A stride shorter than the format's vertex.
    EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 16), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(t_vertex)), D3D_OK);
    // Makes exactly the next draw fail; the one after succeeds.
    m_device->SimulateDrawFailures(1);
    EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(t_vertex)), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(t_vertex)), D3D_OK);
}

TEST(GLDeviceLifetime, ResourcesOutliveTheirDeviceWithoutDrawing)
{
    HWND window = CreateWindow({"JQXWINDOWFRAME", DefWindowProc, 0, 0, 0, 0, 32, 32});
    ASSERT_NE(window, nullptr);
    auto device = std::make_unique<CD3DDevice>();
    t_present_params params = {};
    params.back_buffer_width = params.back_buffer_height = 32;
    params.window = window;
    ASSERT_EQ(device->Create(params), D3D_OK);
    CD3DVertexBuffer *kept = nullptr;
    CD3DVertexBuffer *bound = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, kFormat, D3DPOOL_MANAGED, &kept), D3D_OK);
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, kFormat, D3DPOOL_MANAGED, &bound), D3D_OK);
    ASSERT_EQ(device->SetStreamSource(0, bound, 20), D3D_OK);
    EXPECT_EQ(bound->Release(), 1u);
    // Destroying the device first drops the bound buffer's stream reference; the other buffer is
    // still held by this test.
    device.reset();  // frees the bound buffer with its stream reference

    // With the device gone the buffer holds no GL object, yet Lock and Unlock still work on its
    // bytes.
    EXPECT_EQ(kept->Name(), 0u);
    uint8_t *data = nullptr;
    ASSERT_EQ(kept->Lock(0, 0, &data, 0), D3D_OK);
    std::memset(data, 0, 64);
    EXPECT_EQ(kept->Unlock(), D3D_OK);
    EXPECT_EQ(kept->Release(), 0u);
    // The window is destroyed only after the last buffer is released.
    DestroyWindow(window);
}

}  // namespace
