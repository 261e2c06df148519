// A list of owned symbols of any types, in order: the argument lists of calls.
#ifndef TYXA_WKX_WKXLISTSYM_H
#define TYXA_WKX_WKXLISTSYM_H

#include "wkx/ExpressionSym.h"
#include "xstd/Array.h"
#include "xstd/String.h"

#include <iosfwd>
#include <memory>

class WkxListSym : public ExpressionSym {
public:
    explicit WkxListSym(const String &aType = "List");
    // deletes the items, last first
    ~WkxListSym() override;

    // "List", besides what an expression accepts
    bool isA(const String &type) const override;
    // "[", the items separated by ",", "]"
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    // a "List" of copies of the items
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // reports an item that append refused; does not return
    virtual void addItem(const SynSym &item);
    // appends a copy of the item; false when the item cannot be taken
    virtual bool append(const SynSym &item);

    // append, or addItem when append refuses
    void add(const SynSym &item);
    // appends that very symbol; gives the new count
    int addSym(std::unique_ptr<SynSym> item);
    // appends every item of the other list; on a refusal removes what this call added
    bool addAll(const WkxListSym &other);

    int count() const { return theItems.count(); }
    SynSym *item(int idx) const { return theItems[idx].get(); }

protected:
    Array<std::unique_ptr<SynSym>> theItems;
};

#endif
