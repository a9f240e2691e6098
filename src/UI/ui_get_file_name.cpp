#include "UI/ui_get_file_name.h"

#include "COMMON/reporters.h"
#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/texture_flags.h"
#include "INPUT/input.h"
#include "OS/app_services.h"
#include "UI/ui_keys.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char *kDialogTexture = "DATA\\TEXTURES\\filedlg.tga";
// A picture shown as drawn: full size, uncompressed, and 32-bit, for its shades would
// band at the 4 bits a channel of the 16-bit formats with alpha, and its soft edge needs
// the alpha that the dithered 5-6-5 format lacks.
constexpr uint32_t kDialogTextureFlags = BITMAP_NOLIMIT | BITMAP_NOCOMPRESS | BITMAP_32BIT;

constexpr uint32_t kDimColor = 0x8F000000;

// The list of names, relative to the dialog's top-left corner.
constexpr int kVisibleRows = 11;
constexpr int kListLeft = 60;
constexpr int kListRight = 260;
constexpr int kListTop = 50;
constexpr int kRowHeight = 15;
constexpr float kNameGlyphSize = 15.0f;
// What stands for the end of a name too wide for the list.
constexpr const char *kEllipsis = "...";

// The name edit.
constexpr float kEditLeft = 55.0f;
constexpr float kEditTop = 240.0f;
constexpr int kEditGlyphWidth = 15;
constexpr int kEditGlyphHeight = 20;
constexpr int kEditVisibleCharacters = 20;

// The scroll arrows on the picture.
constexpr int kArrowLeft = 322;
constexpr int kArrowRight = 377;
constexpr int kUpArrowTop = 40;
constexpr int kUpArrowBottom = 80;
constexpr int kDownArrowTop = 190;
constexpr int kDownArrowBottom = 230;

// Seconds from a press to the first repeat, and between later repeats.
constexpr float kFirstRepeatDelay = 0.5f;
constexpr float kScrollRepeatDelay = 0.1f;

constexpr int kKeyDown = 0x80;

bool InRange(float value, float low, float high)
{
    return value >= low && value <= high;
}

// The name as its row shows it: whole when it fits the list's width, else cut to the
// characters that fit before an ellipsis. A click on the row still takes the whole name.
std::string ListedName(CGFX2D *gfx, const char *name)
{
    constexpr float kListWidth = kListRight - kListLeft;
    if (gfx->GetTextWidth(kNameGlyphSize, name) <= kListWidth)
        return name;
    const float room = kListWidth - gfx->GetTextWidth(kNameGlyphSize, kEllipsis);
    return std::string(name, static_cast<size_t>(gfx->FitTextLength(room, kNameGlyphSize, name))) + kEllipsis;
}

int IsKeyDown(int scan)
{
    CInput *input = g_AppServices->GetInput();
    return input && (input->GetKey(scan) & kKeyDown);
}

}  // namespace

CUIGetFileName::CUIGetFileName(CRendDevice *device, t_ui_callback callback) : CUIBase(callback), m_device(device)
{
    ASSERT(callback);
    m_texture = m_device->GetBitmap(kDialogTexture, kDialogTextureFlags);
    ASSERT(m_texture);
}

CUIGetFileName::~CUIGetFileName()
{
    FreeNames();
    m_device->ReleaseBitmap(m_texture);
}

void CUIGetFileName::Draw(CRendDevice *device)
{
    // Scrolls before drawing, so that the frame shows the list as it now stands.
    AutoScroll();
    DrawDialog(device->GetGFX2D());
}

void CUIGetFileName::DrawDialog(CGFX2D *gfx)
{
    gfx->PushBlendMode(BLEND2D_ALPHA, nullptr);
    gfx->FillRect(0.0f, 0.0f, kUIScreenWidth, kUIScreenHeight, kDimColor);
    gfx->PopBlendMode();

    gfx->PushBlendMode(BLEND2D_ALPHA, m_texture);
    gfx->DrawBitmap(m_x, m_y, 0.0f, 0.0f, 1.0f, 1.0f, m_width, m_height, kUIOpaqueWhite, 1);
    gfx->PopBlendMode();

    for (int row = 0; row < kVisibleRows && m_firstVisible + row < m_nameCount; ++row)
        gfx->DrawText(m_x + kListLeft, m_y + kListTop + kRowHeight * row, kNameGlyphSize, kNameGlyphSize, "%s",
                      ListedName(gfx, m_names[m_firstVisible + row]).c_str());

    m_nameEdit.Render(gfx, m_x + kEditLeft, m_y + kEditTop, kEditGlyphWidth, kEditGlyphHeight, 0,
                      kEditVisibleCharacters, g_AppServices->GameTime());
}

void CUIGetFileName::AutoScroll()
{
    const int cursorX = static_cast<int>(g_AppCursorPos.x);
    const int cursorY = static_cast<int>(g_AppCursorPos.y);
    Repeat(IsKeyDown(UI_SCAN_UP) || (m_leftHeld && IsOverUpArrow(cursorX, cursorY)), &m_upHeld, &m_lastUpScroll,
           &CUIGetFileName::ScrollUp);
    Repeat(IsKeyDown(UI_SCAN_DOWN) || (m_leftHeld && IsOverDownArrow(cursorX, cursorY)), &m_downHeld,
           &m_lastDownScroll, &CUIGetFileName::ScrollDown);
}

