/*
 * Also answers to "UndefOpExpr"; since dupe() gives null, clone() does too.
 */
#include "wkx/UndefOpExprSym.h"

bool UndefOpExprSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "UndefOpExpr";
}

std::unique_ptr<SynSym> UndefOpExprSym::dupe(const String &) const {
    return nullptr;
}
