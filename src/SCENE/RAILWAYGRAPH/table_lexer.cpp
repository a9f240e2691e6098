#include "SCENE/RAILWAYGRAPH/table_lexer.h"

#include "COMMON/reader.h"
#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/lexer_numbers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char *const kFixedKindNames[kFirstKeyword] = {"EOF", "INTEGER", "REAL", "STRING", "IDENTIFIER", "REALD"};
const int32_t kFixedKindClasses[kFirstKeyword] = {kClassEnd,   kClassValue,      kClassValue,
                                                  kClassValue, kClassIdentifier, kClassValue};

constexpr int kEndOfInput = -1;

int LowerAscii(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// -1, 0 or 1 as text[0..length) sorts before, with or after the keyword, ignoring
// letter case; the shorter of two texts that agree sorts first.
int CompareNoCase(const char *text, int length, const char *keyword)
{
    for (int i = 0;; ++i) {
        int a = i < length ? LowerAscii(static_cast<unsigned char>(text[i])) : -1;
        int b = keyword[i] != '\0' ? LowerAscii(static_cast<unsigned char>(keyword[i])) : -1;
        if (a != b)
            return a < b ? -1 : 1;
        if (a == -1)
            return 0;
    }
}

// ASCII letters only: the text files' identifiers are plain words, whatever the
// desktop's code page counts as a letter.
bool StartsIdentifier(char c)
{
    int lower = LowerAscii(static_cast<unsigned char>(c));
    return (lower >= 'a' && lower <= 'z') || c == '_' || c == '.';
}

}  // namespace

