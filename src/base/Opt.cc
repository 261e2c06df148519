/*
 * Splits an option's definition into name and usage label, registers the option with its group and
 * words the messages for bad values.
 */
#include "base/Opt.h"

#include "base/OptGrp.h"

#include <iostream>

Opt::Opt(OptGrp *aGroup, const String &aDef, const String &aHelp)
    : theGroup(aGroup), theHelp(aHelp) {
    if (const char *blank = aDef.chr(' ')) {
        const int pos = static_cast<int>(blank - aDef.cstr());
        theName = aDef(0, pos);
        theLabel = aDef(pos + 1, aDef.len());
    } else {
        theName = aDef ? aDef : String("");
        theLabel = "";
    }
    if (theGroup)
        theGroup->add(this);
}

Opt::~Opt() = default;

const char *Opt::Shown(const String &value) {
    return value ? value.cstr() : "<none>";
}

bool Opt::BadValue(const char *lead, const String &name, const String &value) {
    std::cerr << lead << name << "` option; got `" << Shown(value) << '\'' << std::endl;
    return false;
}
