/*
 * Answers the help option by printing the command line's usage; parse() has no return value
 * because exitAfterInfo() ends the process.
 */
#include "base/HelpOpt.h"

#include "base/CmdLine.h"
#include "xstd/Assert.h"

#include <iostream>

HelpOpt::HelpOpt(OptGrp *aGroup, const String &aDef, const String &aHelp)
    : Opt(aGroup, aDef, aHelp) {}

bool HelpOpt::parse(const String &, const String &) {
    Assert(theCmdLine);
    theCmdLine->usage(std::cerr);
    exitAfterInfo();
}

std::ostream &HelpOpt::report(std::ostream &os) const {
    return os;
}