CTableLexer::CTableLexer(const t_lexer_tables &tables) : m_tables(tables)
{
    // The keyword search relies on the order; a table out of order is a coding fault.
    for (int i = 1; i < tables.keywordCount; ++i) {
        const char *previous = tables.keywords[i - 1];
        ASSERT(CompareNoCase(previous, int(std::strlen(previous)), tables.keywords[i]) < 0);
    }
    ASSERT(tables.singleChars[0] == ' ');

    m_firstSingleKind = kFirstKeyword + tables.keywordCount;
    for (int &kind : m_singleKinds)
        kind = kNotFound;
    for (int i = 0; tables.singleChars[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(tables.singleChars[i]);
        m_singleKinds[c] = m_firstSingleKind + i;
        m_singleNames += char(c);
        m_singleNames += '\0';
    }
}

int CTableLexer::Open(CReader *reader)
{
    m_reader = reader;
    m_length = 0;
    m_stringLine = 0;
    m_failed = false;
    return 1;
}

void CTableLexer::Close()
{
}

CReader *CTableLexer::GetReader()
{
    return m_reader;
}

void CTableLexer::Unget(t_token token)
{
    m_pushedBack = token;
    m_hasPushedBack = true;
}

bool CTableLexer::Failed() const
{
    return m_failed;
}

int CTableLexer::LastKind() const
{
    return m_firstSingleKind + int(m_singleNames.size() / 2) - 1;
}

const char *CTableLexer::KindName(int kind)
{
    ASSERT(kind >= 0 && kind <= LastKind());
    if (kind < kFirstKeyword)
        return kFixedKindNames[kind];
    if (kind < m_firstSingleKind)
        return m_tables.keywords[kind - kFirstKeyword];
    return &m_singleNames[size_t(kind - m_firstSingleKind) * 2];
}

int CTableLexer::KindClass(int kind) const
{
    if (kind < 0)
        return 0;
    if (kind < kFirstKeyword)
        return kFixedKindClasses[kind];
    return kind < m_firstSingleKind ? kClassKeyword : kClassSingleChar;
}

int CTableLexer::FindKeyword(const char *text, int length) const
{
    int low = 0;
    int high = m_tables.keywordCount - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        int order = CompareNoCase(text, length, m_tables.keywords[middle]);
        if (order == 0)
            return kFirstKeyword + middle;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return kNotFound;
}

int CTableLexer::FindSingleChar(int c) const
{
    return c >= 0 && c <= 255 ? m_singleKinds[c] : kNotFound;
}

int CTableLexer::ClassifySymbol(const char *text, int length)
{
    int keyword = FindKeyword(text, length);
    if (keyword != kNotFound)
        return keyword;
    if (ParseWholeInteger(text, length, &m_lastInteger))
        return kTokenInteger;
    switch (ParseWholeDecimal(text, length, &m_lastReal)) {
    case kDecimalValue:
        return kTokenReal;
    case kDecimalOutOfRange:
        // A number no double holds is no identifier either, even when it starts
        // with a point.
        return kTokenError;
    case kNotDecimal:
        break;
    }
    return length > 0 && StartsIdentifier(text[0]) ? kTokenIdentifier : kTokenError;
}

t_token CTableLexer::MakeToken(int kind) const
{
    t_token token;
    std::memset(&token, 0, sizeof token);
    token.kind = kind;
    token.tokenClass = KindClass(kind);
    return token;
}

t_token CTableLexer::TextToken(int kind)
{
    char *text = static_cast<char *>(std::malloc(size_t(m_length) + 1));
    if (text == nullptr) {
        std::fputs("parse_error: not enough memory.\n", stderr);
        return Fail();
    }
    std::memcpy(text, m_symbol, size_t(m_length));
    text[m_length] = '\0';
    t_token token = MakeToken(kind);
    token.value.text = text;
    return token;
}

// The message is already written; the rest of the input is given up.
t_token CTableLexer::Fail()
{
    m_failed = true;
    return MakeToken(kTokenError);
}

// A read that failed is no end of the file: what it cut off is unknown, so the input is
// given up as at a lexical failure (whoever refused the read has said why).
t_token CTableLexer::EndOfInput()
{
    return m_reader->ReadFailed() ? Fail() : MakeToken(kTokenEof);
}

int CTableLexer::Peek()
{
    int c = m_reader->getc();
    // The end of input repeats by itself, so only a real character goes back.
    if (c != kEndOfInput)
        m_reader->ungetch(c);
    return c;
}

bool CTableLexer::SkipLineComment()
{
    int line = m_reader->line();
    while (m_reader->line() == line) {
        if (m_reader->getc() == kEndOfInput)
            return false;
    }
    return true;
}

// Called after the opening "/*", so its star cannot also close the comment. A byte 255
// in the comment is a character like any other, not the end of the input: the readers
// take the end as a clean end of file, so the railway file and the catalogues would
// load without everything after such a comment and report success, and the next save
// of the railway would write the shortened file back.
bool CTableLexer::SkipBlockComment()
{
    int previous = kEndOfInput;
    for (;;) {
        int c = m_reader->getc();
        if (c == kEndOfInput)
            return false;
        if (previous == '*' && c == '/')
            return true;
        previous = c;
    }
}

t_token CTableLexer::NextToken()
{
    if (m_hasPushedBack) {
        m_hasPushedBack = false;
        return m_pushedBack;
    }
    if (m_failed)
        return MakeToken(kTokenEof);
    ASSERT(m_reader != nullptr);

    for (;;) {
        int c = m_reader->getc();
        if (c == kEndOfInput)
            return EndOfInput();
        if (c == '\n' || c == '\t')
            continue;
        if (c == '/') {
            int next = Peek();
            if (next == '/') {
                if (!SkipLineComment())
                    return EndOfInput();
                continue;
            }
            if (next == '*') {
                m_reader->getc();
                if (!SkipBlockComment())
                    return EndOfInput();
                continue;
            }
        }
        int single = FindSingleChar(c);
        if (single != kNotFound) {
            if (c == ' ')
                continue;
            return MakeToken(single);
        }
        if (c == '"')
            return ReadString();
        return ReadSymbol(c);
    }
}

t_token CTableLexer::ReadString()
{
    m_stringLine = m_reader->line();
    m_length = 0;
    for (;;) {
        int c = m_reader->getc();
        if (c == kEndOfInput) {
            std::fputs("parse_error: STRING: unexpected end of file.\n", stderr);
            return Fail();
        }
        if (c == '"')
            return TextToken(kTokenString);
        if (m_length == kMaxString) {
            std::fprintf(stderr, "parse_error: string started on line %u too long\n", unsigned(m_stringLine));
            return Fail();
        }
        m_symbol[m_length++] = char(c);
    }
}

t_token CTableLexer::ReadSymbol(int first)
{
    m_length = 0;
    m_symbol[m_length++] = char(first);
    for (;;) {
        int c = m_reader->getc();
        // A symbol cut off by a failed read may be a shorter number than the file holds.
        if (c == kEndOfInput && m_reader->ReadFailed())
            return Fail();
        if (c == kEndOfInput || c == '\n' || c == '\t')
            break;
        if (c == '"' || FindSingleChar(c) != kNotFound) {
            m_reader->ungetch(c);
            break;
        }
        m_symbol[m_length++] = char(c);
        if (m_length > kMaxSymbol) {
            std::fputs("lex_error: symbol too long\n", stderr);
            return Fail();
        }
    }

    int kind = ClassifySymbol(m_symbol, m_length);
    if (kind == kTokenIdentifier)
        return TextToken(kind);
    t_token token = MakeToken(kind);
    if (kind == kTokenInteger)
        token.value.integer = m_lastInteger;
    else if (kind == kTokenReal)
        token.value.real = m_lastReal;
    return token;
}
