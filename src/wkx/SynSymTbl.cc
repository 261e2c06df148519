/*
 * Owns the declared items, keys them by their own names and prints them in index order.
 */
#include "wkx/SynSymTbl.h"

#include <ostream>

SynSymTbl::~SynSymTbl() {
    for (int i = 0; i < count(); ++i)
        value(i).reset();
}

int SynSymTbl::addItem(std::unique_ptr<SymTblItem> item) {
    // Copied first: the item is moved in the call below, and argument evaluation order is not
    // fixed.
    const String name = item->name();
    return add(name, std::move(item));
}

std::ostream &SynSymTbl::print(std::ostream &os, const String &prefix) const {
    for (int i = 0; i < count(); ++i) {
        const SymTblItem &item = *value(i);
        os << prefix << item.name() << " = ";
        if (item.sym())
            item.sym()->print(os, prefix);
        else
            os << "undef()";
        os << ';' << std::endl;
    }
    return os;
}
