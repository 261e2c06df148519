/*
 * Turns the image of an address range into blocks of its owner. split() has to succeed first: it
 * cuts the whole image into lexems, which the other methods then read through the shared cursor
 * theNext. The caller decides by peekChar() what comes next and either takes a lexem as literal
 * text with addStr() or tries parseRange(), which appends numeric blocks.
 */
#include "wkx/WkxNetAddrLexer.h"

#include "wkx/WkxNetAddrRange.h"
#include "xstd/Assert.h"
#include "xstd/gadgets.h"

#include <cstdint>
#include <cstring>

static bool isDigit(const char c) {
    return '0' <= c && c <= '9';
}

static bool isLetter(const char c) {
    return ('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z');
}

WkxNetAddrLexer::WkxNetAddrLexer(WkxNetAddrRange *const anOwner, const String &anImage)
    : theOwner(anOwner), theImage(anImage) {
    Assert(theOwner && theImage);
    theLexems.resize(theImage.len());
}

bool WkxNetAddrLexer::split() {
    const char *const text = theImage.cstr();
    const int len = theImage.len();
    int pos = 0;
    while (pos < len) {
        Lexem lexem;
        lexem.beg = pos;
        if (isDigit(text[pos])) {
            while (pos < len && isDigit(text[pos]))
                ++pos;
        } else if (isLetter(text[pos])) {
            while (pos < len && isLetter(text[pos]))
                ++pos;
        } else if (text[pos] && std::strchr("-.:[]", text[pos])) {
            // The test for a zero character matters, since strchr would also find the terminating
            // zero of its list.
            ++pos;
        } else {
            return false;
        }
        lexem.end = pos;
        theLexems.append(lexem);
    }
    return true;
}

const WkxNetAddrLexer::Lexem &WkxNetAddrLexer::lexemAt(const int pos) const {
    Assert(pos >= 0 && theNext + pos < theLexems.count());
    return theLexems[theNext + pos];
}

char WkxNetAddrLexer::peekChar(const int pos) const {
    // No lexem starts with a zero character, as split() refuses it, so 0 marks the end without
    // ambiguity.
    if (theNext + pos >= theLexems.count())
        return 0;
    return theImage.cstr()[lexemAt(pos).beg];
}

void WkxNetAddrLexer::skip(const int n) {
    Assert(n >= 0 && theNext + n <= theLexems.count());
    theNext += n;
}

void WkxNetAddrLexer::addStr() {
    const Lexem &lexem = lexemAt(0);
    theOwner->addStrBlock(theImage(lexem.beg, lexem.end));
    skip(1);
}

bool WkxNetAddrLexer::intAt(const int pos, int32_t &value) const {
    const Lexem &lexem = lexemAt(pos);
    Assert(isDigit(theImage.cstr()[lexem.beg]));
    // only the run itself: the conversion would read "0x5" on as hexadecimal
    const String digits = theImage(lexem.beg, lexem.end);
    int v = 0;
    // the block's end, one past its last value, must still fit
    if (!isInt(digits.cstr(), v) || v >= INT32_MAX)
        return false;
    value = v;
    return true;
}

bool WkxNetAddrLexer::parseRange() {
    if (!isDigit(peekChar(0)))
        return false;
    int32_t lo = 0;
    if (!intAt(0, lo)) {
        // A plain false would let the caller take the digits as literal text; the flag makes it
        // give up instead.
        isMalformed = true;
        return false;
    }
    if (peekChar(1) != '-') {
        theOwner->addNumBlock(lo, lo + 1);
        skip(1);
        return true;
    }
    // Nothing is dropped here, so after a "." the "5", "-" and "x" of "5-x" can still become
    // literal blocks.
    if (!isDigit(peekChar(2)))
        return false;
    int32_t last = 0;
    if (!intAt(2, last) || last < lo) {
        isMalformed = true;
        return false;
    }
    // Blocks are half-open: "1-3" is stored as lo 1 and hi 4.
    theOwner->addNumBlock(lo, last + 1);
    skip(3);
    return true;
}

bool WkxNetAddrLexer::parseRanges() {
    bool read = false;
    while (parseRange())
        read = true;
    return read;
}
