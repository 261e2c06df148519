// A statistics sample to take during a phase: the "StatsSample" record.
#ifndef TYXA_WKX_STATSSAMPLESYM_H
#define TYXA_WKX_STATSSAMPLESYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <memory>

// Members: name (string), start (time), capacity (int).
class StatsSampleSym : public WkxRecSym {
public:
    StatsSampleSym();
    StatsSampleSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "StatsSample", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    String name() const;
    Time start() const;
    bool capacity(int &cap) const;
};

#endif
