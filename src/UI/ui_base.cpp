/*
 * Implements the widget tree's base behaviour. Geometry setters move the children along and
 * refresh the pointer-inside flag. Rendering draws each active widget before its children.
 * Notifications climb the parent chain, while every other event kind walks down to all children.
 * Ownership rests on the parent and child links that AddChild and RemoveChild keep in step, which
 * the destructor and SetParent both rely on. A file-static pointer holds the current widget and is
 * cleared when that widget is destroyed.
 */
#include "UI/ui_base.h"

#include "COMMON/reporters.h"
#include "OS/app_services.h"
#include "UI/editor_command.h"

#include <cstdlib>
#include <cstring>

namespace {

// Set only by SetCurrent; the destructor resets it when it points at the dying widget, so
// GetCurrent does not hand that widget out.
CUIBase *s_current = nullptr;

}  // namespace

CUIBase::CUIBase(t_ui_callback callback) : m_callback(callback) {}

CUIBase::~CUIBase()
{
    // Virtual calls resolve to this class here: derived widgets with side lists of their
    // children tidy them in their own destructors.
    DeleteChildren();
    // Unlinking here keeps the parent's list from holding a pointer to freed memory once this
    // destructor ends.
    if (m_parent)
        m_parent->RemoveChild(this);
    FreeText();
    if (s_current == this)
        s_current = nullptr;
}

int CUIBase::GetType()
{
    return UI_TYPE_BASE;
}

void CUIBase::FreeText()
{
    free(m_helpText);
    m_helpText = nullptr;
}

void CUIBase::DeleteChildren()
{
    // Each child's destructor unlinks it, so the head is always the next one to go.
    while (m_children.num() > 0) {
        // Only the head is read between push_state and pop_state, so the list's own position is
        // left as it was. The delete comes after pop_state because the child's destructor edits
        // this same list.
        m_children.push_state();
        m_children.to_head();
        CUIBase *child = m_children.copy_item();
        m_children.pop_state();
        delete child;
    }
}

void CUIBase::SetRect(float x, float y, float width, float height)
{
    m_width = width;
    m_height = height;
    // The size is stored first so that the UpdatePointerInside inside SetPosition tests the new
    // rectangle.
    SetPosition(x, y);
}

void CUIBase::GetRect(float *x, float *y, float *width, float *height)
{
    *x = m_x;
    *y = m_y;
    *width = m_width;
    *height = m_height;
}

void CUIBase::SetPosition(float x, float y)
{
    // Clamping comes before the delta, so children move by the clamped change. Moving from (10, 5)
    // to (-4, 8) stores (0, 8) and shifts each child by (-10, 3).
    if (x < 0.0f)
        x = 0.0f;
    if (y < 0.0f)
        y = 0.0f;
    const float dx = x - m_x;
    const float dy = y - m_y;
    m_x = x;
    m_y = y;
    UpdatePointerInside();
    ForEachChild([dx, dy](CUIBase *child) {
        float cx, cy;
        child->GetPosition(&cx, &cy);
        child->SetPosition(cx + dx, cy + dy);
    });
}

void CUIBase::GetPosition(float *x, float *y)
{
    *x = m_x;
    *y = m_y;
}

void CUIBase::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
    UpdatePointerInside();
}

void CUIBase::GetSize(float *width, float *height)
{
    *width = m_width;
    *height = m_height;
}

void CUIBase::SetFlags(int flags)
{
    m_flags = flags;
}

int CUIBase::GetFlags()
{
    return m_flags;
}

void CUIBase::Render(CRendDevice *device, int with_children, int children_only)
{
    if (!m_active)
        return;
    if (!children_only)
        Draw(device);
    if (with_children)
        ForEachChild([device](CUIBase *child) { child->Render(device, 1, 0); });
}

void CUIBase::Draw(CRendDevice *) {}

int CUIBase::GetId()
{
    return m_id;
}

void CUIBase::SetId(int id)
{
    m_id = id;
}

int CUIBase::ClosesOnKey(int, int)
{
    return 0;
}

int CUIBase::OnEvent(int kind, void *record)
{
    if (!m_active)
        return 0;
    // Notifications never reach children: a widget with a parent forwards upward, and only the
    // root hands the record to its callback or EditorCommand.
    if (kind == UI_EVENT_NOTIFY) {
        if (m_parent)
            return m_parent->OnEvent(UI_EVENT_NOTIFY, record);
        t_event_notify *notify = static_cast<t_event_notify *>(record);
        if (m_callback)
            m_callback(notify);
        else
            EditorCommand(notify);
        return 0;
    }
    if (kind == UI_EVENT_POINTER) {
        const t_ui_pointer_event *move = static_cast<const t_ui_pointer_event *>(record);
        const float x = static_cast<float>(move->x);
        const float y = static_cast<float>(move->y);
        // Strict: a pointer on the edge has not entered yet.
        const bool inside = x > m_x && x < m_x + m_width && y > m_y && y < m_y + m_height;
        // The stored flag makes each crossing report once: NOTIFY_ENTER, NOTIFY_ENTER_AGAIN and
        // the help text on the way in, and only NOTIFY_LEAVE on the way out.
        if (inside && !m_pointerInside) {
            m_pointerInside = 1;
            NotifyParent(NOTIFY_ENTER);
            NotifyParent(NOTIFY_ENTER_AGAIN);
            if (m_helpText)
                g_AppServices->ShowStatusMessage(m_helpText);
        } else if (!inside && m_pointerInside) {
            m_pointerInside = 0;
            NotifyParent(NOTIFY_LEAVE);
        }
    }
    // Pointer events go to every child even when they fall outside this widget, so each child runs
    // its own enter and leave test.
    ForEachChild([kind, record](CUIBase *child) { child->OnEvent(kind, record); });
    return 0;
}

