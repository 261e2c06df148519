#include "base/Histogram.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "xstd/Assert.h"
#include "xstd/gadgets.h"
#include "xstd/saturated.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <ostream>

// Has no slots until add() takes over another histogram's layout; record() asserts that this has
// happened.
Histogram::Histogram() : theValMin(-1), theValMax(-1), theBinMax(-1) {}

Histogram::Histogram(const int32_t aMin, const int32_t aMax, const int32_t n)
    : theValMin(aMin), theValMax(aMax), theBinMax(n + 1) {
    Assert(n >= 0);
    // Two slots more than n, for values below and above: n = 10 gives slots 0 to 11, with 1 to 10
    // inside.
    theBins.stretch(n + 2);
    theBins.memset(0);
}

Histogram::~Histogram() = default;

void Histogram::record(const int32_t value) {
    // a histogram without a layout has no slot to count in
    Assert(theBinMax > 0);
    theStats.record(value);
    const int64_t off = static_cast<int64_t>(value) - theValMin;
    if (off < 0) {
        theBins[0] = SaturatedSum(theBins[0], 1);
        return;
    }
    // offsets beyond int32 lie past the last index anyway
    const int32_t i = valIdx(off > INT32_MAX ? INT32_MAX : static_cast<int32_t>(off));
    const int32_t slot = i + 1 > theBinMax || i < 0 ? theBinMax : i + 1;
    theBins[slot] = SaturatedSum(theBins[slot], 1);
}

void Histogram::reset() {
    theStats.reset();
    theBins.memset(0);
}

Histogram &Histogram::add(const Histogram &h) {
    // While empty, this histogram gives up its own layout for that of h. The test must precede the
    // merge of the statistics, which changes the count it looks at.
    if (!theStats.count()) {
        theValMin = h.theValMin;
        theValMax = h.theValMax;
        theBinMax = h.theBinMax;
        theBins = Array<int32_t>();
        theBins.stretch(h.theBins.count());
        theBins.memset(0);
    }
    Assert(theValMin == h.theValMin);
    Assert(theValMax == h.theValMax);
    Assert(theBinMax == h.theBinMax);
    Assert(theBins.count() == h.theBins.count());
    theStats.merge(h.theStats);
    for (int i = 0; i < theBins.count(); ++i)
        theBins[i] = SaturatedSum(theBins[i], h.theBins[i]);
    return *this;
}

void Histogram::store(OLog &log) const {
    log.putInt(theValMin);
    log.putInt(theValMax);
    log.putInt(theBinMax);
    theStats.store(log);

    const int32_t binCount = theBins.count();
    int32_t nonZero = 0;
    if (theStats.count()) {
        for (int i = 0; i < binCount; ++i) {
            if (theBins[i])
                ++nonZero;
        }
    }
    // the threshold is a ratio of 0.8 to one percent of the slots
    const double onePercent = binCount * 0.01;
    // The first test avoids a division by zero when there are no slots. With 1000 slots one
    // percent is 10, so 4 filled slots are written as pairs (8 / 10 = 0.8) and 5 as the full
    // array.
    const bool sparse = onePercent == 0 || !nonZero || 2 * nonZero / onePercent <= 0.8;
    log.putFlag(sparse);
    if (!sparse) {
        log.putInts(theBins.items(), binCount);
        return;
    }
    log.putInt(binCount);
    log.putInt(nonZero);
    // Must write exactly the nonZero pairs announced above, as loadParts() reads that many.
    // Without samples nonZero stays 0 and the loop is skipped.
    for (int32_t i = 0; nonZero && i < binCount; ++i) {
        if (theBins[i]) {
            log.putInt(i);
            log.putInt(theBins[i]);
        }
    }
}

void Histogram::load(ILog &log) {
    // False means that the values read do not fit this histogram. A log that had already failed
    // yields true, so the entry is not broken a second time, and the check below still resets.
    if (!loadParts(log))
        log.breakEntry();
    // what a broken entry left half read is no record
    if (!log.good())
        reset();
}

bool Histogram::loadParts(ILog &log) {
    const int32_t vmin = log.getInt();
    const int32_t vmax = log.getInt();
    const int32_t bmax = log.getInt();
    theStats.load(log);
    // the slots not listed are empty, whatever they held before
    theBins.memset(0);
    // a damaged entry reads as zeros; ILog has reported it
    if (!log.good())
        return true;
    // Unlike add(), loading never adopts a foreign layout; the stored one must equal that of this
    // histogram.
    if (vmin != theValMin || vmax != theValMax || bmax != theBinMax)
        return false;

    if (!log.getFlag()) {
        log.getInts(theBins);
        return possibleBins();
    }

    const int32_t binCount = log.getInt();
    const int32_t nonZero = log.getCount(8); // bounded by the entry's bytes
    if (!log.good())
        return true;
    if (binCount != theBins.count())
        return false;
    for (int32_t i = 0; i < nonZero; ++i) {
        const int32_t pos = log.getInt();
        const int32_t cnt = log.getInt();
        if (!log.good())
            return true;
        // The position comes from the log, so it is checked before it is used as an index for
        // writing.
        if (pos < 0 || pos >= theBins.count())
            return false;
        theBins[pos] = cnt;
    }
    return possibleBins();
}

