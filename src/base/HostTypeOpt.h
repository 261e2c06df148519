// Prints the version and build environment and ends the process.
#ifndef TYXA_BASE_HOSTTYPEOPT_H
#define TYXA_BASE_HOSTTYPEOPT_H

#include "base/Opt.h"

class HostTypeOpt : public Opt {
public:
    // the fixed host type text that the option prints and reports
    static const char *const TheHostType;

    HostTypeOpt(OptGrp *aGroup, const String &aDef, const String &aHelp);

    // whatever the value: one line on the error stream, then exit code 0
    bool parse(const String &name, const String &value) override;
    std::ostream &report(std::ostream &os) const override;
};

#endif
