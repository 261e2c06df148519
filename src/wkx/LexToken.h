// One token as a lexer hands it to its reader: where it starts, its id and its text.
#ifndef TYXA_WKX_LEXTOKEN_H
#define TYXA_WKX_LEXTOKEN_H

#include "xstd/FileLoc.h"
#include "xstd/String.h"

struct LexToken {
    // a spelling may hold this many characters; one more ends the run
    static constexpr int MaxLen = 4096;

    // no id yet (-1), an empty spelling, not at a line start
    void reset();
    // adds a character to the spelling; exits with -1 beyond MaxLen characters
    void append(char c);
    // removes every leading and every trailing c from the spelling
    void strip(char c);

    FileLoc loc; // where the token starts (or where scanning stopped)
    int id = -1; // -1 none yet, 0 unrecognised input, 1 end of input
    String spelling{""};
    bool atLineStart = false; // the last character taken was the first of its line
};

#endif
