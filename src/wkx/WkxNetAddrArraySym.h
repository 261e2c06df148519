// The configuration language's address array "addr[]", printed as compact ranges.
#ifndef TYXA_WKX_WKXNETADDRARRAYSYM_H
#define TYXA_WKX_WKXNETADDRARRAYSYM_H

#include "wkx/WkxArraySym.h"
#include "xstd/Array.h"

#include <iosfwd>
#include <memory>
#include <string>

class SynSym;
class WkxNetAddrRange;

class WkxNetAddrArraySym : public WkxArraySym {
public:
    // empty, item type "addr"
    WkxNetAddrArraySym();

    // Items with equal shares fold into ranges: ['10.0.1-3.1','10.0.5.7:8080'].
    // Unequal shares print as any array does.
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    // an address array; a plain array for another item type
    std::unique_ptr<WkxArraySym> makeEmpty(const String &anItemType) const override;

    // the address item's unquoted text read into r
    static void toRange(const SynSym &item, WkxNetAddrRange &r);

private:
    std::string foldedText() const;

    // Copies of records share arrays, and each copy prints them: the folded
    // text is kept for as long as the items and their shares stay the same.
    mutable std::string theFolded;
    mutable Array<const SynSym *> theFoldedItems;
    mutable Array<double> theFoldedProbs;
};

#endif
