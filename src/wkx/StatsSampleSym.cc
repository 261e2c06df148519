/*
 * Declares three members without values and reads them by name. name() and start() return the
 * getter's value directly, while capacity() fills cap and passes on the result of getInt().
 */
#include "wkx/StatsSampleSym.h"

#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

StatsSampleSym::StatsSampleSym() : WkxRecSym("StatsSample") {
    theRec->add("string", "name");
    theRec->add("time", "start");
    theRec->add("int", "capacity");
}

// Declares nothing, so aRec must already hold the three members.
StatsSampleSym::StatsSampleSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool StatsSampleSym::isA(const String &type) const {
    return type == "StatsSample" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> StatsSampleSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

String StatsSampleSym::name() const {
    return getString("name");
}

Time StatsSampleSym::start() const {
    return getTime("start");
}

bool StatsSampleSym::capacity(int &cap) const {
    return getInt("capacity", cap);
}
