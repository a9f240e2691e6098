#pragma once

#include "COMMON/root_object.h"

#include <cstdint>

class CRendDevice;
struct t_bitmap;
namespace platform {
class CD3DBaseTexture;
}

// PushBlendMode's modes; another mode keeps the blend states as they are.
enum : int {
    BLEND2D_ADD,         // source + destination
    BLEND2D_SQUARE,      // source x source + destination x destination
    BLEND2D_MODULATE,    // source x destination
    BLEND2D_MODULATE2X,  // 2 x source x destination
    BLEND2D_ALPHA,       // source alpha over the destination
};

// Flat drawing on the screen for the user interface: filled, gradient and textured
// rectangles and text in one bitmap font ("DATA\TEXTURES\font.tga", glyph widths in
// DEVICE/font_widths.h). Coordinates are in a virtual screen (1024 x 768 unless set
// otherwise) scaled to the back buffer, so the interface looks the same in every display
// mode. 2D drawing never changes the depth buffer, except through the clip rectangle.
// Colours are 0xAARRGGBB. The render device owns one (GetGFX2D). Main thread only.
class CGFX2D : public CRootObject {
public:
    static constexpr int MAX_TEXT_LENGTH = 512;  // a formatted text stays below this
    static constexpr int BLEND_STACK_DEPTH = 16;

    // The device must not be null. Loads the font texture (a missing file is logged by
    // the texture server and leaves the text without its picture).
    explicit CGFX2D(CRendDevice *device);
    ~CGFX2D() override;  // gives the font texture back

    // Takes effect at the next UpdateScale.
    virtual void SetVirtualSize(float width, float height);
    // Reads the back-buffer size and empties the blend stack: before the first draw and
    // after every change of the back-buffer size. 1.
    virtual int UpdateScale();
    // 1; nothing to do.
    virtual int Init();
    // Draws the device's pending 2D, then 3D lines. 1.
    virtual int FlushLines();
    virtual float GetVirtualWidth();
    virtual float GetVirtualHeight();

    // Saves stage 0's texture and the blend states (alpha blending, source and
    // destination factors), sets the mode's blending (BLEND2D_*) and binds the texture
    // (null unbinds). 16 deep; a 17th push is an assertion failure. 1.
    virtual int PushBlendMode(int mode, t_bitmap *texture);
    // Restores what the last push saved; an empty stack is an assertion failure. 1.
    virtual int PopBlendMode();

    // Bracket many DrawText calls in one set of state changes: the font at stage 0,
    // alpha blending, the textured format. They pair and do not nest (assertions).
    // EndText leaves stage 0 without a texture. 1.
    virtual int BeginText();
    virtual int EndText();
    // Draws the formatted text in white, its top-left at (x, y), in glyphs gh high and
    // gw times their width from the table wide (virtual units). A null format or an
    // empty text draws nothing and changes no state; a text of MAX_TEXT_LENGTH
    // characters or more is an assertion failure. Callers pass outside text (names,
    // titles) through "%s", never as the format.
    virtual void DrawText(float x, float y, float gw, float gh, const char *format, ...) JQX_PRINTF(6, 7);
    // DrawText centred across the virtual screen; the formatted text is drawn as it is.
    virtual void Printf(float y, float gw, float gh, const char *format, ...) JQX_PRINTF(5, 6);
    // The width of the text drawn with glyph width gw, in virtual units: the sum of
    // (gw + 1) x (the character's width x 1.2). 0 for null or "".
    virtual float GetTextWidth(float gw, const char *text);
    // Where a text too wide for the width must be cut (widths summed as GetTextWidth
    // does): the index of the first character that no longer fits, so the number of
    // leading characters that do. 0 when the whole text fits, as when not even its first
    // character does: callers measure with GetTextWidth first. A null text or one of
    // MAX_TEXT_LENGTH characters or more is an assertion failure.
    virtual int FitTextLength(float available, float gw, const char *text);
    // How many leading characters fit in the width: FitTextLength, but the whole
    // length when the text fits, which FitTextLength answers with 0. For wrapping.
    int CountFittingCharacters(float available, float gw, const char *text);

