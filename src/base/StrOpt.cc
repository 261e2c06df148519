/*
 * Holds a text and a flag that tells whether the text is a parsed "unique" still to be replaced.
 */
#include "base/StrOpt.h"

#include "base/UniqId.h"

#include <ostream>

StrOpt::StrOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, const String &aDefVal)
    : Opt(aGroup, aDef, aHelp), theValue(aDefVal) {}

bool StrOpt::parse(const String &name, const String &value) {
    if (!value)
        return BadValue("string value expected for the `", name, value);
    set(value);
    // Must come after set(), which clears the flag; a "unique" given straight to set() therefore
    // stays plain text.
    isUniquePending = value == "unique";
    return true;
}

std::ostream &StrOpt::report(std::ostream &os) const {
    return theValue ? os << theValue : os << "<none>";
}

void StrOpt::set(const String &text) {
    theValue = text;
    isUniquePending = false;
}

void StrOpt::substUnique() {
    if (!isUniquePending)
        return;
    set(UniqId::Create().str());
}
