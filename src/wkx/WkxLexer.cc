/*
 * Hands the language's start state and tables to GLexer and answers its state moves.
 */
#include "wkx/WkxLexer.h"

#include "xstd/Assert.h"

WkxLexer::WkxLexer(std::istream &aStream, const String &aDisplayName)
    : GLexer(aStream, aDisplayName) {
    theStartState = 1;
    theAcceptTbl = TheAccepts;
}

int WkxLexer::transition(const int state, const int ch) const {
    Assert(0 <= state && state < StateCount);
    // bytes outside the 7-bit range have no move anywhere
    if (ch < -1 || ch > 127)
        return -1;
    // End of input arrives as -1 and uses column 0, so each character sits one column higher: 'A'
    // (65) is in column 66.
    return TheTransitions[state][ch + 1];
}

void WkxLexer::StripSQuote(LexToken &token) {
    token.strip('\'');
}

void WkxLexer::StripDQuote(LexToken &token) {
    token.strip('"');
}

void WkxLexer::StripBQuote(LexToken &token) {
    token.strip('`');
}
