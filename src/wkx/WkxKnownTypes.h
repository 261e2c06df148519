// The type names that declarations may use and the records they start with.
#ifndef TYXA_WKX_WKXKNOWNTYPES_H
#define TYXA_WKX_WKXKNOWNTYPES_H

#include "xstd/String.h"

#include <memory>

class SynSym;

// One table, in the language's order, answers both which names are types and
// which object a declaration of each starts with.
class WkxKnownTypes {
public:
    static constexpr int Count = 32;

    // the name of the type at idx, in table order
    const char *operator[](int idx) const;
    // a known name alone or followed by "_distr", "[]" or "_distr[]"
    bool has(const String &name) const;
    // the default record of the type named exactly so; null for other types
    std::unique_ptr<SynSym> newObject(const String &name) const;
};

#endif
