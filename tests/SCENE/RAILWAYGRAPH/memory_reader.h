#pragma once

#include "COMMON/reader.h"

#include <gtest/gtest.h>

#include <string>

// A reader over text held in memory, for feeding parsers without files. It checks
// the push-back contract as it goes: only the character just read comes back, never
// the end of input, and at most two wait at a time.
class CMemoryReader : public CReader {
public:
    explicit CMemoryReader(std::string text) : m_text(std::move(text)) {}

    int Open(const char *, int) override { return 0; }

    int getc() override
    {
        if (m_position >= m_text.size()) {
            m_endReached = true;
            return -1;
        }
        if (m_pending > 0)
            --m_pending;
        int c = static_cast<unsigned char>(m_text[m_position++]);
        if (c == '\n')
            ++m_lines;
        return c;
    }

    void ungetch(int ch) override
    {
        if (m_position == 0 || ch != static_cast<unsigned char>(m_text[m_position - 1])) {
            ADD_FAILURE() << "pushed back " << ch << ", which was not the character just read";
            return;
        }
        if (++m_pending > 2)
            ADD_FAILURE() << "more than two characters pushed back";
        --m_position;
        if (ch == '\n')
            --m_lines;
    }

    int line() override { return m_lines + 1; }
    bool EndReached() const override { return m_endReached; }
    bool ReadFailed() const override { return false; }

    // How far the reader has got into the text.
    size_t Position() const { return m_position; }

private:
    std::string m_text;
    size_t m_position = 0;
    int m_lines = 0;
    int m_pending = 0;
    bool m_endReached = false;
};
