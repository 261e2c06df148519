// Lifetimes and uses of the connections closed in one way.
#ifndef TYXA_BASE_CONNCLOSESTATITEM_H
#define TYXA_BASE_CONNCLOSESTATITEM_H

#include "base/Log2Hist.h"
#include "base/LogStorable.h"
#include "base/TimeHist.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>

class ConnCloseStatItem : public LogStorable {
public:
    // "busy", "idle_local", "idle_foreign" or "other"
    static const char *KindName(int32_t kind);

    explicit ConnCloseStatItem(int32_t aKind = -1);

    int32_t kind() const { return theKind; }
    const TimeHist &ttlHist() const { return theTtl; }
    const Log2Hist &useHist() const { return theUse; }

    void record(const Time &ttl, int32_t uses);
    ConnCloseStatItem &merge(const ConnCloseStatItem &i);
    ConnCloseStatItem &operator+=(const ConnCloseStatItem &i) { return merge(i); }

    // the kind, the uses, then the lifetimes; another kind than the one this
    // item was made for breaks the entry
    void store(OLog &log) const override;
    void load(ILog &log) override;

    std::ostream &report(std::ostream &os, const String &prefix) const;

private:
    TimeHist theTtl; // milliseconds
    Log2Hist theUse; // transactions per connection, 0 to 16383
    int32_t theKind;
};

#endif
