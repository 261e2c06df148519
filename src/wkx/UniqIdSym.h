// The configuration language's unique-identifier value.
#ifndef TYXA_WKX_UNIQIDSYM_H
#define TYXA_WKX_UNIQIDSYM_H

#include "base/UniqId.h"
#include "wkx/ExpressionSym.h"

#include <memory>

// Type "uniq_id", printed as UniqId prints; no operators.
class UniqIdSym : public ExpressionSym {
public:
    explicit UniqIdSym(const UniqId &aVal) : UniqIdSym(std::make_shared<const UniqId>(aVal)) {}
    // an identifier that is made later (once the identifier space is fixed);
    // copies share it, so they all see it once it is made
    explicit UniqIdSym(std::shared_ptr<const UniqId> aVal);
    UniqIdSym(const UniqIdSym &) = default;

    const UniqId &value() const { return *theVal; }

    bool isA(const String &type) const override;
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    std::unique_ptr<SynSym> dupe(const String &type) const override;

private:
    std::shared_ptr<const UniqId> theVal; // never null
};

#endif
