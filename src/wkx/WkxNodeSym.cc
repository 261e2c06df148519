/*
 * Implements nodes whose type name, examined once at construction, decides whether isA() answers
 * as an expression or as a plain symbol; duplicates share the declared item.
 */
#include "wkx/WkxNodeSym.h"

WkxNodeSym::WkxNodeSym(const String &aType)
    : ExpressionSym(aType), isExpression(aType == "NopExpr" || aType == "Call") {}

WkxNodeSym::WkxNodeSym(const String &aType, SymTblItem *anItem) : WkxNodeSym(aType) {
    theItem = anItem;
}

bool WkxNodeSym::isA(const String &type) const {
    return isExpression ? ExpressionSym::isA(type) : SynSym::isA(type);
}

std::unique_ptr<SynSym> WkxNodeSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<WkxNodeSym>(*this) : nullptr;
}
