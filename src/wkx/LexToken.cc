#include "wkx/LexToken.h"

#include "xstd/cfgMessage.h"

#include <ostream>

void LexToken::reset() {
    id = -1;
    spelling = "";
    atLineStart = false;
}

void LexToken::append(const char c) {
    // Tested before the append, so character 4096 is accepted and character 4097 ends the run.
    if (spelling.len() >= MaxLen) {
        cfgMessage(loc) << "input token is already " << spelling.len() << " characters long";
        cfgExit();
    }
    spelling += c;
}

void LexToken::strip(const char c) {
    const char *const text = spelling.cstr();
    int beg = 0;
    int end = spelling.len();
    while (beg < end && text[beg] == c)
        ++beg;
    while (end > beg && text[end - 1] == c)
        --end;
    // A spelling made up of c alone leaves beg equal to end and becomes empty.
    if (beg > 0 || end < spelling.len())
        spelling = spelling(beg, end);
}
