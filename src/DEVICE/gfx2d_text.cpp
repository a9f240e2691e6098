/*
 * Draws text in the bitmap font as one textured quad per character. DrawText and Printf format
 * into a stack buffer, and DrawFormatted scales virtual units to pixels by dxratio and dyratio,
 * fills FontVB through SetupFontVBProportional and draws it with FontIB's fixed pattern. BeginText
 * and EndText set and restore the font, blending and clip depth states. The measuring calls sum
 * the same m_widths entries scaled by FONT_GLYPH_STRETCH.
 */
#include "DEVICE/gfx2d.h"

#include "DEVICE/font_widths.h"
#include "DEVICE/rend_device.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Text in the bitmap font: the glyph quads, their metrics and their drawing.

namespace {

// Character code c sits at column c % 16 and row c / 16; code 65, for example, is column 1, row 4,
// so its cell's u starts at 1/16 and its v at 4/16.
constexpr int kGlyphCells = 16;           // the font texture is 16 x 16 cells
constexpr float kGlyphTopInset = 0.0025f;  // of the texture, kept clear above every glyph
constexpr uint32_t kTextColor = 0xFFFFFFFF;

// The text formatted into the buffer, checked against the limit before it is used;
// its length.
JQX_PRINTF(2, 0) int FormatText(char (&text)[CGFX2D::MAX_TEXT_LENGTH], const char *format, va_list args)
{
    // vsnprintf returns the untruncated length, which the assertion checks; a negative result
    // becomes 0, which draws nothing.
    int length = std::vsnprintf(text, sizeof text, format, args);
    ASSERT(length < CGFX2D::MAX_TEXT_LENGTH);
    return length < 0 ? 0 : length;
}

int CheckedLength(const char *text)
{
    size_t length = std::strlen(text);
    ASSERT(length < static_cast<size_t>(CGFX2D::MAX_TEXT_LENGTH));
    return static_cast<int>(length);
}

}  // namespace

int CGFX2D::BeginText()
{
    ASSERT(!text_rendering);
    m_device->PushVertexShader(m_texturedFormat);
    m_device->SetTextureStage(0, m_device->GetCachedBitmap(h_font_tex), 0);
    PushAlphaBlend();
    // The pushed state is kept so that EndText pops exactly it; EndText undoes the steps in
    // reverse order.
    m_textDepthState = PushClipDepth();
    text_rendering = 1;
    return 1;
}

int CGFX2D::EndText()
{
    ASSERT(text_rendering);
    m_device->PopRenderState(m_textDepthState);
    PopAlphaBlend();
    m_device->SetStageTexture(0, nullptr);
    m_device->PopVertexShader();
    text_rendering = 0;
    return 1;
}

void CGFX2D::DrawText(float x, float y, float gw, float gh, const char *format, ...)
{
    if (!format)
        return;
    char text[MAX_TEXT_LENGTH];
    va_list args;
    va_start(args, format);
    int length = FormatText(text, format, args);
    va_end(args);
    DrawFormatted(x, y, gw, gh, text, length);
}

void CGFX2D::Printf(float y, float gw, float gh, const char *format, ...)
{
    if (!format)
        return;
    char text[MAX_TEXT_LENGTH];
    va_list args;
    va_start(args, format);
    int length = FormatText(text, format, args);
    va_end(args);
    // A text 200 units wide on the 1024-unit virtual screen starts at x = 412.
    DrawFormatted((m_virtualWidth - GetTextWidth(gw, text)) / 2, y, gw, gh, text, length);
}

void CGFX2D::DrawFormatted(float x, float y, float gw, float gh, const char *text, int length)
{
    if (length == 0)
        return;
    // Inside a BeginText bracket the states are reused; a lone call sets and restores them itself.
    int bracket = !text_rendering;
    if (bracket)
        BeginText();
    // Each character takes four vertices and six indices, so 3 characters draw 12 vertices and 18
    // indices.
    SetupFontVBProportional(text, length, x * dxratio, y * dyratio, gw * dxratio, gh * dyratio, kTextColor);
    m_device->DrawIndexedPrimitive(PRIMITIVE_TRIANGLELIST, m_texturedFormat, FontVB, 4 * length, FontIB,
                                   6 * length);
    if (bracket)
        EndText();
}

