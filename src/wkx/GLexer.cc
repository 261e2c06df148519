#include "wkx/GLexer.h"

#include "xstd/cfgMessage.h"

#include <istream>

GLexer::GLexer(std::istream &aStream, const String &aFileName)
    : theStream(aStream), theFileName(aFileName) {
    // a stream that fails without reaching its end (a directory, say) is unreadable too
    if (theStream)
        getChar();
    // An empty input also fails its first read but has reached its end, so it passes and yields
    // just the end token.
    if (!theStream && !theStream.eof()) {
        cfgInternalMessage(__FILE__, __LINE__) << "cannot open `" << theFileName << "'";
        cfgExit();
    }
}

void GLexer::getChar() {
    // Must precede the read, while theChar is still the previous character; its initial newline
    // makes the first character of the input count as starting a line.
    theCharFirst = theChar == '\n';
    const std::istream::int_type c = theStream.get();
    if (c == std::istream::traits_type::eof() || !theStream) {
        theChar = -1;
        return;
    }
    theChar = static_cast<unsigned char>(std::istream::traits_type::to_char_type(c));
    if (theChar == '\n')
        ++theLine;
}

LexToken GLexer::nextToken() {
    for (;;) {
        LexToken token;
        token.reset();
        token.loc = pos();
        int state = theStartState;
        bool consumed = false;
        for (int next = transition(state, theChar); next >= 0; next = transition(state, theChar)) {
            token.append(static_cast<char>(theChar));
            token.atLineStart = theCharFirst;
            getChar();
            state = next;
            consumed = true;
        }

        const LexAccept &accept = theAcceptTbl[state];
        if (accept.id < 0) {
            // Token id 1 marks the end of input, and asking again gives it again.
            if (!consumed && theChar < 0) {
                token.id = 1;
                return token;
            }
            // Skipping a character that has no move from the start state guarantees progress.
            // After a partial match the stopping character is kept and begins the next token.
            if (!consumed)
                getChar();
            // the text is dropped; the position is where scanning stopped
            token.reset();
            token.id = 0;
            token.loc = pos();
            return token;
        }

        token.id = accept.id;
        if (accept.action)
            accept.action(token);
        // An id of 0 from the table or the action means skipped text, so scanning goes on; the
        // rejected text above also has id 0 but is returned to the caller.
        if (token.id != 0)
            return token;
    }
}
