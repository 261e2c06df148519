// The abstract source of tokens that a parser reads.
#ifndef TYXA_WKX_GTOKENSRC_H
#define TYXA_WKX_GTOKENSRC_H

#include "wkx/LexToken.h"

class GTokenSrc {
public:
    virtual ~GTokenSrc() = default;

    // the token that next() made current
    const LexToken &token() const { return theToken; }

    // asks nextToken() for a token and makes it the current one
    const LexToken &next();

    virtual LexToken nextToken() = 0;

protected:
    LexToken theToken;
};

#endif
