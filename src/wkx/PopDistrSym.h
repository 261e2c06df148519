// A popularity model as a configuration value.
#ifndef TYXA_WKX_POPDISTRSYM_H
#define TYXA_WKX_POPDISTRSYM_H

#include "wkx/ExpressionSym.h"

class PopDistr;

// The model is shared by every copy and never deleted here; null stands for
// an empty value.
class PopDistrSym : public ExpressionSym {
public:
    PopDistrSym(const String &aType, const PopDistr *aModel)
        : ExpressionSym(aType), theModel(aModel) {}
    PopDistrSym(const PopDistrSym &) = default;

    const PopDistr *popDistr() const { return theModel; }

    // also true for "PopDistr"
    bool isA(const String &type) const override;
    // the model's print or "<none>"
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    std::unique_ptr<SynSym> dupe(const String &type) const override;

private:
    const PopDistr *theModel;
};

#endif