int CUIBase::IsInside(float x, float y)
{
    return x >= m_x && x <= m_x + m_width && y >= m_y && y <= m_y + m_height;
}

int CUIBase::IsPointerInside()
{
    return IsInside(g_AppCursorPos.x, g_AppCursorPos.y);
}

int CUIBase::IsPointerOverTree()
{
    if (!m_active)
        return 0;
    if (IsPointerInside())
        return 1;
    int over = 0;
    // Once one child answers 1, the walk still visits the rest but skips the call.
    ForEachChild([&over](CUIBase *child) {
        if (!over)
            over = child->IsPointerOverTree();
    });
    return over;
}

void CUIBase::LockUI(int raise)
{
    g_AppServices->LockUI(raise);
}

void CUIBase::SetText(const char *text)
{
    FreeText();
    m_helpText = CopyText(text);
}

void CUIBase::SetCallback(t_ui_callback callback)
{
    m_callback = callback;
}

t_ui_callback CUIBase::GetCallback()
{
    return m_callback;
}

int CUIBase::AddChild(CUIBase *child)
{
    ASSERT(child && !child->m_parentLink);
    // The stored node lets RemoveChild unlink the child directly, and its being non-null is what
    // marks the child as already listed.
    child->m_parentLink = m_children.add_tail(child);
    child->m_parent = this;
    return 1;
}

int CUIBase::RemoveChild(CUIBase *child)
{
    ASSERT(child && child->m_parentLink && child->m_parent == this);
    m_children.delete_node(child->m_parentLink);
    child->m_parentLink = nullptr;
    child->m_parent = nullptr;
    return 1;
}

CUIBase *CUIBase::FindChild(int id)
{
    CUIBase *found = nullptr;
    ForEachChild([id, &found](CUIBase *child) {
        if (found)
            return;
        // A child with the id wins over its own descendants; otherwise its subtree is searched
        // before the next sibling.
        found = child->GetId() == id ? child : child->FindChild(id);
    });
    return found;
}

CUIBase *CUIBase::GetParent()
{
    return m_parent;
}

void CUIBase::SetParent(CUIBase *parent)
{
    // With the same parent nothing happens, so the widget is not removed and appended again at the
    // end.
    if (parent == m_parent)
        return;
    if (m_parent)
        m_parent->RemoveChild(this);
    if (parent)
        parent->AddChild(this);
}

void CUIBase::SetActive(int active)
{
    m_active = active;
}

void CUIBase::SetCurrent(CUIBase *widget)
{
    s_current = widget;
}

CUIBase *CUIBase::GetCurrent()
{
    return s_current;
}

t_ui_shades t_ui_shades::Of(uint32_t color)
{
    return {color, CUIBase::ScaleColor(color, 1.5f), CUIBase::ScaleColor(color, 0.9f)};
}

uint32_t CUIBase::ScaleColor(uint32_t color, float factor)
{
    uint32_t scaled = 0;
    // Three passes, at shifts 0, 8 and 16, cover blue, green and red, and the top byte is never
    // copied. For example, 0x000050 scaled by 1.5 gives 0x000078, and by 0.9 gives 0x000048.
    for (int shift = 0; shift <= 16; shift += 8) {
        // The cast truncates toward zero, and a negative factor lands on the lower clamp.
        int channel = static_cast<int>(((color >> shift) & 0xFF) * factor);
        if (channel > 255)
            channel = 255;
        if (channel < 0)
            channel = 0;
        scaled |= static_cast<uint32_t>(channel) << shift;
    }
    return scaled;
}

char *CUIBase::CopyText(const char *text)
{
    if (!text)
        return nullptr;
    // The +1 copies the terminating zero along with the text.
    const size_t size = strlen(text) + 1;
    char *copy = static_cast<char *>(malloc(size));
    ASSERT(copy);
    memcpy(copy, text, size);
    return copy;
}

void CUIBase::NotifyParent(int code)
{
    if (!m_parent)
        return;
    t_event_notify notify = {code, m_id, nullptr};
    m_parent->OnEvent(UI_EVENT_NOTIFY, &notify);
}

void CUIBase::UpdatePointerInside()
{
    // This uses the inclusive test and sends no enter or leave notice, so after a move the next
    // pointer event does not announce an entry the flag already records.
    m_pointerInside = IsPointerInside();
}
