// The interpreter's name nodes: names, qualified names, types and unary operators.
#ifndef TYXA_WKX_WKXNAMESYM_H
#define TYXA_WKX_WKXNAMESYM_H

#include "wkx/TokenSym.h"

// A token of its own type ("KnownCtxName", "CtxName", "ObjName", "UnOper" or
// "Type") whose spelling is the name and whose id is -1.
class WkxNameSym : public TokenSym {
public:
    WkxNameSym(const String &aKind, const String &aSpelling, const FileLoc &aLoc);
    WkxNameSym(const WkxNameSym &) = default;

    // a node of the same kind when isA(type) holds
    std::unique_ptr<SynSym> dupe(const String &type) const override;
};

#endif
