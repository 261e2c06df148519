// A named scope of declarations, chained to the scope that encloses it.
#ifndef TYXA_WKX_WKXCTX_H
#define TYXA_WKX_WKXCTX_H

#include "wkx/SynSymTbl.h"
#include "xstd/String.h"

#include <iosfwd>
#include <memory>

// Inside the block of an object named R, a plain name x means the member R.x
// when R is a record with such a member, and otherwise the innermost
// declaration of x; parents apply their own names the same way.
class WkxCtx : public SynSymTbl {
public:
    // the root has an empty name and no parent; the parent must outlive this context
    WkxCtx(const String &aName, WkxCtx *aParent) : theName(aName), theParent(aParent) {}

    const String &name() const { return theName; }
    WkxCtx *parent() const { return theParent; }

    // the slot of the declaration or record member that key names; null when none
    std::unique_ptr<SymTblItem> *find(const String &key) override;

    // when named: prefix, the name and ":" on a line of their own; then the items
    std::ostream &print(std::ostream &os, const String &prefix) const override;

protected:
    // items of a context are owned by it; record members are owned by none
    void added(int idx) override;
    void removed(int idx) override;

private:
    // find without the memo of answers that one outermost lookup keeps
    std::unique_ptr<SymTblItem> *findUncached(const String &key);
    // H.T: the member T of the record that the declaration H holds
    std::unique_ptr<SymTblItem> *findDotted(const String &key);
    // a name without dots: this context's first item of that name, else the parent's find
    std::unique_ptr<SymTblItem> *findLocal(const String &key);

    String theName;
    WkxCtx *theParent;
};

// The context of the whole configuration; the interpreter makes and deletes it.
extern WkxCtx *TheRootCtx;

#endif
