// The table distribution: weighted bins picked through a selector of bin indexes.
#ifndef TYXA_XSTD_TBLDISTR_H
#define TYXA_XSTD_TBLDISTR_H

#include "xstd/Array.h"
#include "xstd/DistrBin.h"
#include "xstd/RndDistr.h"
#include "xstd/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

class TblDistr : public RndDistr {
public:
    // The largest selector, and the smallest probability a bin may have in one table.
    static constexpr int TheIdxLmt = 10240;

    // Bin i holds value i with weight weights[i]; only positive weights make a bin.
    static std::unique_ptr<TblDistr> FromHistogram(const String &aName,
                                                   const Array<double> &weights);
    // As FromHistogram, but null instead of aborting when no weight is positive or the
    // weights would not fit a selector: for weights a user wrote.
    static std::unique_ptr<TblDistr> TryFromHistogram(const String &aName,
                                                      const Array<double> &weights);

    TblDistr(RndGen *aGen, const String &aName);
    explicit TblDistr(const String &aName) : TblDistr(nullptr, aName) {}
    ~TblDistr() override;

    const char *pdfName() const override { return "table"; }
    // Replaces the generator of the whole extras chain too.
    void rndGen(RndGen *aGen) override;
    double trial() override;
    double mean() const override { return -1; }
    double stdDev() const override { return 0; }
    // The table's name only.
    std::ostream &print(std::ostream &os) const override;

    const String &name() const { return theName; }
    int binCount() const { return theBins.count(); }
    const DistrBin &bin(int idx) const { return *theBins[idx]; }
    int selectorCount() const { return theBinSelector.count(); }
    int binIdx(int selectorPos) const { return theBinSelector[selectorPos]; }
    const TblDistr *extras() const { return theExtras; }
    // Selector entries and tables over the whole extras chain.
    int idxEntries() const;
    int depth() const;

    // Only before the table is made.
    void addBin(std::unique_ptr<DistrBin> bin);
    bool overlaps(const DistrBin &bin) const;
    // Normalizes and fills the selectors of this table and its extras chain.
    void make();
    // As make, but gives false instead of aborting when a selector would exceed TheIdxLmt
    // entries; the table is then half made and fit only for deletion.
    bool tryMake();
    std::ostream &printBins(std::ostream &os) const;

protected:
    bool makeOne(bool mustFit);
    void normalize();
    int selectorBase() const;
    int selectorSpace() const;
    void makeSelector();

private:
    static std::unique_ptr<TblDistr> WithBins(const String &aName, const Array<double> &weights);

    // a bound's place in the order of DistrBinBound's operator<=
    using BoundKey = std::pair<double, int>;
    static BoundKey KeyOf(const DistrBinBound &bound);
    // the sup bounds of disjoint bins, by their min bounds
    using BoundIndex = std::map<BoundKey, BoundKey>;
    bool overlapsIndexed(const DistrBin &bin) const;
    bool overlapsAny(const DistrBin &bin) const;

    class BinSelector : public Array<int16_t> {
    public:
        bool full() const { return count() >= capacity(); }
    };

    Array<std::unique_ptr<DistrBin>> theBins;
    // Loading checks each new bin against all earlier ones: an index of their
    // bounds makes that a lookup while no two bins overlap.
    BoundIndex theBoundIndex;
    bool theBoundsIndexed = true;
    BinSelector theBinSelector;    // empty until made
    TblDistr *theExtras = nullptr; // owned through the last bin
    String theName;
};

#endif
