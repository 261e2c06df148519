#include "wkx/WkxArraySym.h"

#include "xstd/Assert.h"
#include "xstd/TblDistr.h"
#include "xstd/UnifDistr.h"
#include "xstd/cfgMessage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

namespace {

String arrayTypeName(const String &itemType) {
    return itemType.len() > 0 ? itemType + "[]" : String("Array");
}

// every negative (or NaN) percentage means "none"
bool isSet(const double prob) {
    return prob >= 0;
}

// "int" of "int[]"; false for names without brackets
bool bracketedItemType(const String &type, String &itemType) {
    const char *const brackets = type.find("[]");
    if (!brackets)
        return false;
    itemType = type(0, static_cast<int>(brackets - type.cstr()));
    return true;
}

// the type an item takes in an array: the array's item type, or the item's
// own while the array has none
String itemTarget(const String &itemType, const SynSym &item) {
    return itemType.len() > 0 ? itemType : item.type();
}

// whether append() would take every item of items into an array of itemType,
// which learns its type as append() does; copies nothing
bool takesAll(String &itemType, const WkxListSym &items) {
    for (int i = 0; i < items.count(); ++i) {
        const SynSym &each = *items.item(i);
        if (each.isA("Array")) {
            if (!takesAll(itemType, symAs<WkxListSym>(each, "Array")))
                return false;
            continue;
        }
        const String target = itemTarget(itemType, each);
        if (!each.canCast(target))
            return false;
        itemType = target;
    }
    return true;
}

} // namespace

WkxArraySym::WkxArraySym(const String &anItemType)
    : WkxListSym(arrayTypeName(anItemType)), theItemType(anItemType) {}

WkxArraySym::~WkxArraySym() = default;

bool WkxArraySym::isA(const String &type) const {
    return type == "Array" || WkxListSym::isA(type);
}

std::ostream &WkxArraySym::print(std::ostream &os, const String &prefix) const {
    Array<double> shares;
    normProbs(shares);
    os << '[';
    for (int i = 0; i < count(); ++i) {
        if (i)
            os << ',';
        item(i)->print(os, prefix);
        Assert(shares[i] >= 0);
        os << ':' << shares[i] * 100 << '%';
    }
    return os << ']';
}

std::unique_ptr<SynSym> WkxArraySym::dupe(const String &type) const {
    String newItemType;
    if (!bracketedItemType(type, newItemType)) {
        if (!isA(type))
            return nullptr;
        newItemType = theItemType;
    }

    // A name with brackets asks for conversion, so "float[]" gives a float array; a plain "Array"
    // keeps the current item type. If one item cannot be converted, the whole copy is dropped.
    std::unique_ptr<WkxArraySym> copy = makeEmpty(newItemType);
    if (!copy->addAll(*this))
        return nullptr;
    for (int i = 0; i < theProbs.count(); ++i)
        copy->setProb(i, theProbs[i]);
    return copy;
}

bool WkxArraySym::convertsTo(const String &type) const {
    String newItemType;
    return bracketedItemType(type, newItemType) && takesAll(newItemType, *this);
}

void WkxArraySym::addItem(const SynSym &item) {
    cfgMessage(item.loc()) << "cannot add `" << item.type() << "' item to `"
                           << (theItemType.len() > 0 ? type() : String("yet-type-less"))
                           << "' array";
    cfgExit();
}

bool WkxArraySym::append(const SynSym &item) {
    if (item.isA("Array")) {
        if (addAll(symAs<WkxListSym>(item, "Array")))
            return true;
        theProbs.count(count()); // the items addAll took back
        return false;
    }

    const String target = itemTarget(theItemType, item);
    std::unique_ptr<SynSym> copy = item.clone(target);
    if (!copy)
        return false;
    if (theItemType.len() == 0) {
        theItemType = target;
        setType(arrayTypeName(target));
    }
    addSym(std::move(copy));
    return true;
}

std::unique_ptr<WkxArraySym> WkxArraySym::makeEmpty(const String &anItemType) const {
    return std::make_unique<WkxArraySym>(anItemType);
}

void WkxArraySym::add(const SynSym &item, const double prob) {
    const int oldCount = count();
    add(item);
    if (count() > oldCount) {
        setProb(count() - 1, prob);
        return;
    }
    // an empty array item: the percentage would land on an earlier item or nowhere
    if (isSet(prob)) {
        cfgMessage(item.loc()) << "cannot give a percentage to an empty array";
        cfgExit();
    }
}

int WkxArraySym::addSym(std::unique_ptr<SynSym> item) {
    const int newCount = WkxListSym::addSym(std::move(item));
    while (theProbs.count() < newCount)
        theProbs.append(-1);
    return newCount;
}

void WkxArraySym::setProb(const int idx, const double prob) {
    while (theProbs.count() < count())
        theProbs.append(-1);
    Assert(0 <= idx && idx < count());
    theProbs[idx] = prob;
}

double WkxArraySym::prob(const int idx) const {
    Assert(0 <= idx && idx < theProbs.count());
    return theProbs[idx];
}

