// Prints the version banner and ends the process.
#ifndef TYXA_BASE_VERSIONOPT_H
#define TYXA_BASE_VERSIONOPT_H

#include "base/Opt.h"

class VersionOpt : public Opt {
public:
    VersionOpt(OptGrp *aGroup, const String &aDef, const String &aHelp);

    // whatever the value: the banner on the error stream, then exit code 0
    bool parse(const String &name, const String &value) override;
    // the version string
    std::ostream &report(std::ostream &os) const override;
};

#endif
