// The symbol that the parser makes of every token it shifts.
#ifndef TYXA_WKX_TOKENSYM_H
#define TYXA_WKX_TOKENSYM_H

#include "wkx/SynSym.h"

class TokenSym : public SynSym {
public:
    TokenSym(const String &aSpelling, int anId) : TokenSym("Token", aSpelling, anId) {}

    const String &spelling() const { return theSpelling; }
    int id() const { return theId; }

    std::ostream &print(std::ostream &os, const String &prefix) const override;
    // tokens are never copied
    std::unique_ptr<SynSym> dupe(const String &type) const override;

protected:
    // for name nodes, which are tokens of their own types
    TokenSym(const String &aType, const String &aSpelling, int anId)
        : SynSym(aType), theSpelling(aSpelling), theId(anId) {}
    TokenSym(const TokenSym &) = default;

private:
    String theSpelling;
    int theId;
};

#endif