void CUIGetFileName::Repeat(int held, int *firstRepeat, float *lastScroll, void (CUIGetFileName::*scroll)())
{
    if (!held)
        return;
    const float now = g_AppServices->GameTime();
    if (now - *lastScroll <= (*firstRepeat ? kFirstRepeatDelay : kScrollRepeatDelay))
        return;
    (this->*scroll)();
    *lastScroll = now;
    *firstRepeat = 0;
}

int CUIGetFileName::OnEvent(int kind, void *record)
{
    if (!m_active)
        return 0;
    // The callback may delete the dialog: the handlers touch nothing after calling it.
    if (kind == UI_EVENT_KEY) {
        const t_ui_key_event *key = static_cast<const t_ui_key_event *>(record);
        if (key->down)
            HandleKeyDown(key->scan, key->character);
    } else if (kind == UI_EVENT_BUTTON) {
        const t_ui_button_event *button = static_cast<const t_ui_button_event *>(record);
        if (button->buttons & UI_BUTTON_LEFT) {
            if (button->pressed)
                HandleLeftPress(button->x, button->y);
            else
                m_leftHeld = 0;
        }
    }
    return 0;
}

void CUIGetFileName::HandleKeyDown(int scan, int character)
{
    switch (scan) {
    case UI_SCAN_ESCAPE:
        m_cancelled = 1;
        Notify(NOTIFY_CANCEL);
        break;
    case UI_SCAN_ENTER:
        m_cancelled = 0;
        Notify(NOTIFY_ACCEPT);
        break;
    case UI_SCAN_UP:
        StartScroll(UP);
        break;
    case UI_SCAN_DOWN:
        StartScroll(DOWN);
        break;
    default:
        m_nameEdit.HandleKey(scan, character);
        break;
    }
}

void CUIGetFileName::HandleLeftPress(int x, int y)
{
    m_leftHeld = 1;
    const int row = NameRowAt(x, y);
    if (row >= 0) {
        m_nameEdit.SetText(m_names[m_firstVisible + row]);
        m_cancelled = 0;
        Notify(NOTIFY_ACCEPT);
        return;  // the rows and the arrows do not overlap
    }
    if (IsOverUpArrow(x, y))
        StartScroll(UP);
    else if (IsOverDownArrow(x, y))
        StartScroll(DOWN);
}

void CUIGetFileName::StartScroll(int direction)
{
    const float now = g_AppServices->GameTime();
    if (direction == UP) {
        ScrollUp();
        m_upHeld = 1;
        m_lastUpScroll = now;
    } else {
        ScrollDown();
        m_downHeld = 1;
        m_lastDownScroll = now;
    }
}

int CUIGetFileName::NameRowAt(int x, int y)
{
    if (!InRange(static_cast<float>(x), m_x + kListLeft, m_x + kListRight))
        return -1;
    for (int row = 0; row < kVisibleRows && m_firstVisible + row < m_nameCount; ++row) {
        const float top = m_y + kListTop + kRowHeight * row;
        if (InRange(static_cast<float>(y), top, top + kRowHeight))
            return row;
    }
    return -1;
}

void CUIGetFileName::Notify(int code)
{
    t_event_notify notify = {code, 0, nullptr};
    m_callback(&notify);
}

void CUIGetFileName::SetNames(TGList<char *> &names)
{
    FreeNames();
    const int count = names.num();
    if (count > 0) {
        m_names = static_cast<char **>(calloc(static_cast<size_t>(count), sizeof(char *)));
        ASSERT(m_names);
        names.push_state();
        names.to_head();
        for (int i = 0; i < count; ++i) {
            m_names[i] = CopyText(names.copy_item());
            names.succ();
        }
        names.pop_state();
    }
    m_nameCount = count;
    m_firstVisible = 0;
}

void CUIGetFileName::FreeNames()
{
    for (int i = 0; i < m_nameCount; ++i)
        free(m_names[i]);
    free(m_names);
    m_names = nullptr;
    m_nameCount = 0;
}

const char *CUIGetFileName::GetName()
{
    return m_nameEdit.GetBuffer();
}

int CUIGetFileName::IsCancelled()
{
    return m_cancelled;
}

void CUIGetFileName::ScrollUp()
{
    if (m_firstVisible > 0)
        --m_firstVisible;
}

void CUIGetFileName::ScrollDown()
{
    if (m_firstVisible + kVisibleRows < m_nameCount)
        ++m_firstVisible;
}

int CUIGetFileName::IsOverUpArrow(int x, int y)
{
    return InRange(static_cast<float>(x), m_x + kArrowLeft, m_x + kArrowRight) &&
           InRange(static_cast<float>(y), m_y + kUpArrowTop, m_y + kUpArrowBottom);
}

int CUIGetFileName::IsOverDownArrow(int x, int y)
{
    return InRange(static_cast<float>(x), m_x + kArrowLeft, m_x + kArrowRight) &&
           InRange(static_cast<float>(y), m_y + kDownArrowTop, m_y + kDownArrowBottom);
}
