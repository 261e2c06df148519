#include "xstd/TblDistr.h"

#include "xstd/Assert.h"
#include "xstd/DistrBin.h"
#include "xstd/Rnd.h"
#include "xstd/TblDistrBin.h"
#include "xstd/ValDistrBin.h"

#include <cmath>
#include <ostream>
#include <vector>

std::unique_ptr<TblDistr> TblDistr::WithBins(const String &aName, const Array<double> &weights) {
    auto distr = std::make_unique<TblDistr>(aName);
    for (int i = 0; i < weights.count(); ++i) {
        // Bin indexes can differ from values: weights 0, 3, 1 give bin 0 for value 1 and bin 1 for
        // value 2.
        if (weights[i] > 0) {
            auto bin = std::make_unique<ValDistrBin>(i);
            bin->weight(weights[i]);
            distr->addBin(std::move(bin));
        }
    }
    return distr;
}

std::unique_ptr<TblDistr> TblDistr::FromHistogram(const String &aName,
                                                  const Array<double> &weights) {
    auto distr = WithBins(aName, weights);
    distr->make();
    return distr;
}

std::unique_ptr<TblDistr> TblDistr::TryFromHistogram(const String &aName,
                                                     const Array<double> &weights) {
    int positive = 0;
    for (int i = 0; i < weights.count(); ++i)
        positive += weights[i] > 0;
    // Both cases would fail an Assert further on: makeOne needs a bin, and addBin takes at most
    // TheIdxLmt.
    if (!positive || positive > TheIdxLmt)
        return nullptr;
    auto distr = WithBins(aName, weights);
    if (!distr->tryMake())
        return nullptr;
    return distr;
}

TblDistr::TblDistr(RndGen *aGen, const String &aName) : RndDistr(aGen), theName(aName) {}

TblDistr::~TblDistr() = default;

void TblDistr::rndGen(RndGen *aGen) {
    RndDistr::rndGen(aGen);
    if (theExtras)
        theExtras->rndGen(aGen);
}

double TblDistr::trial() {
    Assert(theBinSelector.count());
    const int i = theGen->trial() % theBinSelector.count();
    const int binIdx = theBinSelector[i];
    Assert(binIdx < theBins.count());
    const std::unique_ptr<DistrBin> &bin = theBins[binIdx];
    Assert(bin);
    return bin->trial();
}

std::ostream &TblDistr::print(std::ostream &os) const {
    return os << theName;
}

int TblDistr::idxEntries() const {
    int entries = 0;
    for (const TblDistr *t = this; t; t = t->theExtras)
        entries += t->theBinSelector.count();
    return entries;
}

int TblDistr::depth() const {
    int tables = 0;
    for (const TblDistr *t = this; t; t = t->theExtras)
        ++tables;
    return tables;
}

void TblDistr::addBin(std::unique_ptr<DistrBin> bin) {
    Assert(bin);
    Assert(theBins.count() < (1 << 15));
    Assert(theBins.count() < TheIdxLmt);
    Assert(!theBinSelector.count());
    // the extras holder, which has no bounds, comes after indexing has ended
    if (theBoundsIndexed) {
        if (overlapsIndexed(*bin)) {
            theBoundsIndexed = false;
            theBoundIndex.clear();
        } else {
            theBoundIndex[KeyOf(bin->minBound())] = KeyOf(bin->supBound());
        }
    }
    theBins.append(std::move(bin));
}

TblDistr::BoundKey TblDistr::KeyOf(const DistrBinBound &bound) {
    // at equal values: open above, closed, open below
    const int rank = bound.kind() == DistrBinBound::bkOpenAbove ? 0
                     : bound.kind() == DistrBinBound::bkClosed  ? 1
                                                                : 2;
    // A sup bound open above at 5 gives (5, 0) and a min bound closed at 5 gives (5, 1), so bins
    // that only meet there do not overlap.
    return BoundKey(bound.value(), rank);
}

bool TblDistr::overlaps(const DistrBin &bin) const {
    if (theBoundsIndexed ? overlapsIndexed(bin) : overlapsAny(bin))
        return true;
    return theExtras && theExtras->overlaps(bin);
}

// Of disjoint bins, the one with the greatest min bound not above the new
// sup bound also has the greatest sup bound among them: only it can reach
// the new bin.
bool TblDistr::overlapsIndexed(const DistrBin &bin) const {
    const BoundKey newMin = KeyOf(bin.minBound());
    const BoundKey newSup = KeyOf(bin.supBound());
    auto candidate = theBoundIndex.upper_bound(newSup);
    // With [1, 3] and [5, 8] indexed, [4, 6] finds [5, 8] and 4 <= 8: overlap. [3.5, 4] finds [1,
    // 3] and misses it. At begin() all indexed bins start above the new one.
    if (candidate == theBoundIndex.begin())
        return false;
    --candidate;
    return newMin <= candidate->second;
}

bool TblDistr::overlapsAny(const DistrBin &bin) const {
    const DistrBinBound newMin = bin.minBound();
    const DistrBinBound newSup = bin.supBound();
    for (int i = 0; i < theBins.count(); ++i) {
        const DistrBin *const old = theBins[i].get();
        // The extras holder has no bounds; its bins are searched through theExtras.
        if (!old->bounded())
            continue;
        if (old->contains(newMin) || old->contains(newSup) || bin.contains(old->minBound()) ||
            bin.contains(old->supBound()))
            return true;
    }
    return false;
}

