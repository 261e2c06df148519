/*
 * Collects list items as strings that the option owns, and prints them or lends them out.
 */
#include "base/StrArrOpt.h"

#include <ostream>

StrArrOpt::StrArrOpt(OptGrp *aGroup, const String &aDef, const String &aHelp)
    : ListOpt(aGroup, aDef, aHelp, ',') {}

StrArrOpt::~StrArrOpt() = default;

std::ostream &StrArrOpt::report(std::ostream &os) const {
    for (int i = 0; i < theItems.count(); ++i) {
        if (i)
            os << ',';
        os << *theItems[i];
    }
    return os;
}

// Ownership stays with theItems, so the receiver must not delete the strings; earlier entries of
// the array are kept.
void StrArrOpt::copyTo(Array<String *> &array) const {
    for (int i = 0; i < theItems.count(); ++i)
        array.append(theItems[i].get());
}

bool StrArrOpt::addItem(const String &item) {
    theItems.append(std::make_unique<String>(item));
    return true;
}
