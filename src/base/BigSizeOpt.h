// A byte-count option beyond 32 bits.
#ifndef TYXA_BASE_BIGSIZEOPT_H
#define TYXA_BASE_BIGSIZEOPT_H

#include "base/Opt.h"
#include "xstd/BigSize.h"

class BigSizeOpt : public Opt {
public:
    BigSizeOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, const BigSize &aDefVal);

    // "none" is -1 bytes; else an integer and a unit (Bytes, B, KB, MB, GB), a unit
    // alone being one of it and "0" alone 0
    bool parse(const String &name, const String &value) override;
    std::ostream &report(std::ostream &os) const override;

    const BigSize &value() const { return theValue; }

protected:
    BigSize theValue;
};

// The value rules of BigSizeOpt, without its "none".
bool ParseBigSizeValue(const char *text, BigSize &size);

#endif
