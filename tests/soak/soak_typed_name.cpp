#include "soak_typed_name.h"

#include "MAIN/application.h"
#include "UI/line_edit.h"
#include "UI/ui_get_file_name.h"

#include <gtest/gtest.h>

namespace {

// The chooser's name field; null when no chooser is open.
const char *ChooserField(CApplication &app)
{
    auto *chooser = dynamic_cast<CUIGetFileName *>(app.Modules().GetChooser());
    return chooser ? chooser->GetName() : nullptr;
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
            m_expected = (field + m_typed).substr(0, CLineEdit::MAX_LENGTH);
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
