#include "soak_typed_name.h"

#include "MAIN/application.h"
#include "UI/line_edit.h"
#include "UI/ui_get_file_name.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The chooser's name field; null when no chooser is open.
const char *ChooserField(CApplication &app)
{
    auto *chooser = dynamic_cast<CUIGetFileName *>(app.Modules().GetChooser());
    return chooser ? chooser->GetName() : nullptr;
}

// Where the chooser's next typed character goes: an arrow key among the earlier events
// may have moved it off the end of the name.
size_t ChooserCaret(CApplication &app)
{
    auto *chooser = dynamic_cast<CUIGetFileName *>(app.Modules().GetChooser());
    return chooser ? static_cast<size_t>(chooser->GetNameCaret()) : 0;
}

// The field after typing at the caret: the characters go in there, each refused once
// the field is full.
std::string AfterTyping(const std::string &field, size_t caret, const std::string &typed)
{
    const size_t room = CLineEdit::MAX_LENGTH - std::min<size_t>(field.size(), CLineEdit::MAX_LENGTH);
    caret = std::min(caret, field.size());
    return field.substr(0, caret) + typed.substr(0, room) + field.substr(caret);
}

}  // namespace

void CTypedNameCheck::Expect(const std::string &typed, size_t events)
{
    m_typed = typed;
    m_eventsLeft = events;
    m_phase = Phase::kBefore;
}

bool CTypedNameCheck::Ready(CApplication &app, bool settled)
{
    if (m_phase == Phase::kIdle || (m_phase == Phase::kTyping && m_eventsLeft > 0))
        return true;
    if (!settled)
        return false;
    const char *field = ChooserField(app);
    if (m_phase == Phase::kBefore) {
        // An earlier event may have closed the chooser: then nothing is typed into it.
        m_phase = field ? Phase::kTyping : Phase::kIdle;
        if (field) {
            m_expected = AfterTyping(field, ChooserCaret(app), m_typed);
            ++m_typedNames;
        }
        return true;
    }
    m_phase = Phase::kIdle;
    if (field) {
        EXPECT_EQ(field, m_expected) << "the scene chooser's name after typing \"" << m_typed << "\"";
        ++m_compared;
    }
    return true;
}

void CTypedNameCheck::Sent()
{
    if (m_phase == Phase::kTyping && m_eventsLeft > 0)
        --m_eventsLeft;
}