void TblDistr::make() {
    // theExtras is read after makeOne because normalize creates it there; the loop thus reaches
    // tables that did not exist when it began.
    for (TblDistr *t = this; t; t = t->theExtras)
        t->makeOne(true);
}

bool TblDistr::tryMake() {
    for (TblDistr *t = this; t; t = t->theExtras) {
        if (!t->makeOne(false))
            return false;
    }
    return true;
}

bool TblDistr::makeOne(bool mustFit) {
    Assert(theBins.count());
    Assert(!theBinSelector.count());
    normalize();
    if (!mustFit && selectorSpace() > TheIdxLmt)
        return false;
    makeSelector();
    return true;
}

std::ostream &TblDistr::printBins(std::ostream &os) const {
    for (int i = 0; i < theBins.count(); ++i)
        theBins[i]->print(os);
    return os;
}

void TblDistr::normalize() {
    Assert(!theExtras);

    const int count = theBins.count();
    double total = 0;
    for (int i = 0; i < count; ++i)
        total += theBins[i]->weight();

    std::vector<bool> kept(count, false);
    int keptCount = 0;
    double asideWeight = 0;
    for (int i = count - 1; i >= 0; --i) {
        DistrBin *const bin = theBins[i].get();
        bin->probability(bin->weight() / total);
        // Of a total of 20000, weight 1 gives 0.512 and is set aside, weight 2 gives 1.024 and
        // stays.
        if (bin->probability() * TheIdxLmt >= 1) {
            kept[i] = true;
            ++keptCount;
        } else {
            asideWeight += bin->weight();
        }
    }
    // When every bin is that unlikely, all stay: setting them all aside would hand the same
    // bins on down the chain forever.
    if (!keptCount || keptCount == count)
        return;

    // The moved bins keep their weights and are normalized again by their own total: two of weight
    // 1 alone there get probability 0.5 each.
    auto extras = std::make_unique<TblDistr>(theGen, theName);
    Array<std::unique_ptr<DistrBin>> keptBins(keptCount + 1);
    for (int i = 0; i < count; ++i) {
        if (kept[i])
            keptBins.append(std::move(theBins[i]));
        else
            extras->addBin(std::move(theBins[i]));
    }
    theBins = std::move(keptBins);
    theBoundsIndexed = false; // the kept bins no longer match the index
    theBoundIndex.clear();

    auto holder = std::make_unique<TblDistrBin>(std::move(extras));
    // Taken before addBin moves the holder away; the holder goes on owning the table.
    theExtras = holder->dist();
    holder->weight(asideWeight);
    holder->probability(asideWeight / total);
    holder->rndGen(theGen);
    addBin(std::move(holder));
}

// The selector size: grows from the bin count until each bin's share is close to its
// probability, but not beyond TheIdxLmt less the bin count.
int TblDistr::selectorBase() const {
    const int b = theBins.count();
    // Rounding up adds less than one entry per bin, so an s up to lmt keeps the selector within
    // TheIdxLmt. With 6000 bins s starts at 6000, above lmt 4240, and the total can pass the
    // limit; tryMake checks for that.
    const int lmt = TheIdxLmt - b;
    int s = b;
    for (int i = 0; i < b && s < lmt; ++i) {
        const double p = theBins[i]->probability();
        // Probabilities 0.25 and 0.75 start with s = 2; 1/2 and 1/3 are too far from 0.25, 1/4
        // fits, and 3/4 fits too, so s = 4.
        while (s < lmt && std::fabs(std::ceil(s * p) / s - p) >= p * 0.00001)
            ++s;
    }
    return s;
}

int TblDistr::selectorSpace() const {
    // Must round as makeSelector does, or tryMake would pass a table that then fails its Assert.
    const int s = selectorBase();
    int space_tot = 0;
    for (int i = 0; i < theBins.count(); ++i)
        space_tot += static_cast<int>(std::ceil(s * theBins[i]->probability()));
    return space_tot;
}

void TblDistr::makeSelector() {
    const int space_min = selectorBase();
    std::vector<int> spaces(theBins.count());
    int space_tot = 0;
    for (int i = 0; i < theBins.count(); ++i) {
        const int space = static_cast<int>(std::ceil(space_min * theBins[i]->probability()));
        Assert(space > 0);
        spaces[i] = space;
        space_tot += space;
    }
    Assert(space_tot <= space_min + theBins.count());
    Assert(space_tot <= TheIdxLmt);

    theBinSelector.resize(space_tot);
    for (int i = 0; i < theBins.count(); ++i) {
        for (int slot = 0; slot < spaces[i]; ++slot) {
            Assert(!theBinSelector.full());
            // For 0.25 and 0.75 the entries are 0, 1, 1, 1. Their order does not matter, as trial
            // picks the position at random.
            theBinSelector.append(static_cast<int16_t>(i));
        }
    }
    Assert(theBinSelector.count() == space_tot);
}
