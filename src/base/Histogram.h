// Samples counted in bins laid out by a subclass, with their aggregate and percentile table.
#ifndef TYXA_BASE_HISTOGRAM_H
#define TYXA_BASE_HISTOGRAM_H

#include "base/AggrStat.h"
#include "base/LogStorable.h"
#include "xstd/Array.h"
#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>

// Slot 0 counts values below theValMin; slot i + 1 counts values whose bin
// index is i; slot theBinMax also takes every index beyond it.
class Histogram : public LogStorable {
public:
    // A slot seen as a value range [low, high) with its count and the running
    // total up to it; a percentile row spans one or more such slots.
    struct Bin {
        int32_t idx = -1;  // slot (of a row: its first slot)
        int64_t low = -1;  // inclusive
        int64_t high = -1; // exclusive
        int32_t count = 0;
        int64_t accCount = 0; // counters of the slots up to this one
    };

public:
    // the fewest bytes a stored histogram takes: layout, empty aggregate, flag, two counts
    static constexpr int32_t TheMinStoreSize = 3 * 4 + 4 + 1 + 2 * 4;

    // no layout: no slots, layout fields -1
    Histogram();
    // n + 2 slots for the values from aMin meant to reach aMax
    Histogram(int32_t aMin, int32_t aMax, int32_t n);
    ~Histogram() override;

    void store(OLog &log) const override;
    // needs the stored layout already; a record of another layout, with slots
    // out of range or counting more samples than its aggregate, breaks the
    // entry and loads as reset
    void load(ILog &log) override;
    virtual void reset();
    virtual Histogram &add(const Histogram &h);
    Histogram &operator+=(const Histogram &h) { return add(h); }
    virtual const char *kind() const = 0;
    // the bin index of a value offset (value - theValMin, 0 or more)
    virtual int32_t valIdx(int32_t v) const = 0;
    // the smallest value offset of bin index i
    virtual int32_t idxVal(int32_t i) const = 0;

    void record(int32_t value);

    const AggrStat &stats() const { return theStats; }
    const Array<int32_t> &bins() const { return theBins; }
    int32_t valMin() const { return theValMin; }
    int32_t valMax() const { return theValMax; }
    int32_t binMax() const { return theBinMax; }

    // rows that each end where the samples counted pass the next multiple of
    // pStep: one row per step at most, and none after the count is reached
    void percentiles(Array<Bin> &percs, double pStep) const;
    void printTable(double pStep, std::ostream &os) const;
    // the aggregate's lines, "hist:" and the one-percent table, then an empty line
    std::ostream &report(std::ostream &os, const String &prefix) const;

protected:
    // false when the record read cannot be one of this layout
    bool loadParts(ILog &log);
    // no negative slot, and no more samples in the slots than in theStats
    bool possibleBins() const;
    // calls visit(bin) for slots 0 to theBinMax
    template <class Visit> void walkBins(Visit visit) const;

    Array<int32_t> theBins;
    AggrStat theStats;
    int32_t theValMin; // -1 without a layout
    int32_t theValMax; // -1 without a layout
    int32_t theBinMax; // -1 without a layout
};

#endif
