/*
 * Draws a panel in three layers: a background tiled from a texture or filled with the base shade,
 * then (by style bits) a 3-pixel frame whose lit edges depend on the raised or sunken bit, then a
 * gradient title bar with its text. GetClientRect subtracts the same frame and title sizes that
 * drawing uses, so anything placed in the client rectangle sits clear of both. SetColor replaces
 * every shade at once, and the frame picks its colours from those shades.
 */
#include "UI/ui_window.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"

#include <cstdlib>

namespace {

constexpr float kFrameWidth = 3.0f;
constexpr float kTitleHeight = 25.0f;
constexpr float kTileSize = 128.0f;
// ORed onto the 0xRRGGBB colours to give them full alpha.
constexpr uint32_t kOpaque = 0xFF000000;

}  // namespace

CUIWindow::CUIWindow(int style, CUIBase *parent, const char *title) : CUIBase(nullptr), m_style(style)
{
    SetTitle(title);
    // The default rectangle is set before the window joins its parent.
    SetRect(0, 0, 320, 200);
    if (parent)
        parent->AddChild(this);
}

CUIWindow::~CUIWindow()
{
    free(m_title);
}

int CUIWindow::GetType()
{
    return UI_TYPE_WINDOW;
}

void CUIWindow::Draw(CRendDevice *device)
{
    CGFX2D *gfx = device->GetGFX2D();
    if (m_background) {
        // The texture coordinates run from 0 to size / tile, so the texture repeats: a 320-wide
        // window at scale 1 spans 2.5 tiles, at scale 2 it spans 1.25.
        const float tile = kTileSize * m_textureScale;
        gfx->PushBlendMode(BLEND2D_ALPHA, m_background);
        gfx->DrawBitmap(m_x, m_y, 0.0f, 0.0f, m_width / tile, m_height / tile, m_width, m_height, 0xFFFFFFFF, 1);
        gfx->PopBlendMode();
    } else {
        gfx->FillRect(m_x, m_y, m_width, m_height, kOpaque | m_shades.base);
    }
    if (m_style & UI_WINDOW_FRAME)
        DrawFrame(gfx);
    if (m_style & UI_WINDOW_TITLE) {
        // A framed title bar sits inside the frame, narrowed by the frame on both sides.
        const float inset = (m_style & UI_WINDOW_FRAME) ? kFrameWidth : 0.0f;
        const float left = m_x + inset;
        const float top = m_y + inset;
        const uint32_t leftColor = kOpaque | m_titleLeftColor;
        const uint32_t rightColor = kOpaque | m_titleRightColor;
        gfx->FillRectGradient(left, top, m_width - 2 * inset, kTitleHeight, leftColor, rightColor, rightColor,
                              leftColor);
        if (m_title)
            gfx->DrawText(left + 5.0f, top, 21.25f, 25.0f, "%s", m_title);
    }
}

void CUIWindow::DrawFrame(CGFX2D *gfx)
{
    uint32_t topLeft = m_shades.base;
    uint32_t bottomRight = m_shades.base;
    // Raised wins when both bits are set; with neither bit, both edges take the base shade and the
    // frame looks flat.
    if (m_style & UI_WINDOW_RAISED) {
        topLeft = m_shades.light;
        bottomRight = m_shades.dark;
    } else if (m_style & UI_WINDOW_SUNKEN) {
        topLeft = m_shades.dark;
        bottomRight = m_shades.light;
    }
    const float f = kFrameWidth;
    gfx->FillRect(m_x, m_y, m_width, f, kOpaque | topLeft);
    gfx->FillRect(m_x, m_y, f, m_height, kOpaque | topLeft);
    // The bottom and right strips are drawn last, so they cover the top-right and bottom-left
    // corners.
    gfx->FillRect(m_x, m_y + m_height - f, m_width, f, kOpaque | bottomRight);
    gfx->FillRect(m_x + m_width - f, m_y, f, m_height, kOpaque | bottomRight);
}

void CUIWindow::SetTitle(const char *title)
{
    // The old copy is freed before the new one replaces it.
    free(m_title);
    m_title = CopyText(title);
}

void CUIWindow::SetBackground(t_bitmap *texture, float scale)
{
    m_background = texture;
    m_textureScale = scale;
}

void CUIWindow::SetColor(uint32_t color)
{
    m_shades = t_ui_shades::Of(color);
}

void CUIWindow::GetClientRect(float *x, float *y, float *width, float *height)
{
    // Example: a framed, titled 320 x 200 window at (0, 0) gives (3, 28, 314, 169).
    const float inset = (m_style & UI_WINDOW_FRAME) ? kFrameWidth : 0.0f;
    const float title = (m_style & UI_WINDOW_TITLE) ? kTitleHeight : 0.0f;
    *x = m_x + inset;
    *y = m_y + inset + title;
    *width = m_width - 2 * inset;
    *height = m_height - 2 * inset - title;
}
