#pragma once

#include "COMMON/tglist.h"

class CGFX2D;

// A single-line text field: characters with a caret, edited by key events (scan code
// plus character) and drawn with a blinking underscore caret. The text holds at most
// MAX_LENGTH characters; longer input is cut or refused.
class CLineEdit {
public:
    static constexpr int MAX_LENGTH = 126;
    static constexpr int BUFFER_SIZE = 128;

    // Starts empty with the caret at 0; then SetText(text) when text is not null.
    explicit CLineEdit(const char *text);
    virtual ~CLineEdit();
    CLineEdit(const CLineEdit &) = delete;
    CLineEdit &operator=(const CLineEdit &) = delete;

    // Replaces the text with the first MAX_LENGTH characters of text (null: empty); the
    // caret goes to the end. 1.
    virtual int SetText(const char *text);
    // Zero-fills all size bytes of out and copies the text: 1; 0 and nothing written when
    // the text and its terminator do not fit.
    virtual int GetText(char *out, int size);
    // The text as a zero-terminated string, valid until the next edit.
    virtual const char *GetBuffer();
    virtual void Clear();
    virtual void Reset();
    // Backspace, Left, Right, Delete, Home (199) and End (207) edit and move; any other
    // key inserts its character at the caret, unless it has none (0xFFFF), is a control
    // character or the text is full. 1.
    virtual int HandleKey(int scan, int ch);
    // Draws the last `visible` characters literally at (x, y) in glyphs width x height,
    // and the caret "_" after the drawn characters before it, during the first half of
    // every second of `time`. 1.
    virtual int Render(CGFX2D *gfx, float x, float y, int width, int height, int unused, int visible, float time);
    virtual void CaretToEnd();
    // Copies the text into the display buffer.
    virtual void UpdateBuffer();

    int GetCaret() const { return m_caret; }

private:
    // The node of the character at index (0..length - 1).
    TGList<char>::t_node *NodeAt(int index);

    TGList<char> m_text;
    char m_buffer[BUFFER_SIZE] = {};
    int m_displayLength = 0;
    int m_caret = 0;
};
