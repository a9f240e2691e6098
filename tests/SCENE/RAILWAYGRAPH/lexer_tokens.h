/*
 * Turns tokens from a CTableLexer into plain values that tests can compare and print, and runs
 * text through a lexer to collect them. Take copies the one value a raw t_token's kind uses and
 * frees its text. LexAll pulls tokens until the end of input. LexText wraps LexAll with Open and
 * Close on an in-memory reader. ExpectTokens checks a list of inputs against their expected
 * tokens. One lexer is reused across cases, so each run must open and close it in turn.
 */
#pragma once

#include "SCENE/RAILWAYGRAPH/memory_reader.h"
#include "SCENE/RAILWAYGRAPH/table_lexer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// Tokens of any CTableLexer instance as tests compare them, and the runs of input
// through a lexer that produce them.

// A token as the tests compare it: only the value its kind gives meaning to counts.
struct t_expected_token {
    // Kind decides which of integer, real or text is compared and printed; the other two keep
    // their defaults and are ignored.
    int32_t kind;
    int32_t tokenClass;
    int32_t integer = 0;
    double real = 0.0;
    std::string text;

    // For example, Int(3) equals any integer-kind token of the same class holding 3, whatever its
    // real or text fields say. Keywords, single characters, errors and the end are compared by
    // kind and class alone.
    bool operator==(const t_expected_token &other) const
    {
        if (kind != other.kind || tokenClass != other.tokenClass)
            return false;
        if (kind == kTokenInteger)
            return integer == other.integer;
        if (kind == kTokenReal)
            return real == other.real;
        if (kind == kTokenString || kind == kTokenIdentifier)
            return text == other.text;
        return true;
    }
};

// googletest uses this overload when an expectation on tokens fails, printing for example {kind K,
// class C, 3}, with the value only when the kind gives it meaning.
inline void PrintTo(const t_expected_token &token, std::ostream *out)
{
    *out << "{kind " << token.kind << ", class " << token.tokenClass;
    if (token.kind == kTokenInteger)
        *out << ", " << token.integer;
    if (token.kind == kTokenReal)
        *out << ", " << token.real;
    if (token.kind == kTokenString || token.kind == kTokenIdentifier)
        *out << ", " << testing::PrintToString(token.text);
    *out << "}";
}

// Unused value fields default to zero or empty, which is harmless because comparison ignores them.
inline t_expected_token Token(int32_t kind, int32_t tokenClass, int32_t integer = 0, double real = 0.0,
                       std::string text = "")
{
    return {kind, tokenClass, integer, real, std::move(text)};
}

// Keyword and single-character tokens carry no value; only their kind tells them apart.
inline t_expected_token Keyword(int32_t kind) { return Token(kind, kClassKeyword); }
inline t_expected_token Char(int32_t kind) { return Token(kind, kClassSingleChar); }
inline t_expected_token Int(int32_t value) { return Token(kTokenInteger, kClassValue, value); }
inline t_expected_token Real(double value) { return Token(kTokenReal, kClassValue, 0, value); }
inline t_expected_token Str(std::string text) { return Token(kTokenString, kClassValue, 0, 0.0, std::move(text)); }
inline t_expected_token Id(std::string text) { return Token(kTokenIdentifier, kClassIdentifier, 0, 0.0, std::move(text)); }
// An error token has class 0 and no value.
inline t_expected_token Bad() { return Token(kTokenError, 0); }

// Takes the token over as the tests compare it, freeing its text.
inline t_expected_token Take(t_token token)
{
    // Only the value member that matches the kind is read from the raw token.
    t_expected_token taken = Token(token.kind, token.tokenClass);
    if (token.kind == kTokenInteger)
        taken.integer = token.value.integer;
    if (token.kind == kTokenReal)
        taken.real = token.value.real;
    if (token.kind == kTokenString || token.kind == kTokenIdentifier) {
        // The caller owns the token's text and releases it here with std::free, so the copy must
        // come first and each raw token may be taken only once.
        taken.text = token.value.text;
        std::free(token.value.text);
    }
    return taken;
}

// Every token before the end of input. The end must come within a bound, and it
// must repeat.
inline std::vector<t_expected_token> LexAll(CTableLexer &lexer)
{
    std::vector<t_expected_token> tokens;
    // The 1000-token bound makes a lexer that never reports the end fail the test instead of
    // hanging it.
    for (int i = 0; i < 1000; ++i) {
        t_token token = lexer.NextToken();
        if (token.kind == kTokenEof) {
            EXPECT_EQ(token.tokenClass, kClassEnd);
            // A second call must report the end again; the end token itself is never added to the
            // list.
            EXPECT_EQ(lexer.NextToken().kind, kTokenEof);
            return tokens;
        }
        tokens.push_back(Take(token));
    }
    ADD_FAILURE() << "no end of input";
    return tokens;
}

inline std::vector<t_expected_token> LexText(CTableLexer &lexer, const std::string &text)
{
    CMemoryReader reader(text);
    // The reader lives only in this function, so the lexer must be closed before it goes out of
    // scope.
    lexer.Open(&reader);
    std::vector<t_expected_token> tokens = LexAll(lexer);
    lexer.Close();
    return tokens;
}

struct t_lex_case {
    std::string input;
    std::vector<t_expected_token> tokens;
};

inline void ExpectTokens(CTableLexer &lexer, const std::vector<t_lex_case> &cases)
{
    for (const t_lex_case &lexCase : cases) {
        SCOPED_TRACE(testing::PrintToString(lexCase.input));
        // SCOPED_TRACE labels any failure with the quoted input; each case also requires that the
        // lexer did not enter its failed state.
        EXPECT_EQ(LexText(lexer, lexCase.input), lexCase.tokens);
        EXPECT_FALSE(lexer.Failed());
    }
}