// Rejects negative slots and sums above the statistics' count, which keeps the running count in
// percentiles() rising and never above the total. The sum has 64 bits because many int32_t slots
// can exceed 32.
bool Histogram::possibleBins() const {
    int64_t sum = 0;
    for (int i = 0; i < theBins.count(); ++i) {
        if (theBins[i] < 0)
            return false;
        sum += theBins[i];
    }
    return sum <= theStats.count();
}

// Visits every slot in order, empty ones included, as a range from low up to but excluding high.
// Each low is the previous high, starting at -1, and accCount includes the slot itself. Without a
// layout theBinMax is -1 and nothing is visited.
template <class Visit> void Histogram::walkBins(Visit visit) const {
    Bin theBin;
    int64_t prevHigh = -1;
    int64_t acc = 0;
    for (int32_t i = 0; i <= theBinMax; ++i) {
        theBin.idx = i;
        Assert(theBin.idx >= 0);
        theBin.low = prevHigh;
        if (i == 0)
            theBin.high = theValMin;
        else if (i < theBinMax)
            theBin.high = static_cast<int64_t>(theValMin) + idxVal(i);
        else
            theBin.high = theValMax == INT32_MAX ? INT32_MAX : static_cast<int64_t>(theValMax) + 1;
        theBin.count = theBins[i];
        acc += theBin.count;
        theBin.accCount = acc;
        prevHigh = theBin.high;
        visit(theBin);
    }
}

// Merges neighbouring filled bins into a row until their share reaches the next multiple of pStep.
// Bins of 1, 1 and 2 samples with a step of 0.5 give two rows: the first two bins together, then
// the third. A merged row keeps the idx and low of its first bin.
void Histogram::percentiles(Array<Bin> &percs, const double pStep) const {
    Assert(!percs.count());
    Assert(pStep > 0);
    const int32_t total = theStats.count();
    // without samples counted there is no fraction to walk (and no end to it)
    if (total <= 0)
        return;
    int k = 1;
    Bin row;
    bool open = false;
    bool done = false;
    walkBins([&](const Bin &bin) {
        if (done || !bin.count)
            return;
        if (!open) {
            row = bin;
            open = true;
        } else {
            row.count = SaturatedSum(row.count, bin.count);
            row.high = bin.high;
            row.accCount = bin.accCount;
        }
        // compared in doubles on purpose: the tables print these boundaries;
        // the fraction stops at 1, so every row but the last passes a step
        done = row.accCount >= total;
        const double frac = done ? 1.0 : static_cast<double>(row.accCount) / total;
        // The done test closes the last row even if no fraction can reach the next multiple, as
        // with a step of 0.3, where k = 4 asks for 1.2.
        if (pStep * k <= frac || done) {
            // One row is appended per step passed, so a large bin repeats. With bins of 1, 1 and 2
            // and a step of 0.25, the last bin appears for both 0.75 and 1.
            do {
                percs.append(row);
                ++k;
            } while (pStep * k <= frac);
            open = false;
        }
    });
}

void Histogram::printTable(const double pStep, std::ostream &os) const {
    Array<Bin> rows;
    percentiles(rows, pStep);
    if (!rows.count())
        return;

    const int64_t h = rows.last().high;
    int w = 4;
    if (h >= 2) {
        // The factor is log10(2), so this is the number of digits less one, which the increment
        // below restores: 123456 gives 5, then 6. As h is at least 2, the logarithm's argument is
        // at least 1.
        w = static_cast<int>(std::log2(static_cast<double>(h - 1)) * 0.30102999566398119523);
        if (w < 4)
            w = 4;
    }
    ++w;

    os << "# bin" << ' ' << std::setw(w) << "min" << ' ' << std::setw(w) << "max"
       << "   count     %   acc% " << '\n';
    const int32_t total = theStats.count();
    int32_t lastIdx = -1;
    for (int i = 0; i < rows.count(); ++i) {
        const Bin &row = rows[i];
        // Skips the repeats that percentiles() appends when one row covers several steps.
        if (i > 0 && row.idx == lastIdx)
            continue;
        lastIdx = row.idx;
        os << std::setw(5) << row.idx << ' ' << std::setw(w) << row.low << ' ' << std::setw(w)
           << (row.high - 1) << ' ' << std::setw(7) << row.count << ' ' << std::setw(5)
           << Percent(row.count, total) << ' ' << std::setw(6) << Percent(row.accCount, total)
           << '\n';
    }
}

std::ostream &Histogram::report(std::ostream &os, const String &prefix) const {
    theStats.report(os, prefix);
    if (prefix)
        os << prefix;
    os << "hist:" << std::endl;
    printTable(0.01, os);
    return os << std::endl;
}
