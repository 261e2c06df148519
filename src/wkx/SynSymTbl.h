// A table of named, typed declarations, in insertion order.
#ifndef TYXA_WKX_SYNSYMTBL_H
#define TYXA_WKX_SYNSYMTBL_H

#include "wkx/SymTblItem.h"
#include "xstd/String.h"
#include "xstd/SymTbl.h"

#include <iosfwd>
#include <memory>

class SynSymTbl : public SymTbl<std::unique_ptr<SymTblItem>> {
public:
    SynSymTbl() = default;
    // deletes every item (with its value), then the keys
    ~SynSymTbl() override;

    // appends the item keyed by its name; gives the index
    int addItem(std::unique_ptr<SymTblItem> item);

    // one "<prefix><name> = <value>;" line per item; "undef()" for no value
    virtual std::ostream &print(std::ostream &os, const String &prefix) const;
};

#endif
