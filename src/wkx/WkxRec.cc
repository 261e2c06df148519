#include "wkx/WkxRec.h"

#include "wkx/WkxRecSym.h"
#include "xstd/Assert.h"

std::unique_ptr<SymTblItem> *WkxRec::find(const String &key) {
    const char *const dot = key.chr('.');
    if (!dot)
        return SynSymTbl::find(key);

    const int headLen = static_cast<int>(dot - key.cstr());
    std::unique_ptr<SymTblItem> *const head = SynSymTbl::find(key(0, headLen));
    if (!head)
        return nullptr;
    SynSym *const value = (*head)->sym();
    if (!value || !value->isA("Rec"))
        return nullptr;
    // the slot may be written
    WkxRec *const nested = symAs<WkxRecSym>(*value, "Rec").rec();
    return nested ? nested->find(key(headLen + 1, key.len())) : nullptr;
}

bool WkxRec::find(const String &key, SymTblItem *&item) {
    std::unique_ptr<SymTblItem> *const slot = find(key);
    item = slot ? slot->get() : nullptr;
    return item != nullptr;
}

SymTblItem *WkxRec::declared(const String &key) {
    SymTblItem *item = nullptr;
    const bool isDeclared = find(key, item);
    Assert(isDeclared);
    return item;
}

SymTblItem *WkxRec::add(const String &typeName, const String &name,
                        std::unique_ptr<SynSym> defaultValue) {
    auto item = std::make_unique<SymTblItem>(typeName, name);
    item->sym(std::move(defaultValue));
    // The plain pointer is taken before addItem() takes the item over, as the unique_ptr is null
    // afterwards.
    SymTblItem *const member = item.get();
    addItem(std::move(item));
    return member;
}

std::unique_ptr<WkxRec> WkxRec::clone() const {
    auto copy = std::make_unique<WkxRec>();
    for (int i = 0; i < count(); ++i) {
        const SymTblItem &member = *value(i);
        auto item = std::make_unique<SymTblItem>(member.typeName(), member.name());
        item->loc(member.loc());
        item->owner(member.owner());
        // An unset member is copied as a declaration without a value.
        if (member.sym())
            item->sym(member.sym()->clone(member.sym()->type()));
        copy->addItem(std::move(item));
    }
    return copy;
}
