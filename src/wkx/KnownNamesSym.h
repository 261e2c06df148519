// The names on the left side of a group assignment.
#ifndef TYXA_WKX_KNOWNNAMESSYM_H
#define TYXA_WKX_KNOWNNAMESSYM_H

#include "wkx/WkxArraySym.h"

// An array of "KnownCtxName" items; its copies stay of this kind.
class KnownNamesSym : public WkxArraySym {
public:
    explicit KnownNamesSym(const String &anItemType = "KnownCtxName") : WkxArraySym(anItemType) {}

    // also true for "KnownNames"
    bool isA(const String &type) const override;
    std::unique_ptr<WkxArraySym> makeEmpty(const String &anItemType) const override;
};

#endif
