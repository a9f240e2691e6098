/*
 * Keeps the text as a TGList<char> of at most MAX_LENGTH characters and copies it into the fixed
 * m_buffer through UpdateBuffer, which the readers call first. The caret is an index from 0 to the
 * length. Edits find the neighbouring node with NodeAt, a walk from the head.
 */
#include "UI/line_edit.h"

#include "COMMON/reporters.h"
#include "DEVICE/gfx2d.h"
#include "UI/ui_keys.h"
#include "platform/input/key_characters.h"

#include <cmath>
#include <cstring>

CLineEdit::CLineEdit(const char *text)
{
    if (text)
        SetText(text);
}

CLineEdit::~CLineEdit()
{
    Clear();
}

int CLineEdit::SetText(const char *text)
{
    Reset();
    // Stops at the terminator, at MAX_LENGTH, or at once for null: a 200-character string keeps
    // its first 126.
    for (int i = 0; text && text[i] && i < MAX_LENGTH; ++i)
        m_text.add_tail(text[i]);
    CaretToEnd();
    UpdateBuffer();
    return 1;
}

int CLineEdit::GetText(char *out, int size)
{
    // The text and its terminator must fit: a length of 5 needs size 6, and size 5 returns 0.
    if (size - 1 < m_text.num())
        return 0;
    UpdateBuffer();
    memset(out, 0, static_cast<size_t>(size));
    // Only the characters are copied; the terminator comes from the zero-fill.
    memcpy(out, m_buffer, static_cast<size_t>(m_displayLength));
    return 1;
}

const char *CLineEdit::GetBuffer()
{
    UpdateBuffer();
    return m_buffer;
}

void CLineEdit::Clear()
{
    m_text.delete_all();
    memset(m_buffer, 0, sizeof(m_buffer));
    m_displayLength = 0;
    m_caret = 0;
}

void CLineEdit::Reset()
{
    Clear();
}

int CLineEdit::HandleKey(int scan, int ch)
{
    const int length = m_text.num();
    switch (scan) {
    case UI_SCAN_BACKSPACE:
        if (m_caret > 0) {
            // Removes the character left of the caret: caret 3 removes index 2.
            m_text.delete_node(NodeAt(m_caret - 1));
            --m_caret;
            UpdateBuffer();
        }
        break;
    case UI_SCAN_LEFT:
        if (m_caret > 0)
            --m_caret;
        break;
    case UI_SCAN_RIGHT:
        if (m_caret < length)
            ++m_caret;
        break;
    case UI_SCAN_DELETE:
        if (m_caret < length) {
            // Removes the character under the caret; the caret stays where it is.
            m_text.delete_node(NodeAt(m_caret));
            UpdateBuffer();
        }
        break;
    case UI_SCAN_HOME:
        m_caret = 0;
        break;
    case UI_SCAN_END:
        CaretToEnd();
        break;
    default:
        // The callers pass every typed key; a full text refuses more.
        if (ch < 32 || ch == platform::kNoCharacter || length >= MAX_LENGTH)
            break;
        // Inserts after the character left of the caret: caret 2 in "abc" inserts between 'b' and
        // 'c'.
        if (m_caret == 0)
            m_text.add_head(static_cast<char>(ch));
        else
            m_text.add_after(NodeAt(m_caret - 1), static_cast<char>(ch));
        ++m_caret;
        UpdateBuffer();
        break;
    }
    return 1;
}

int CLineEdit::Render(CGFX2D *gfx, float x, float y, int width, int height, int, int visible, float time)
{
    UpdateBuffer();
    if (visible < 0)
        visible = 0;
    // Length 30 with visible 20 gives first = 10, so characters 10 to 29 are drawn; a larger
    // visible shows everything.
    const int first = m_displayLength > visible ? m_displayLength - visible : 0;
    const char *shown = m_buffer + first;
    const float gw = static_cast<float>(width);
    const float gh = static_cast<float>(height);
    gfx->DrawText(x, y, gw, gh, "%s", shown);

    // The caret stands after the drawn characters before it; one left of the drawn part
    // stands at its left edge.
    char beforeCaret[BUFFER_SIZE] = {};
    // Caret 15 with first 10 measures 5 characters; caret 5 measures none and draws at the left
    // edge.
    const int drawnBefore = m_caret > first ? m_caret - first : 0;
    memcpy(beforeCaret, shown, static_cast<size_t>(drawnBefore));
    const float offset = gfx->GetTextWidth(gw, beforeCaret);
    // Time 3.2 leaves 0.2 and draws the caret; time 3.7 leaves 0.7 and hides it.
    if (std::fmod(time, 1.0f) <= 0.5f)
        gfx->DrawText(x + offset, y, gw, gh, "%s", "_");
    return 1;
}

void CLineEdit::CaretToEnd()
{
    m_caret = m_text.num();
}

void CLineEdit::UpdateBuffer()
{
    const int length = m_text.num();
    // MAX_LENGTH 126 within BUFFER_SIZE 128 leaves at least one zero byte after the text.
    ASSERT(length <= MAX_LENGTH);
    memset(m_buffer, 0, sizeof(m_buffer));
    m_text.push_state();
    m_text.to_head();
    for (int i = 0; i < length; ++i) {
        m_buffer[i] = m_text.copy_item();
        m_text.succ();
    }
    m_text.pop_state();
    m_displayLength = length;
}

TGList<char>::t_node *CLineEdit::NodeAt(int index)
{
    ASSERT(index >= 0 && index < m_text.num());
    m_text.push_state();
    m_text.to_head();
    for (int i = 0; i < index; ++i)
        m_text.succ();
    // After index steps from the head, the current node is the one at index.
    TGList<char>::t_node *node = m_text.Act();
    m_text.pop_state();
    return node;
}
