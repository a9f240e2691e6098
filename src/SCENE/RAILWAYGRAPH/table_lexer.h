#pragma once

#include "SCENE/RAILWAYGRAPH/lexer_base.h"

#include <string>

// What makes one file format's lexer: everything else is shared by CTableLexer.
struct t_lexer_tables {
    // Keyword spellings in ascending order of a comparison that lower-cases both
    // sides, so "_" sorts before every letter; the i-th has kind kFirstKeyword + i.
    const char *const *keywords;
    int keywordCount;
    // The one-character tokens, the blank first; they follow the last keyword's kind
    // in this order. Each ends a symbol; the blank is skipped like a tab.
    const char *singleChars;
};

// The lexer engine: "//" and "/* */" comments, double-quoted strings without escapes
// (line feeds kept), and symbols ended by white space, a quote or a one-character
// token, classified as keyword, INTEGER, REAL or IDENTIFIER. Each format is an
// instance that passes its tables to the constructor.
class CTableLexer : public CLexerBase {
public:
    static constexpr int kNotFound = -1;
    static constexpr int kMaxSymbol = 254;  // characters of a symbol
    static constexpr int kMaxString = 255;  // characters of a string literal

    int Open(CReader *reader) override;
    void Close() override;
    CReader *GetReader() override;
    t_token NextToken() override;
    void Unget(t_token token) override;
    const char *KindName(int kind) override;
    bool Failed() const override;

    // The highest kind of this instance (its last one-character token).
    int LastKind() const;

    // The keyword kind of text[0..length) in any letter case, or kNotFound.
    int FindKeyword(const char *text, int length) const;

    // The kind of character c (0..255) as a one-character token, or kNotFound.
    int FindSingleChar(int c) const;

protected:
    explicit CTableLexer(const t_lexer_tables &tables);

private:
    // The kind of the symbol text[0..length): a keyword, kTokenInteger (value in
    // m_lastInteger), kTokenReal (value in m_lastReal), kTokenIdentifier or kTokenError.
    int ClassifySymbol(const char *text, int length);
    int KindClass(int kind) const;
    t_token MakeToken(int kind) const;
    t_token TextToken(int kind);
    t_token Fail();
    // The token at the end of the input: EOF, or a failure when the read failed.
    t_token EndOfInput();
    t_token ReadString();
    t_token ReadSymbol(int first);
    bool SkipLineComment();
    bool SkipBlockComment();
    int Peek();

    CReader *m_reader = nullptr;
    t_token m_pushedBack = {};
    bool m_hasPushedBack = false;
    bool m_failed = false;

    char m_symbol[kMaxString + 1] = {};  // the current symbol or string literal
    int m_length = 0;
    int m_stringLine = 0;
    int32_t m_lastInteger = 0;
    double m_lastReal = 0.0;

    t_lexer_tables m_tables;
    int m_firstSingleKind = 0;
    int m_singleKinds[256];
    // Each one-character token's name: its character and a terminator.
    std::string m_singleNames;
};