    // Rectangles of w x h from (x, y), in the blend states as they are.
    virtual void FillRect(float x, float y, float w, float h, uint32_t color);
    // The texture at stage 0 from (u0, v0) at the top-left to (u1, v1), tinted by the
    // colour; blend non-zero draws with alpha blending.
    virtual void DrawBitmap(float x, float y, float u0, float v0, float u1, float v1, float w, float h,
                            uint32_t color, int blend);
    // Colours at the top-left, top-right, bottom-right and bottom-left corners.
    virtual void FillRectGradient(float x, float y, float w, float h, uint32_t topLeft, uint32_t topRight,
                                  uint32_t bottomRight, uint32_t bottomLeft);

    // Until EndClipRect with the same rectangle, 2D drawing shows only inside
    // (x0, y0)-(x1, y1). The rectangle is marked in the depth buffer, so the pair must
    // not enclose 3D drawing that relies on it.
    virtual void BeginClipRect(float x0, float y0, float x1, float y1);
    virtual void EndClipRect(float x0, float y0, float x1, float y1);

    // The glyph quads of count characters into the font vertices, in pixels: each glyph
    // its own width (proportional) or every glyph w (fixed pitch). 1.
    virtual int SetupFontVBProportional(const char *text, int count, float x, float y, float w, float h,
                                        uint32_t color);
    virtual int SetupFontVB(const char *text, int count, float x, float y, float w, float h, uint32_t color);
    // The font's fixed index pattern and vertex defaults, made once at construction. 1.
    virtual int SetupFontIB();
    virtual int PreInitFontVB();

    // The begin and end of a screen's 2D drawing. Every routine above sets its own
    // states, so these do nothing. 1.
    virtual int Begin2D();
    virtual int End2D();

protected:
    static constexpr int MAX_FONTVB_VERTS = 2048;
    static constexpr int MAX_FONTIB_INDICES = 3072;

    struct t_plain_vertex {
        float x, y, z, rhw;
        uint32_t color;
    };
    struct t_textured_vertex {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    struct t_blend_entry {
        platform::CD3DBaseTexture *texture;  // holds a reference while on the stack
        intptr_t alphaBlend, sourceBlend, destBlend;
    };

    // Drops every entry, giving back the textures they saved.
    void EmptyBlendStack();
    // Alpha blending on, source alpha over the destination, the states saved.
    void PushAlphaBlend();
    void PopAlphaBlend();
    // Pushes and sets the depth state that the clip mode asks of a draw; returns the
    // state to pop.
    int PushClipDepth();
    float ClipZ() const;
    // The corners in pixels of the virtual rectangle (x0, y0)-(x1, y1): top-left,
    // top-right, bottom-right, bottom-left.
    void Corners(float x0, float y0, float x1, float y1, float corners[4][2]) const;
    // One quad through the clip mode's depth state.
    void DrawQuad(const void *vertices, uint32_t format);
    void FillQuad(float x, float y, float w, float h, const uint32_t colors[4]);
    // The invisible quad that writes depth z over the rectangle.
    void MarkDepth(float x0, float y0, float x1, float y1, float z);
    // The corners of one glyph: uv holds u0, v0, u1, v1.
    void GlyphQuad(t_textured_vertex *quad, float x0, float x1, float y, float h, const float uv[4],
                   uint32_t color) const;
    void DrawFormatted(float x, float y, float gw, float gh, const char *text, int length);

    float m_virtualWidth = 1024.0f;
    float m_virtualHeight = 768.0f;
    float m_screenWidth = 0.0f;
    float m_screenHeight = 0.0f;
    float m_invVirtualWidth = 0.0f;
    float m_invVirtualHeight = 0.0f;
    float dxratio = 0.0f;
    float dyratio = 0.0f;
    t_blend_entry texop_stk[BLEND_STACK_DEPTH] = {};
    int texop_stk_top = -1;
    uint32_t m_texturedFormat;
    uint32_t m_plainFormat;
    int m_clipMode = 0;
    int text_rendering = 0;
    int m_textDepthState = 0;  // what BeginText pushed
    float m_widths[256];       // the width table in cells, scaled once
    t_bitmap *h_font_tex = nullptr;
    t_textured_vertex *FontVB = nullptr;
    uint16_t *FontIB = nullptr;
    CRendDevice *m_device;
};
