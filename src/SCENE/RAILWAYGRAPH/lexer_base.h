#pragma once

#include <cstdint>

class CReader;

// Token kinds every lexer shares; an instance's keywords follow from kFirstKeyword in
// the order of its sorted keyword table, then its one-character tokens.
constexpr int32_t kTokenError = -1;  // a symbol that is no keyword, number or identifier
constexpr int32_t kTokenEof = 0;
constexpr int32_t kTokenInteger = 1;
constexpr int32_t kTokenReal = 2;
constexpr int32_t kTokenString = 3;
constexpr int32_t kTokenIdentifier = 4;
constexpr int32_t kTokenRealD = 5;  // named in the tables, never produced
constexpr int32_t kFirstKeyword = 6;

// The coarse class of a kind.
constexpr int32_t kClassKeyword = 0;
constexpr int32_t kClassSingleChar = 1;
constexpr int32_t kClassEnd = 2;
constexpr int32_t kClassValue = 3;  // number or string
constexpr int32_t kClassIdentifier = 4;

// One token, handed out by value. The text of a STRING or IDENTIFIER was allocated
// with malloc for the receiver, who frees it with free(). For other kinds the value
// is zero; for kTokenError the class is zero too.
struct t_token {
    int32_t kind;
    union {
        int32_t integer;
        double real;
        char *text;
    } value;
    int32_t tokenClass;
};

// One text-file format's tokenizer. Readers pull tokens with NextToken and look one
// token ahead with Unget.
class CLexerBase {
public:
    virtual ~CLexerBase() = default;

    // Binds the reader the characters come from and starts a new input; a token
    // that was pushed back stays. Returns 1.
    virtual int Open(CReader *reader) = 0;
    virtual void Close() = 0;

    // The bound reader.
    virtual CReader *GetReader() { return nullptr; }

    // The next token; kTokenEof at the end of input and for ever after a failure.
    virtual t_token NextToken() = 0;

    // The next NextToken returns this token without reading; one deep, a second
    // Unget replaces the first.
    virtual void Unget(t_token token) = 0;

    // The name of a kind of this lexer ("EOF", "INTEGER", ..., the keyword, the character).
    virtual const char *KindName(int kind) = 0;

    // True once the input could not be read to its end (an overlong symbol or
    // string, a string cut off by the end of the file, no memory for a text, a read
    // of the file that failed). The failing token is kTokenError, and the input then
    // ends: a reader that meets the end of input asks here before it reports success.
    virtual bool Failed() const = 0;
};
