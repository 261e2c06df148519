#include "wkx/StatsSampleSym.h"

#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

StatsSampleSym::StatsSampleSym() : WkxRecSym("StatsSample") {
    theRec->add("string", "name");
    theRec->add("time", "start");
    theRec->add("int", "capacity");
}

StatsSampleSym::StatsSampleSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool StatsSampleSym::isA(const String &type) const {
    return type == "StatsSample" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> StatsSampleSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

String StatsSampleSym::name() const {
    SymTblItem *ni = nullptr;
    Assert(ownedRec()->find("name", ni));
    return getString("name");
}

Time StatsSampleSym::start() const {
    SymTblItem *si = nullptr;
    Assert(ownedRec()->find("start", si));
    return getTime("start");
}

bool StatsSampleSym::capacity(int &cap) const {
    SymTblItem *ci = nullptr;
    Assert(ownedRec()->find("capacity", ci));
    return getInt("capacity", cap);
}
