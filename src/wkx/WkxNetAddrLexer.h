// Cuts the image of an address range into lexems and reads them into blocks.
#ifndef TYXA_WKX_WKXNETADDRLEXER_H
#define TYXA_WKX_WKXNETADDRLEXER_H

#include "xstd/Array.h"
#include "xstd/String.h"

#include <cstdint>

class WkxNetAddrRange;

// Lexems are maximal runs of digits, maximal runs of letters, and the single
// characters "-", ".", ":", "[" and "]". They are read front to back and dropped.
class WkxNetAddrLexer {
public:
    WkxNetAddrLexer(WkxNetAddrRange *anOwner, const String &anImage);

    // false when the image holds a character no lexem takes
    bool split();

    // the first character of the lexem that many places ahead; 0 beyond the end
    char peekChar(int pos) const;
    // drops n lexems
    void skip(int n);
    // hands the current lexem to the owner as a literal block and drops it
    void addStr();
    // the value of a digit lexem (a leading 0 reads as octal as far as it can);
    // false when it does not fit the range bounds
    bool intAt(int pos, int32_t &value) const;

    // Reads "a" or "a-b" at the current lexem into a numeric block. False, reading
    // nothing, when the lexems there are no such range; an end below the start
    // makes the text malformed instead.
    bool parseRange();
    // reads every numeric range that follows at once; false when none was read
    bool parseRanges();

    // a range that can belong to no address was met
    bool malformed() const { return isMalformed; }

private:
    struct Lexem {
        int beg = 0; // offsets into theImage
        int end = 0;
    };

    const Lexem &lexemAt(int pos) const;

    WkxNetAddrRange *theOwner;
    String theImage;
    // read from theNext on; every lexem is at least one character long, so the
    // text's length bounds their number
    Array<Lexem> theLexems;
    int theNext = 0;
    bool isMalformed = false;
};

#endif
