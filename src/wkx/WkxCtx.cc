#include "wkx/WkxCtx.h"

#include "wkx/WkxRecSym.h"
#include "xstd/Assert.h"

#include <map>
#include <ostream>
#include <string>
#include <utility>

namespace {

// A named context asks its parent both for its own name and for the key, and
// so does every named ancestor: without remembering answers, a lookup in
// nested named blocks would take time doubling with the depth. Nothing
// changes a table while a lookup runs, so answers hold until it returns.
using FindMemo = std::map<std::pair<const WkxCtx *, std::string>, std::unique_ptr<SymTblItem> *>;
FindMemo *TheFindMemo = nullptr;

} // namespace

WkxCtx *TheRootCtx = nullptr;

std::unique_ptr<SymTblItem> *WkxCtx::find(const String &key) {
    if (!TheFindMemo) {
        FindMemo memo;
        TheFindMemo = &memo;
        std::unique_ptr<SymTblItem> *const found = findUncached(key);
        TheFindMemo = nullptr;
        return found;
    }
    const auto memoKey = std::make_pair(this, std::string(key.cstr() ? key.cstr() : ""));
    const auto known = TheFindMemo->find(memoKey);
    if (known != TheFindMemo->end())
        return known->second;
    std::unique_ptr<SymTblItem> *const found = findUncached(key);
    (*TheFindMemo)[memoKey] = found;
    return found;
}

std::unique_ptr<SymTblItem> *WkxCtx::findUncached(const String &key) {
    if (theName.len() > 0) {
        if (std::unique_ptr<SymTblItem> *const member = findDotted(theName + "." + key))
            return member;
    }
    return key.chr('.') ? findDotted(key) : findLocal(key);
}

std::unique_ptr<SymTblItem> *WkxCtx::findDotted(const String &key) {
    const char *const dot = key.chr('.');
    Assert(dot);
    const int headLen = static_cast<int>(dot - key.cstr());
    std::unique_ptr<SymTblItem> *const head = findLocal(key(0, headLen));
    if (!head)
        return nullptr;
    SynSym *const value = (*head)->sym();
    if (!value || !value->isA("Rec"))
        return nullptr;
    // the slot may be written
    WkxRec *const rec = symAs<WkxRecSym>(*value, "Rec").rec();
    return rec ? rec->find(key(headLen + 1, key.len())) : nullptr;
}

std::unique_ptr<SymTblItem> *WkxCtx::findLocal(const String &key) {
    Assert(!key.chr('.'));
    if (std::unique_ptr<SymTblItem> *const slot = SynSymTbl::find(key))
        return slot;
    return theParent ? theParent->find(key) : nullptr;
}

std::ostream &WkxCtx::print(std::ostream &os, const String &prefix) const {
    if (theName.len() > 0)
        os << prefix << theName << ':' << std::endl;
    return SynSymTbl::print(os, prefix);
}

void WkxCtx::added(const int idx) {
    value(idx)->owner(this);
}

void WkxCtx::removed(const int idx) {
    value(idx)->owner(nullptr);
}
