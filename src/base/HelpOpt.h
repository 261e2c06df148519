// Prints the usage text and ends the process.
#ifndef TYXA_BASE_HELPOPT_H
#define TYXA_BASE_HELPOPT_H

#include "base/Opt.h"

class HelpOpt : public Opt {
public:
    HelpOpt(OptGrp *aGroup, const String &aDef, const String &aHelp);

    // whatever the value: the usage text on the error stream, then exit code 0
    bool parse(const String &name, const String &value) override;
    std::ostream &report(std::ostream &os) const override;
    bool visible() const override { return false; }
};

#endif