double WkxArraySym::sumProbs() const {
    Assert(count() == theProbs.count());
    double sum = 0;
    // A zero is a given percentage, not a missing one: 0.3, 0 and -1 give a sum of 0.3 and one
    // unset item.
    theUnsetCount = 0;
    for (int i = 0; i < theProbs.count(); ++i) {
        if (theProbs[i] > 0)
            sum += theProbs[i];
        else if (!isSet(theProbs[i]))
            ++theUnsetCount;
    }
    return sum;
}

void WkxArraySym::normProbs(Array<double> &out) const {
    const double sum = sumProbs();
    // The limit of 1.01 leaves room for rounding, so sums a little above 1 pass.
    if (sum >= 1.01) {
        cfgMessage(loc()) << "array probabilities add up to " << sum * 100
                          << "% which is more than 100%";
        cfgExit();
    }
    out = theProbs;
    // With no unset item the fractions go out as they are, even when they add up to less than 1.
    if (!theUnsetCount)
        return;
    // Fractions 0.3, -1 and -1 leave 0.7, so both unset items get 0.35. A sum between 1 and 1.01
    // would make the rest negative, hence the floor of 0.
    const double share = std::max(0.0, (1 - sum) / theUnsetCount);
    for (int i = 0; i < out.count(); ++i) {
        if (!isSet(out[i]))
            out[i] = share;
    }
}

bool WkxArraySym::warningDue() const {
    if (theWarned || !count())
        return false;
    // sumProbs() has to run first, since it refreshes the count tested after it.
    return sumProbs() <= 0.99 && !theUnsetCount;
}

void WkxArraySym::warnProbs() {
    if (!warningDue())
        return;
    const double sum = sumProbs();
    // before printing, which must not warn again
    theWarned = true;
    print(cfgMessage(loc()), "") << std::endl;
    cfgMessage(loc()) << "array probabilities (above) add up to " << sum * 100
                      << "% (not 100%) and no wild-card entries are present;"
                      << " missing percents will be spread out proportionally among array entries"
                      << std::endl;
}

void WkxArraySym::probs(Array<double> &out) {
    warnProbs();
    normProbs(out);
}

bool WkxArraySym::hasUnequalProbs() {
    warnProbs();
    // warnProbs() may return without counting, so the count is refreshed here. If no item has a
    // percentage, the shares are equal; this also covers the empty array, for which last() below
    // would have no element.
    sumProbs();
    if (theUnsetCount == count())
        return false;
    Array<double> shares;
    normProbs(shares);
    for (int i = 0; i < shares.count(); ++i) {
        if (std::fabs(shares[i] - shares.last()) >= 0.000001)
            return true;
    }
    return false;
}

std::unique_ptr<RndDistr> WkxArraySym::makeSelector(const String &name) {
    Assert(count() > 0);
    warnProbs();
    Array<double> shares;
    normProbs(shares);
    const bool anySet = theUnsetCount < count();
    // From here on each item counts as set. A second call for an array without percentages
    // therefore builds a table of equal shares instead of a UnifDistr.
    theProbs = shares;
    if (!anySet)
        return std::make_unique<UnifDistr>(0, count());

    bool anyShare = false;
    for (int i = 0; i < theProbs.count(); ++i)
        anyShare = anyShare || theProbs[i] > 0;
    if (!anyShare) {
        cfgMessage(loc()) << "array probabilities add up to 0%; no item can be selected";
        cfgExit();
    }
    // the user's shares decide the table's size, so its limits are configuration errors
    std::unique_ptr<TblDistr> selector = TblDistr::TryFromHistogram(name, theProbs);
    if (!selector) {
        cfgMessage(loc()) << "array items with percentages do not fit a selection table of "
                          << TblDistr::TheIdxLmt << " entries";
        cfgExit();
    }
    return selector;
}

void WkxArraySym::groupShares(const int n, Array<int> &shares) {
    Assert(n >= 0);
    Array<double> checked;
    probs(checked); // the warning and the over-100% check of every reader

    // Shares in billionths recover the percentages as written (70% is stored as
    // 0.7000000000000001), so every host rounds them alike. n < 2^31 and every
    // share is below 1.01, so n times a share fits 64 bits.
    const int64_t whole = 1000000000;
    int64_t setUnits = 0;
    for (int i = 0; i < theProbs.count(); ++i) {
        if (theProbs[i] > 0)
            setUnits += std::llround(theProbs[i] * whole);
    }
    const int64_t leftUnits = std::max<int64_t>(0, whole - setUnits);

    for (int i = 0; i < theProbs.count(); ++i) {
        int64_t num = leftUnits;
        // Unset items split the rest evenly: with 0.7, -1 and -1, leftUnits is 300000000 and den
        // 2000000000, so for n = 10 each gets 1.5 rounded up to 2. den is zero when no item is
        // unset, but then the branch below replaces it.
        int64_t den = whole * theUnsetCount;
        if (isSet(theProbs[i])) {
            num = std::llround(theProbs[i] * whole);
            den = whole;
        }
        // Adding den - 1 before dividing rounds up, so the counts may add up to more than n: the
        // example gives 7, 2 and 2. The cap matters when a share lies a little above 1: 1.005 of
        // 1000 would be 1005.
        const int64_t rounded = (n * num + den - 1) / den;
        shares.append(static_cast<int>(std::min<int64_t>(rounded, n)));
    }
}
