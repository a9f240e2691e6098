#include "GAME/main_menu.h"

#include "MAIN/application.h"
#include "MAIN/screen_draw.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/texture_flags.h"

#include <new>

namespace {

constexpr const char *kMenuPicture = "DATA\\TEXTURES\\LANG\\GB_DEMO\\menu.tga";
// Full size, without mip levels, dithered where 16-bit.
constexpr uint32_t kMenuPictureFlags = BITMAP_16BIT | BITMAP_NOMIPMAPS | BITMAP_NOLIMIT | BITMAP_DITHER16;
static_assert(kMenuPictureFlags == 4644, "the menu picture's flag word");
// A 2D mode outside the blending table: the blend states stay as they are, and the
// picture is drawn opaque.
constexpr int kKeepBlending = 5;

constexpr float kCaptionWidth = 18.0f;
constexpr float kCaptionHeight = 23.0f;
struct t_caption {
    float x, y;
    const char *text;
};
const t_caption kCaptions[] = {
    {257.0f, 542.0f, "Credits"},
    {390.0f, 542.0f, "Play user level"},
    {947.0f, 725.0f, "Exit"},
};

CMainMenu *s_mainMenu = nullptr;

}  // namespace

CMainMenu::CMainMenu(CRendDevice *device) : m_device(device)
{
    ASSERT(m_device);
    m_picture = m_device->GetBitmap(kMenuPicture, kMenuPictureFlags);
    ASSERT(m_picture);
}

CMainMenu::~CMainMenu()
{
    m_device->ReleaseBitmap(m_picture);
}

int CMainMenu::Render(CRendDevice *device)
{
    CGFX2D *gfx = device->GetGFX2D();
    gfx->Begin2D();
    // The backdrop must not leave depth behind it for what is drawn over it.
    device->PushRenderState(RENDERSTATE_ZWRITEENABLE);
    device->SetRenderState(RENDERSTATE_ZWRITEENABLE, 0);
    gfx->PushBlendMode(kKeepBlending, m_picture);
    gfx->DrawBitmap(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, kVirtualScreenWidth, kVirtualScreenHeight, kOpaqueWhite,
                    0);
    gfx->PopBlendMode();
    device->PopRenderState(RENDERSTATE_ZWRITEENABLE);
    for (const t_caption &caption : kCaptions)
        gfx->DrawText(caption.x, caption.y, kCaptionWidth, kCaptionHeight, "%s", caption.text);
    gfx->End2D();
    return 1;
}

CMainMenu *GetMainMenu()
{
    if (!s_mainMenu) {
        s_mainMenu = new (std::nothrow) CMainMenu(g_App->GetDevice());
        ASSERT(s_mainMenu);
    }
    return s_mainMenu;
}

void DeleteMainMenu()
{
    delete s_mainMenu;
    s_mainMenu = nullptr;
}
