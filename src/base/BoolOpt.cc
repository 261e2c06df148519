/*
 * Turns a fixed list of words into a bool and prints the bool back as a word that parse() accepts.
 * Any other value goes to BadValue, whose result parse() returns, and theValue then stays as it
 * was.
 */
#include "base/BoolOpt.h"

#include <ostream>

BoolOpt::BoolOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, const bool aDefVal)
    : Opt(aGroup, aDef, aHelp), theValue(aDefVal) {}

bool BoolOpt::parse(const String &name, const String &value) {
    if (value == "1" || value == "yes" || value == "y" || value == "on") {
        theValue = true;
        return true;
    }
    if (value == "0" || value == "no" || value == "n" || value == "off") {
        theValue = false;
        return true;
    }
    return BadValue("boolean (1|0|yes|no|on|off) value expected for the `", name, value);
}

std::ostream &BoolOpt::report(std::ostream &os) const {
    if (theName.cstr()[0] == 'd')
        return os << (theValue ? "yes" : "no");
    return os << (theValue ? "on" : "off");
}
