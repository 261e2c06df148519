// A <low>:<hi> option of two signed 32-bit integers.
#ifndef TYXA_BASE_RANGEOPT_H
#define TYXA_BASE_RANGEOPT_H

#include "base/Opt.h"

#include <cstdint>

class RangeOpt : public Opt {
public:
    // -1 and -2: no range
    RangeOpt(OptGrp *aGroup, const String &aDef, const String &aHelp);

    // "none", or low of 0 or more and high not below low, split at the first ":"
    bool parse(const String &name, const String &value) override;
    // "<none>" when high is below low
    std::ostream &report(std::ostream &os) const override;

    int32_t lo() const { return theLo; }
    int32_t hi() const { return theHi; }

protected:
    int32_t theLo = -1;
    int32_t theHi = -2;
};

#endif
