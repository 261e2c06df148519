#include "wkx/WkxNetAddrArraySym.h"

#include "wkx/WkxNetAddrRange.h"
#include "wkx/WkxNetAddrSym.h"
#include "xstd/Assert.h"

#include <ostream>
#include <sstream>

namespace {

// One position of the folded list: a range, or the text of an item that is no
// range text (an address without a host) or would not read back after merging;
// emptied positions hold neither.
struct Fold {
    std::unique_ptr<WkxNetAddrRange> range;
    String verbatim;

    bool filled() const { return range || verbatim; }
    bool canAbsorb(const Fold &other) const {
        return range && other.range && range->canMerge(*other.range);
    }
};

const WkxNetAddrSym &addrItem(const SynSym &item) {
    return symAs<WkxNetAddrSym>(item, "addr");
}

// buf is reused: a stream costs more to make than an item costs to print
std::string unquotedText(const SynSym &item, std::ostringstream &buf) {
    buf.str(std::string());
    addrItem(item).printUnquoted(buf);
    return buf.str();
}

// Whether the item may fold into ranges, or must print as it stands. Brackets
// do not print, so a bracketed block may not read back at all ("x.[5]-3"
// prints as x.5-3, whose end lies below its start). A one-value run prints
// without its "-" (".10-10-2" as .10-2), which would print another address.
bool foldable(const std::string &text, const WkxNetAddrRange &r) {
    const bool bracketed = text.find('[') != std::string::npos;
    if (!bracketed && text.find('-') == std::string::npos)
        return true;
    std::ostringstream buf;
    r.print(buf);
    if (!bracketed)
        return buf.str() == text;
    WkxNetAddrRange again;
    return again.parse(buf.str());
}

// every pass keeps an anchor that absorbs what it can; a pass without a merge ends
void foldRanges(Array<Fold> &list) {
    bool merged = true;
    while (merged) {
        merged = false;
        int anchor = 0;
        for (int pos = 1; pos < list.count() && !merged; ++pos) {
            if (!list[pos].filled())
                continue;
            if (!list[anchor].filled()) {
                ++anchor;
                continue;
            }
            if (list[anchor].canAbsorb(list[pos])) {
                list[anchor].range->merge(*list[pos].range);
                list[pos] = Fold();
                merged = true;
            } else {
                ++anchor;
            }
        }
    }
}

} // namespace

WkxNetAddrArraySym::WkxNetAddrArraySym() : WkxArraySym("addr") {}

std::ostream &WkxNetAddrArraySym::print(std::ostream &os, const String &prefix) const {
    // the check may warn about the shares once, which is why it is not const
    if (const_cast<WkxNetAddrArraySym *>(this)->hasUnequalProbs())
        return WkxArraySym::print(os, prefix);

    // a folded text is never empty: it has its brackets
    bool known = !theFolded.empty() && theFoldedItems.count() == count() &&
                 theFoldedProbs.count() == theProbs.count();
    for (int i = 0; known && i < count(); ++i)
        known = theFoldedItems[i] == item(i);
    for (int i = 0; known && i < theProbs.count(); ++i)
        known = theFoldedProbs[i] == theProbs[i];
    if (!known) {
        theFolded = foldedText();
        theFoldedItems = Array<const SynSym *>();
        for (int i = 0; i < count(); ++i)
            theFoldedItems.append(item(i));
        theFoldedProbs = theProbs;
    }
    return os << theFolded;
}

std::string WkxNetAddrArraySym::foldedText() const {
    Array<Fold> list;
    std::ostringstream buf;
    for (int i = 0; i < count(); ++i) {
        Assert(item(i));
        Assert(item(i)->isA("addr"));
        auto r = std::make_unique<WkxNetAddrRange>();
        const std::string text = unquotedText(*item(i), buf);
        if (!r->parse(text) || !foldable(text, *r)) {
            Fold odd;
            odd.verbatim = text.c_str();
            list.append(std::move(odd));
            continue;
        }
        if (list.empty() || !list.last().range || !list.last().range->canMerge(*r)) {
            Fold fresh;
            fresh.range = std::make_unique<WkxNetAddrRange>();
            list.append(std::move(fresh));
        }
        list.last().range->merge(*r);
    }
    foldRanges(list);

    std::ostringstream os;
    os << '[';
    bool first = true;
    for (int i = 0; i < list.count(); ++i) {
        if (!list[i].filled())
            continue;
        os << (first ? "'" : ",'");
        first = false;
        if (list[i].range)
            list[i].range->print(os);
        else
            os << list[i].verbatim;
        os << '\'';
    }
    os << ']';
    return os.str();
}

std::unique_ptr<WkxArraySym> WkxNetAddrArraySym::makeEmpty(const String &anItemType) const {
    // A copy as another item type ("Content[]") must convert every item, which
    // addresses refuse; an address array would take them as they are.
    if (anItemType.len() > 0 && anItemType != "addr")
        return std::make_unique<WkxArraySym>(anItemType);
    return std::make_unique<WkxNetAddrArraySym>();
}

void WkxNetAddrArraySym::toRange(const SynSym &item, WkxNetAddrRange &r) {
    std::ostringstream buf;
    addrItem(item).printUnquoted(buf);
    const bool parsed = r.parse(buf.str());
    Assert(parsed);
}
