/*
 * Turns the toolbar base into a borderless layer over the whole virtual screen. The constructor
 * routes button notifications to the callback, turns off closing and sets the full-screen
 * rectangle. Moves, sizes, caps and drawing are reduced to the plain base behaviour or to nothing.
 * Buttons are added with AddScreenButton and hit-tested as a group.
 */
#include "GAME/screen_toolbar.h"

#include "MAIN/screen_draw.h"

#include "COMMON/reporters.h"
#include "UI/ui_button.h"

#include <new>

CScreenToolbar::CScreenToolbar(t_ui_callback callback) : CUIToolbar(0, 0, nullptr, nullptr)
{
    SetCallback(callback);
    SetClosable(0);
    SetRect(0.0f, 0.0f, kVirtualScreenWidth, kVirtualScreenHeight);
}

void CScreenToolbar::SetPosition(float x, float y)
{
    CUIBase::SetPosition(x, y);
}

void CScreenToolbar::SetSize(float width, float height)
{
    CUIBase::SetSize(width, height);
}

int CScreenToolbar::IsOverCaps(int, int)
{
    return 0;
}

CUIButton *CScreenToolbar::AddScreenButton(int id, float x, float y, float width, float height, t_bitmap *picture,
                                           t_bitmap *highlight, const char *help)
{
    CUIButton *button = new (std::nothrow) CUIButton(UI_LOOK_RELEASED, this, picture, help);
    ASSERT(button);
    button->SetId(id);
    button->SetRect(x, y, width, height);
    button->SetHighlight(highlight != nullptr, highlight);
    button->SetActive(1);
    return button;
}

bool CScreenToolbar::IsPointerOverButton()
{
    bool over = false;
    // The lambda sets over once any child's tree has the pointer; after that, the || skips the
    // check for the remaining children.
    ForEachChild([&over](CUIBase *child) { over = over || child->IsPointerOverTree(); });
    return over;
}

void CScreenToolbar::Draw(CRendDevice *) {}
