// The undefined value that undef() gives; assigning it unsets a name.
#ifndef TYXA_WKX_UNDEFOPEXPRSYM_H
#define TYXA_WKX_UNDEFOPEXPRSYM_H

#include "wkx/ExpressionSym.h"

// Type "undefined"; it has no value, no operators and no copies.
class UndefOpExprSym : public ExpressionSym {
public:
    UndefOpExprSym() : ExpressionSym("undefined") {}

    bool isA(const String &type) const override;
    // never a copy
    std::unique_ptr<SynSym> dupe(const String &type) const override;
};

#endif
