#include "wkx/ExpressionSym.h"

#include "xstd/Assert.h"
#include "xstd/NetAddr.h"
#include "xstd/cfgMessage.h"

#include <cmath>
#include <ostream>

bool ExpressionSym::isA(const String &type) const {
    return SynSym::isA(type) || type == "Expression";
}

std::unique_ptr<SynSym> ExpressionSym::unOper(const String &op) const {
    // No return statement is needed, since the callee is [[noreturn]].
    unsupportedUnary(op);
}

std::unique_ptr<SynSym> ExpressionSym::bnOper(const String &op, const SynSym &arg) const {
    unsupportedBinary(op, arg);
}

NetAddr ExpressionSym::netAddr() const {
    // addresses override this, so the check fails
    cast("addr");
    Assert(false);
    return NetAddr();
}

void ExpressionSym::checkDenominator(const bool nonZero) const {
    if (!nonZero) {
        cfgMessage(loc()) << "denominator is zero";
        cfgExit();
    }
}

void ExpressionSym::checkDenominator(const double x) const {
    // NaN compares false, so it fails as a virtual zero
    if (!(std::fabs(x) >= 1e-8)) {
        // An x of 5e-9 is reported as virtually zero and an exact 0 as plain zero, while 1e-8
        // itself passes.
        cfgMessage(loc()) << "denominator is " << (x == 0 ? "" : "[virtually] ") << "zero";
        cfgExit();
    }
}

void ExpressionSym::unsupportedUnary(const String &op) const {
    cfgMessage(loc()) << "type `" << type() << "' has no unary operator `" << op << "'";
    cfgExit();
}

void ExpressionSym::unsupportedBinary(const String &op, const SynSym &arg) const {
    cfgMessage(loc()) << "binary operator `" << op << "' cannot be applied to types `" << type()
                      << "' and `" << arg.type() << "'";
    cfgExit();
}

void ExpressionSym::overflow(const char *what, const String &op) const {
    cfgMessage(loc()) << what << " overflow as a result of `" << op << "'";
    cfgExit();
}
