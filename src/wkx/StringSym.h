// The configuration language's text value.
#ifndef TYXA_WKX_STRINGSYM_H
#define TYXA_WKX_STRINGSYM_H

#include "wkx/ExpressionSym.h"
#include "xstd/String.h"

// Type "string", printed in double quotes without escaping; no operators.
class StringSym : public ExpressionSym {
public:
    explicit StringSym(const String &aVal) : ExpressionSym("string"), theVal(aVal) {}
    StringSym(const StringSym &) = default;

    const String &value() const { return theVal; }

    bool isA(const String &type) const override;
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    std::unique_ptr<SynSym> dupe(const String &type) const override;

private:
    String theVal;
};

#endif
