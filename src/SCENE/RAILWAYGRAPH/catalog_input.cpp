/*
 * Reads tokens from a lexer bound to a file reader and turns them into typed values. Every read
 * except NextString frees a string or identifier token's text at once, so only NextString passes
 * text to the caller. Open must come before any read, and only once. The destructor closes and
 * deletes the lexer and, when Open made one, the reader.
 */
#include "SCENE/RAILWAYGRAPH/catalog_input.h"

#include "COMMON/reader.h"
#include "COMMON/reporters.h"

#include <cstdlib>
#include <new>

namespace {

void FreeText(const t_token &token)
{
    // Only string and identifier tokens own text; the others keep a number in their value.
    if (token.kind == kTokenString || token.kind == kTokenIdentifier)
        std::free(token.value.text);
}

}  // namespace

CCatalogInput::CCatalogInput(CLexerBase *lexer) : m_lexer(lexer), m_reader(nullptr)
{
    ASSERT(m_lexer);
}

CCatalogInput::~CCatalogInput()
{
    m_lexer->Close();
    delete m_lexer;
    if (m_reader) {
        m_reader->Close();
        delete m_reader;
    }
}

int CCatalogInput::Open(const char *path)
{
    ASSERT(!m_reader);
    m_reader = new (std::nothrow) CFileReader;
    ASSERT(m_reader);
    // A reader that fails to open stays in m_reader for the destructor, and the assertion above
    // stops a second Open.
    if (!m_reader->Open(path, 0))
        return 0;
    m_lexer->Open(m_reader);
    return 1;
}

t_token CCatalogInput::NextWithoutText()
{
    t_token token = m_lexer->NextToken();
    FreeText(token);
    return token;
}

char *CCatalogInput::NextString()
{
    t_token token = m_lexer->NextToken();
    if (token.kind == kTokenString)
        return token.value.text;
    FreeText(token);
    return nullptr;
}

int32_t CCatalogInput::NextKind()
{
    return NextWithoutText().kind;
}

bool CCatalogInput::NextInteger(int32_t *value)
{
    t_token token = NextWithoutText();
    if (token.kind != kTokenInteger)
        return false;
    *value = token.value.integer;
    return true;
}

bool CCatalogInput::NextNumber(double *value)
{
    t_token token = NextWithoutText();
    // An INTEGER widens to double, so "3" and "3.0" both give 3.
    if (token.kind == kTokenInteger)
        *value = token.value.integer;
    else if (token.kind == kTokenReal)
        *value = token.value.real;
    else
        return false;
    return true;
}

bool CCatalogInput::NextReal(double *value)
{
    t_token token = NextWithoutText();
    if (token.kind != kTokenReal)
        return false;
    *value = token.value.real;
    return true;
}

int32_t CCatalogInput::PeekKind()
{
    t_token token = m_lexer->NextToken();
    // The token goes back with its text, which the next read takes or frees.
    m_lexer->Unget(token);
    return token.kind;
}

bool CCatalogInput::ReadAssignedNumber(int32_t equals, double *value)
{
    // The number is read only when the first token is `equals`; otherwise a single token is
    // consumed.
    return NextKind() == equals && NextNumber(value);
}

int CCatalogInput::Line() const
{
    // 0 before Open has made a reader.
    return m_reader ? m_reader->line() : 0;
}

bool CCatalogInput::Failed() const
{
    return m_lexer->Failed();
}
