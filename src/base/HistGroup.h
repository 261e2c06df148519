// A row of time histograms, one per group of some other quantity (a size, a use count).
#ifndef TYXA_BASE_HISTGROUP_H
#define TYXA_BASE_HISTGROUP_H

#include "base/LogStorable.h"
#include "base/TimeHist.h"
#include "xstd/Array.h"
#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>

class HistGroup : public LogStorable {
public:
    explicit HistGroup(int32_t aMaxSmth);

    void store(OLog &log) const override;
    // a stored group covering more than this one breaks the entry
    void load(ILog &log) override;
    // the largest quantity of group g
    virtual int32_t grpMax(int32_t g) const = 0;
    // the group of quantity q
    virtual int32_t grpIdx(int32_t q) const = 0;

    // maxGrp + 1 empty histograms into an empty group
    void configure(int32_t maxGrp);
    void reset();
    HistGroup &merge(const HistGroup &h);
    HistGroup &operator+=(const HistGroup &h) { return merge(h); }

    int32_t maxSmth() const { return theMaxSmth; }
    int32_t count() const { return theHists.count(); }
    // the histogram of group g
    TimeHist &hist(int32_t g);
    const TimeHist &hist(int32_t g) const;

    // groups with samples: their range, count, mean and 5 % to 100 % response times
    std::ostream &report(std::ostream &os, const String &title, int32_t firstValue,
                         const String &prefix) const;

protected:
    // halvings (whole division) of smth_off until it is 1 or less
    static int32_t Log2(int32_t smth_off);
    static int32_t Exp2(int32_t grp_off);

    Array<TimeHist> theHists;
    int32_t theMaxSmth; // the largest quantity covered
};

#endif
