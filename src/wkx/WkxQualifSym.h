// The qualifiers lmt, now and nmt, which say what a drawn time counts from.
#ifndef TYXA_WKX_WKXQUALIFSYM_H
#define TYXA_WKX_WKXQUALIFSYM_H

#include "wkx/ExpressionSym.h"

// Type "qualifier". "qualifier + time distribution" gives a qualified copy of
// the distribution.
class QualifSym : public ExpressionSym {
public:
    enum Kind { qfNone = 0, qfLmt = 1, qfNow = 2, qfNmt = 3 };

    explicit QualifSym(Kind aKind) : ExpressionSym("qualifier"), theKind(aKind) {}
    QualifSym(const QualifSym &) = default;

    Kind kind() const { return theKind; }

    bool isA(const String &type) const override;
    // "lmt", "now", "nmt", or nothing for qfNone
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    std::unique_ptr<SynSym> dupe(const String &type) const override;
    // "+" with a time distribution on the right
    std::unique_ptr<SynSym> bnOper(const String &op, const SynSym &arg) const override;

private:
    Kind theKind;
};

#endif
