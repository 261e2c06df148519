// A byte-count option of 32 bits, and the size values that distributions share.
#ifndef TYXA_BASE_SIZEOPT_H
#define TYXA_BASE_SIZEOPT_H

#include "base/Opt.h"
#include "xstd/SizeUnit.h"

#include <cstdint>

class SizeOpt : public Opt {
public:
    SizeOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, int32_t aDefVal);

    // "none" is -1; "inf" is 2147483647
    bool parse(const String &name, const String &value) override;
    std::ostream &report(std::ostream &os) const override;

    int32_t value() const { return theValue; }
    // the value in force, for the configuration report
    void set(int32_t v) { theValue = v; }

protected:
    int32_t theValue;
};

// The integer count and the unit of the reader that a size text holds; a unit alone is
// one of it, and "0" alone is 0 bytes. False for any other text.
bool SplitSizeText(const char *text, SizeUnit::Reader reader, int &n, const SizeUnit *&unit);

// An integer and a unit (byte, bytes, B, KB, K, MB); a unit alone is one of it, and
// "0" alone is 0. False for anything else and for a count beyond 32 bits.
bool ParseSizeValue(const char *text, int32_t &bytes);

#endif
