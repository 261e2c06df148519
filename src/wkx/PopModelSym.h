// Which objects robots ask for: the "PopModel" record.
#ifndef TYXA_WKX_POPMODELSYM_H
#define TYXA_WKX_POPMODELSYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/String.h"

#include <memory>

class PopDistr;

// Members: pop_distr (PopDistr), hot_set_frac (float), hot_set_prob (float).
class PopModelSym : public WkxRecSym {
public:
    PopModelSym();
    PopModelSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "PopModel", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // shared with the symbols and never deleted by them; null when unset
    const PopDistr *popDistr() const;
    bool hotSetFrac(double &frac) const;
    bool hotSetProb(double &prob) const;
};

#endif
