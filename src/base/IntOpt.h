// A signed 32-bit integer option, with the words "none" (-1) and "max".
#ifndef TYXA_BASE_INTOPT_H
#define TYXA_BASE_INTOPT_H

#include "base/Opt.h"

#include <cstdint>

class IntOpt : public Opt {
public:
    IntOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, int32_t aDefVal);

    // an integer in automatic base using all of the text and fitting 32 bits
    bool parse(const String &name, const String &value) override;
    std::ostream &report(std::ostream &os) const override;

    int32_t value() const { return theValue; }
    // the value in force, for the configuration report
    void set(int32_t v) { theValue = v; }

protected:
    int32_t theValue;
};

#endif