float CGFX2D::GetTextWidth(float gw, const char *text)
{
    if (!text)
        return 0.0f;
    CheckedLength(text);
    float width = 0.0f;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c; ++c)
        width += (gw + 1) * (m_widths[*c] * FONT_GLYPH_STRETCH);
    return width;
}

int CGFX2D::FitTextLength(float available, float gw, const char *text)
{
    ASSERT(text);
    int length = CheckedLength(text);
    float width = 0.0f;
    for (int i = 0; i < length; ++i) {
        width += (gw + 1) * (m_widths[static_cast<unsigned char>(text[i])] * FONT_GLYPH_STRETCH);
        // Returns at the first character that passes the width: widths 10, 10, 10 against 25
        // return 2.
        if (width > available)
            return i;
    }
    return 0;
}

int CGFX2D::CountFittingCharacters(float available, float gw, const char *text)
{
    const int cut = FitTextLength(available, gw, text);
    // A 0 is ambiguous, so the full width decides: a text that fits gives its length; otherwise
    // even the first character is too wide and 0 stands.
    if (cut == 0 && GetTextWidth(gw, text) <= available)
        return static_cast<int>(strlen(text));
    return cut;
}

void CGFX2D::GlyphQuad(t_textured_vertex *quad, float x0, float x1, float y, float h, const float uv[4],
                       uint32_t color) const
{
    float z = ClipZ();
    quad[0] = {x0, y, z, 1.0f, color, uv[0], uv[1]};
    quad[1] = {x1, y, z, 1.0f, color, uv[2], uv[1]};
    quad[2] = {x1, y + h, z, 1.0f, color, uv[2], uv[3]};
    quad[3] = {x0, y + h, z, 1.0f, color, uv[0], uv[3]};
}

int CGFX2D::SetupFontVBProportional(const char *text, int count, float x, float y, float w, float h,
                                    uint32_t color)
{
    ASSERT(count >= 0 && count <= MAX_FONTVB_VERTS / 4);
    for (int i = 0; i < count; ++i) {
        int c = static_cast<unsigned char>(text[i]);
        // shown is the glyph's width as a fraction of a cell, and the quad and its u span both use
        // it: with shown 0.5 and a 20-pixel w, the glyph is 10 pixels wide and samples the left
        // half of its cell.
        float shown = m_widths[c] * FONT_GLYPH_STRETCH;
        int column = c % kGlyphCells, row = c / kGlyphCells;
        float x1 = x + shown * w;
        const float uv[4] = {static_cast<float>(column) / kGlyphCells,
                             static_cast<float>(row) / kGlyphCells + kGlyphTopInset,
                             (column + shown) / kGlyphCells, static_cast<float>(row + 1) / kGlyphCells};
        GlyphQuad(FontVB + 4 * i, x, x1, y, h, uv, color);
        x = x1;
    }
    return 1;
}

int CGFX2D::SetupFontVB(const char *text, int count, float x, float y, float w, float h, uint32_t color)
{
    ASSERT(count >= 0 && count <= MAX_FONTVB_VERTS / 4);
    for (int i = 0; i < count; ++i) {
        int c = static_cast<unsigned char>(text[i]);
        int column = c % kGlyphCells, row = c / kGlyphCells;
        // The full cell is sampled, with the inset at both the top and the bottom.
        const float uv[4] = {static_cast<float>(column) / kGlyphCells,
                             static_cast<float>(row) / kGlyphCells + kGlyphTopInset,
                             static_cast<float>(column + 1) / kGlyphCells,
                             static_cast<float>(row + 1) / kGlyphCells - kGlyphTopInset};
        GlyphQuad(FontVB + 4 * i, x, x + w, y, h, uv, color);
        x += w;
    }
    return 1;
}

int CGFX2D::SetupFontIB()
{
    for (int quad = 0; quad < MAX_FONTIB_INDICES / 6; ++quad) {
        // The two triangles share the edge from corner 1 to corner 3; quad 2 gets 8, 9, 11, 9, 10,
        // 11.
        const int corners[6] = {0, 1, 3, 1, 2, 3};
        for (int i = 0; i < 6; ++i)
            FontIB[6 * quad + i] = static_cast<uint16_t>(4 * quad + corners[i]);
    }
    return 1;
}

int CGFX2D::PreInitFontVB()
{
    for (int i = 0; i < MAX_FONTVB_VERTS; ++i)
        FontVB[i] = {0.0f, 0.0f, 0.0f, 1.0f, 0, 0.0f, 0.0f};
    return 1;
}
