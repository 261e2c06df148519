// The interpreter's structure nodes, the block used as a value and the procedure call.
#ifndef TYXA_WKX_WKXNODESYM_H
#define TYXA_WKX_WKXNODESYM_H

#include "wkx/ExpressionSym.h"

class SymTblItem;

// Typed by the phrase it stands for ("Code", "Statement", "PureDecl", ...).
// Only "NopExpr" and "Call" nodes are expressions; they have no operators.
class WkxNodeSym : public ExpressionSym {
public:
    explicit WkxNodeSym(const String &aType);
    // a "PureDecl" node: the item it declared, owned by its context
    WkxNodeSym(const String &aType, SymTblItem *anItem);
    WkxNodeSym(const WkxNodeSym &) = default;

    SymTblItem *item() const { return theItem; }

    bool isA(const String &type) const override;
    // a node of the same type when isA(type) holds
    std::unique_ptr<SynSym> dupe(const String &type) const override;

private:
    SymTblItem *theItem = nullptr;
    bool isExpression;
};

#endif
