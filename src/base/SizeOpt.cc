/*
 * Reads size text into a 32-bit byte count and prints it back. ParseSizeValue has SplitSizeText
 * take the text apart into a count and a unit, then multiplies the two and refuses what does not
 * fit. The option takes over the result only on success, so a refused text leaves its earlier
 * value.
 */
#include "base/SizeOpt.h"

#include "xstd/Size.h"
#include "xstd/SizeUnit.h"
#include "xstd/gadgets.h"

#include <ostream>

SizeOpt::SizeOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, const int32_t aDefVal)
    : Opt(aGroup, aDef, aHelp), theValue(aDefVal) {}

bool SizeOpt::parse(const String &name, const String &value) {
    if (value == "none") {
        theValue = -1;
        return true;
    }
    if (value == "inf") {
        theValue = INT32_MAX;
        return true;
    }
    int32_t bytes = 0;
    if (!value || !ParseSizeValue(value.cstr(), bytes))
        return BadValue("size value (e.g., '10KB') expected for the `", name, value);
    theValue = bytes;
    return true;
}

std::ostream &SizeOpt::report(std::ostream &os) const {
    return printSize(os, theValue);
}

bool SplitSizeText(const char *text, const SizeUnit::Reader reader, int &n, const SizeUnit *&unit) {
    if (!text)
        return false;
    const char *rest = text;
    // Text without a leading integer is tried as a unit alone, with a count of 1.
    if (!isInt(text, n, &rest))
        n = 1;
    // both option kinds know the one-byte "B"
    unit = SizeUnit::Find(n == 0 && !*rest ? "B" : rest, reader);
    return unit != nullptr;
}

bool ParseSizeValue(const char *text, int32_t &bytes) {
    int n = 0;
    const SizeUnit *u = nullptr;
    if (!SplitSizeText(text, SizeUnit::rdSizeOpt, n, u))
        return false;
    // The product is made in 64 bits so that too large a size is noticed instead of wrapping:
    // 3000MB is refused.
    const int64_t v = static_cast<int64_t>(n) * static_cast<int64_t>(u->bytes());
    if (!fitsInt32(v))
        return false;
    bytes = static_cast<int32_t>(v);
    return true;
}
