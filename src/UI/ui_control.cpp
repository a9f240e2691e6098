/*
 * Draws a control's picture, a cross-fade between two pictures, and a hover highlight through the
 * 2D layer, and stores the colours and textures that drive them. The constructor sizes the control
 * and attaches it to its parent. StartTransition, SetTransitionPos and StopTransition switch Draw
 * between the plain picture and the fade.
 */
#include "UI/ui_control.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/rend_types.h"
#include "OS/app_services.h"

namespace {

constexpr float kInset = 3.0f;

// A texture drawn through the alpha blend mode; no texture draws nothing.
void DrawTexture(CGFX2D *gfx, t_bitmap *texture, float x, float y, float w, float h, float uvMin, float uvMax,
                 uint32_t color)
{
    if (!texture)
        return;
    gfx->PushBlendMode(BLEND2D_ALPHA, texture);
    gfx->DrawBitmap(x, y, uvMin, uvMin, uvMax, uvMax, w, h, color, 1);
    gfx->PopBlendMode();
}

uint32_t WhiteWithAlpha(float alpha)
{
    // Alpha goes into the top byte: 0.25 gives 63, so the result is 0x3FFFFFFF.
    return (static_cast<uint32_t>(alpha * 255.0f) << 24) | 0xFFFFFF;
}

}  // namespace

CUIControl::CUIControl(int look, CUIBase *parent, t_bitmap *texture)
    : CUIBase(nullptr), m_look(look), m_texture(texture)
{
    // SetRect also refreshes the pointer flag, which happens before the parent link exists.
    SetRect(0, 0, 64, 64);
    if (parent)
        parent->AddChild(this);
}

int CUIControl::GetType()
{
    return UI_TYPE_CONTROL;
}

void CUIControl::Draw(CRendDevice *device)
{
    CGFX2D *gfx = device->GetGFX2D();
    if (m_transitionRunning) {
        DrawCrossFade(device);
    } else {
        // With UI_LOOK_INSET, a 64x64 control draws its picture at 58x58, 3 pixels in from each
        // side.
        const float inset = (m_look & UI_LOOK_INSET) ? kInset : 0.0f;
        DrawTexture(gfx, m_texture, m_x + inset, m_y + inset, m_width - 2 * inset, m_height - 2 * inset, 0.0f, 1.0f,
                    kUIOpaqueWhite);
    }
    if (m_highlightOn && IsPointerInside() && !g_AppServices->GetChooser() && !g_AppServices->GetModal())
        DrawTexture(gfx, m_highlight, m_x, m_y, m_width, m_height, 0.005f, 0.995f, kUIOpaqueWhite);
}

void CUIControl::DrawCrossFade(CRendDevice *device)
{
    // The alpha of each texel is scaled by the colour's, so each picture fades with it.
    CGFX2D *gfx = device->GetGFX2D();
    // The stage state is saved and restored so that the modulate alpha operation does not carry
    // over to later drawing.
    device->SaveTextureStageState(0);
    device->SetStageAlphaOp(0, TEXOP_MODULATE);
    DrawTexture(gfx, m_transitionA, m_x, m_y, m_width, m_height, 0.0f, 1.0f, WhiteWithAlpha(1.0f - m_transitionPos));
    DrawTexture(gfx, m_transitionB, m_x, m_y, m_width, m_height, 0.0f, 1.0f, WhiteWithAlpha(m_transitionPos));
    device->RestoreTextureStageState(0);
}

void CUIControl::SetBaseColor(uint32_t color)
{
    m_shades = t_ui_shades::Of(color);
}

t_bitmap *CUIControl::GetTexture()
{
    return m_texture;
}

void CUIControl::SetTexture(t_bitmap *texture)
{
    m_texture = texture;
}

void CUIControl::StartTransition(t_bitmap *a, t_bitmap *b)
{
    m_transitionA = a;
    m_transitionB = b;
    m_transitionPos = 0.0f;
    m_transitionRunning = 1;
}

void CUIControl::StopTransition()
{
    m_transitionRunning = 0;
}

void CUIControl::SetTransitionPos(float position)
{
    m_transitionPos = position;
}

void CUIControl::SetHighlight(int on, t_bitmap *texture)
{
    m_highlightOn = on;
    m_highlight = texture;
}
