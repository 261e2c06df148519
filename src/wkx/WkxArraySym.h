// A typed list whose items may carry percentages, and the selections made from them.
#ifndef TYXA_WKX_WKXARRAYSYM_H
#define TYXA_WKX_WKXARRAYSYM_H

#include "wkx/WkxListSym.h"
#include "xstd/Array.h"
#include "xstd/RndDistr.h"
#include "xstd/String.h"

#include <iosfwd>
#include <memory>

// The first item fixes the item type; later items are converted to it.
// A percentage is kept as a fraction (0.3 for 30%); a negative one means none.
class WkxArraySym : public WkxListSym {
public:
    // the type name is the item type and "[]", or "Array" without one
    explicit WkxArraySym(const String &anItemType = String());
    ~WkxArraySym() override;

    // "Array", besides what a list accepts
    bool isA(const String &type) const override;
    // "[item:share%,...]" with the normalised shares
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    // converts every item when type names an item type ("float[]"); keeps the percentages
    std::unique_ptr<SynSym> dupe(const String &type) const override;
    bool convertsTo(const String &type) const override;
    // reports the item that cannot join; does not return
    void addItem(const SynSym &item) override;
    // flattens an array item; converts any other item to the item type
    bool append(const SynSym &item) override;
    // a new empty array of the same kind
    virtual std::unique_ptr<WkxArraySym> makeEmpty(const String &anItemType) const;

    using WkxListSym::add;
    // add, then the percentage (-1 for none) of the last item
    void add(const SynSym &item, double prob);
    // keeps one percentage per item
    int addSym(std::unique_ptr<SynSym> item);
    void setProb(int idx, double prob);
    // the percentage of item idx as given (negative: none)
    double prob(int idx) const;

    const String &itemType() const { return theItemType; }

    // the normalised shares: items without a percentage share what the others
    // leave; warns once when the shares fall short of 100% without such items
    void probs(Array<double> &out);
    // whether the normalised shares differ
    bool hasUnequalProbs();
    // the shares fall short of 100% without items that take the rest, and the
    // warning about that has not been given
    bool warningDue() const;
    // a distribution of item indexes, weighted by the shares
    std::unique_ptr<RndDistr> makeSelector(const String &name);
    // how many of n values each item receives in a group assignment:
    // n times its share, rounded up, computed exactly
    void groupShares(int n, Array<int> &shares);

protected:
    // the sum of the positive percentages; counts the items without one
    double sumProbs() const;
    void normProbs(Array<double> &out) const;
    void warnProbs();

    String theItemType;
    Array<double> theProbs;
    bool theWarned = false;
    mutable int theUnsetCount = 0; // as counted by the last sumProbs
};

#endif
