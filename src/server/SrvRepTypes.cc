#include "server/SrvRepTypes.h"

#include "xstd/Assert.h"

Global<SrvRepTypes> TheSrvRepTypes;

SrvRepTypes::SrvRepTypes() {
    add(rptBasic, "Basic");
    add(rpt302Found, "302 Found");
    // Stops the program at start-up if a type below rptEnd was given no name.
    for (int i = 0; i < rptEnd; ++i)
        Assert(i < theNames.count() && theNames[i].len() > 0);
}

void SrvRepTypes::add(const int idx, const String &name) {
    Assert(0 <= idx && idx < rptEnd);
    // Catches a gap, a repeat or a wrong order, any of which would shift later names.
    Assert(theNames.count() == idx);
    theNames.append(name);
}

const String &SrvRepTypes::name(const int rpt) const {
    Assert(0 <= rpt && rpt < theNames.count());
    return theNames[rpt];
}
