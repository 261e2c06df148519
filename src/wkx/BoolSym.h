// The configuration language's boolean value.
#ifndef TYXA_WKX_BOOLSYM_H
#define TYXA_WKX_BOOLSYM_H

#include "wkx/ExpressionSym.h"

// Type "bool", printed "true" or "false".
class BoolSym : public ExpressionSym {
public:
    // Explicit, so a bool, or a pointer that would convert to one, does not silently become a
    // symbol.
    explicit BoolSym(bool aVal) : ExpressionSym("bool"), theVal(aVal) {}
    BoolSym(const BoolSym &) = default;

    bool value() const { return theVal; }

    bool isA(const String &type) const override;
    // The prefix is ignored, as the value is one word.
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    std::unique_ptr<SynSym> dupe(const String &type) const override;
    std::unique_ptr<SynSym> unOper(const String &op) const override;
    // "&&", "||", "^^" and "^" (exclusive or)
    std::unique_ptr<SynSym> bnOper(const String &op, const SynSym &arg) const override;

private:
    // No method here changes it; operators return new symbols.
    bool theVal;
};

#endif
