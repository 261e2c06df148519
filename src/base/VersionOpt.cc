/*
 * Prints the banner and ends the process from inside parse, which therefore returns no value;
 * report writes just the version string.
 */
#include "base/VersionOpt.h"

#include "xstd/Assert.h"
#include "xstd/tyxaVersion.h"

#include <iostream>

VersionOpt::VersionOpt(OptGrp *aGroup, const String &aDef, const String &aHelp)
    : Opt(aGroup, aDef, aHelp) {}

bool VersionOpt::parse(const String &, const String &) {
    Assert(theCmdLine);
    std::cerr << tyxaBanner() << std::endl;
    exitAfterInfo();
}

std::ostream &VersionOpt::report(std::ostream &os) const {
    return os << tyxaVersion();
}
