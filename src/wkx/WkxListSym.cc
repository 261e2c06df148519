#include "wkx/WkxListSym.h"

#include "xstd/Assert.h"
#include "xstd/cfgMessage.h"

#include <ostream>

WkxListSym::WkxListSym(const String &aType) : ExpressionSym(aType) {}

WkxListSym::~WkxListSym() {
    while (!theItems.empty())
        theItems.pop();
}

bool WkxListSym::isA(const String &type) const {
    return type == "List" || ExpressionSym::isA(type);
}

std::ostream &WkxListSym::print(std::ostream &os, const String &prefix) const {
    const String itemPrefix = prefix + "    ";
    os << '[';
    for (int i = 0; i < count(); ++i) {
        if (i)
            os << ',';
        item(i)->print(os, itemPrefix);
    }
    return os << ']';
}

std::unique_ptr<SynSym> WkxListSym::dupe(const String &type) const {
    if (!isA(type))
        return nullptr;
    // The copy is a plain "List" whatever type name this list was made with.
    auto copy = std::make_unique<WkxListSym>("List");
    if (!copy->addAll(*this))
        return nullptr;
    return copy;
}

// Only a value that has no copy (undef()) is refused: the user's error, not ours.
void WkxListSym::addItem(const SynSym &item) {
    cfgMessage(item.loc()) << "cannot add `" << item.type() << "' item to `" << type() << "' list";
    cfgExit();
}

bool WkxListSym::append(const SynSym &item) {
    // Asks for a copy under the item's own type, so no conversion is requested; null is the
    // refusal that add() and addAll() act on.
    std::unique_ptr<SynSym> copy = item.clone(item.type());
    if (!copy)
        return false;
    addSym(std::move(copy));
    return true;
}

void WkxListSym::add(const SynSym &item) {
    if (!append(item))
        addItem(item);
}

int WkxListSym::addSym(std::unique_ptr<SynSym> item) {
    Assert(item);
    theItems.append(std::move(item));
    return count();
}

bool WkxListSym::addAll(const WkxListSym &other) {
    const int oldCount = count();
    const int otherCount = other.count(); // fixed, in case other is this list
    for (int i = 0; i < otherCount; ++i) {
        Assert(other.item(i));
        if (!append(*other.item(i))) {
            // New items sit at the end, so popping back to the old count undoes this call: if a
            // list of 3 took two items before the refusal, those two go.
            while (count() > oldCount)
                theItems.pop();
            return false;
        }
    }
    return true;
}
