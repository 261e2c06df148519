// A lexer of one input stream driven by a transition function and an accept table.
#ifndef TYXA_WKX_GLEXER_H
#define TYXA_WKX_GLEXER_H

#include "wkx/GTokenSrc.h"
#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>

// What a lexer state accepts: a token id (-1 nothing, 0 text to skip) and an
// optional action applied to the finished token; an action that sets the id
// to 0 makes the token skipped.
struct LexAccept {
    int id;
    void (*action)(LexToken &token);
};

class GLexer : public GTokenSrc {
public:
    // exits with -1 when the stream cannot be read; the stream must outlive the lexer
    GLexer(std::istream &aStream, const String &aFileName);

    const String &fileName() const { return theFileName; }
    // the line of the current (not yet consumed) character
    FileLoc pos() const { return FileLoc(theFileName, theLine); }

    // the longest run of characters with moves; never backs up
    LexToken nextToken() override;

    // the next state, or a negative value for no move; ch is -1 at end of input
    virtual int transition(int state, int ch) const = 0;

protected:
    void getChar();

    std::istream &theStream;
    String theFileName;
    int theStartState = -1;
    const LexAccept *theAcceptTbl = nullptr; // indexed by state

private:
    int32_t theLine = 1;
    // a byte read as unsigned (0..255), or -1 at end of input: a 0xFF byte is not the end
    int theChar = '\n';
    bool theCharFirst = false; // the current character is the first of its line
};

#endif
