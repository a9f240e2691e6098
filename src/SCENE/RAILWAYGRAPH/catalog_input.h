#pragma once

#include "SCENE/RAILWAYGRAPH/lexer_base.h"

class CFileReader;

// A catalogue or railway file read in text mode through its lexer. The input owns
// the lexer and the file reader and closes and deletes both when it goes, whatever
// the reading ended with.
class CCatalogInput {
public:
    // Takes the lexer, made with new.
    explicit CCatalogInput(CLexerBase *lexer);
    ~CCatalogInput();
    CCatalogInput(const CCatalogInput &) = delete;
    CCatalogInput &operator=(const CCatalogInput &) = delete;

    // Opens the file at path (a system path, case-insensitive) and binds the lexer to
    // it; 0 when it cannot be opened.
    int Open(const char *path);

    // The text of the next token when it is a STRING, the caller's to free(); none
    // for any other token.
    char *NextString();

    // The kind of the next token, for where its text does not matter (it is freed).
    int32_t NextKind();

    // The value of the next token when it is an INTEGER; false for any other token.
    bool NextInteger(int32_t *value);

    // The value of the next token when it is an INTEGER or REAL; false for any other.
    bool NextNumber(double *value);

    // The value of the next token when it is a REAL (written with a decimal point);
    // false for any other, an INTEGER included.
    bool NextReal(double *value);

    // The kind of the next token, which stays to be read.
    int32_t PeekKind();

    // The lexer's "=" (of kind `equals`) and an INTEGER or REAL, whose value goes to
    // *value; false when the tokens are others.
    bool ReadAssignedNumber(int32_t equals, double *value);

    // The line the reading has reached, from 1.
    int Line() const;

    // True when the end of input came early: the lexer could not read the file to
    // its end.
    bool Failed() const;

private:
    // The next token with its text (if any) freed: the kind and a number remain.
    t_token NextWithoutText();

    CLexerBase *m_lexer;
    CFileReader *m_reader;
};
