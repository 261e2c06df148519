/*
 * Keeps one response-time histogram per group of another quantity, with subclasses mapping
 * quantities to groups through grpIdx() and grpMax(). configure() creates the histograms once,
 * before hist() can be used. Groups are merged index by index, which requires equal coverage and
 * equal counts.
 */
#include "base/HistGroup.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "xstd/Assert.h"

#include <iomanip>
#include <ostream>

HistGroup::HistGroup(const int32_t aMaxSmth) : theMaxSmth(aMaxSmth) {}

int32_t HistGroup::Log2(int32_t smth_off) {
    Assert(smth_off > 0);
    int32_t n = 0;
    // Rounds down: 8 and 9 both give 3.
    while (smth_off > 1) {
        smth_off /= 2;
        ++n;
    }
    return n;
}

int32_t HistGroup::Exp2(const int32_t grp_off) {
    Assert(grp_off >= 0);
    // Shifting by 31 would no longer fit a positive int32_t.
    Assert(grp_off < 31);
    return int32_t(1) << grp_off;
}

void HistGroup::configure(const int32_t maxGrp) {
    Assert(!theHists.count());
    Assert(maxGrp >= 0);
    theHists.stretch(maxGrp + 1);
}

TimeHist &HistGroup::hist(const int32_t g) {
    Assert(0 <= g && g < theHists.count());
    return theHists[g];
}

const TimeHist &HistGroup::hist(const int32_t g) const {
    Assert(0 <= g && g < theHists.count());
    return theHists[g];
}

void HistGroup::reset() {
    for (int i = 0; i < theHists.count(); ++i)
        theHists[i].reset();
}

HistGroup &HistGroup::merge(const HistGroup &h) {
    Assert(theMaxSmth == h.theMaxSmth);
    Assert(theHists.count() == h.theHists.count());
    for (int i = 0; i < theHists.count(); ++i)
        theHists[i].add(h.theHists[i]);
    return *this;
}

void HistGroup::store(OLog &log) const {
    log.putInt(theMaxSmth);
    log.putInt(theHists.count());
    for (int i = 0; i < theHists.count(); ++i)
        theHists[i].store(log);
}

void HistGroup::load(ILog &log) {
    // the group's own coverage stays: it is fixed by its kind
    const int32_t maxSmth = log.getInt();
    // Narrower stored coverage is accepted, wider is not. The return comes before the histograms
    // are read, so the present ones stay untouched.
    if (maxSmth > theMaxSmth) {
        log.breakEntry();
        return;
    }
    log.getArray(theHists, Histogram::TheMinStoreSize);
}

std::ostream &HistGroup::report(std::ostream &os, const String &title, const int32_t firstValue,
                                const String &prefix) const {
    if (prefix)
        os << prefix;
    os << "hist:" << '\n';
    os << "#   " << std::setw(4) << (title ? title.cstr() : "") << "              response_time"
       << '\n';
    os << "# min    max   count      mean";
    for (int p = 5; p <= 100; p += 5)
        os << ' ' << std::setw(2) << p << '%';
    os << '\n';

    int32_t prevMax = -1;
    bool printed = false;
    const int32_t lastGrp = grpIdx(theMaxSmth);
    // Bounded by the array as well as by the coverage, since load() may replace the array without
    // changing theMaxSmth.
    for (int32_t g = 0; g <= lastGrp && g < theHists.count(); ++g) {
        const TimeHist &h = theHists[g];
        if (!h.stats().count())
            continue;
        // Groups without samples are folded into the range of the next printed row. With group
        // maxima 1, 2, 4 and 8 and samples only in the first and last, the rows run from
        // firstValue to 1 and from 2 to 8.
        const int32_t from = printed ? prevMax + 1 : firstValue;
        os << std::setw(5) << from << ' ' << std::setw(6) << grpMax(g) << ' ' << std::setw(7)
           << h.stats().count() << ' ' << std::setw(9) << h.stats().mean();
        Array<Histogram::Bin> rows;
        h.percentiles(rows, 0.01);
        for (int p = 5; p <= 100; p += 5) {
            os << ' ' << std::setw(3);
            // With a step of 0.01, row p - 1 belongs to p percent, and its high end is exclusive,
            // hence the - 1. Rows run short when the bins hold fewer samples than the statistics
            // count: 50 of 100 leave "?" from 55% on.
            if (rows.count() >= p)
                os << (rows[p - 1].high - 1);
            else
                os << '?';
        }
        os << '\n';
        prevMax = grpMax(g);
        printed = true;
    }
    return os << std::endl;
}
