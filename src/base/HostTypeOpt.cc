/*
 * Answers the option by printing version, host type and build time, then ending the process, while
 * report writes only the host type.
 */
#include "base/HostTypeOpt.h"

#include "xstd/Assert.h"
#include "xstd/tyxaVersion.h"

#include <iostream>

const char *const HostTypeOpt::TheHostType = "i386-unknown-W2K";

HostTypeOpt::HostTypeOpt(OptGrp *aGroup, const String &aDef, const String &aHelp)
    : Opt(aGroup, aDef, aHelp) {}

bool HostTypeOpt::parse(const String &, const String &) {
    Assert(theCmdLine);
    // "vesrion" is the text the option has always printed
    std::cerr << "vesrion " << tyxaVersion() << " built on " << TheHostType << " at "
              << tyxaBuildTime() << ' ' << tyxaBuildDate() << std::endl;
    // Control is not expected back from this call, hence no return value after it.
    exitAfterInfo();
}

std::ostream &HostTypeOpt::report(std::ostream &os) const {
    return os << TheHostType;
}
