#include "base/BigSizeOpt.h"

#include "base/SizeOpt.h"
#include "xstd/gadgets.h"

#include <cstdint>
#include <ostream>

BigSizeOpt::BigSizeOpt(OptGrp *aGroup, const String &aDef, const String &aHelp,
                       const BigSize &aDefVal)
    : Opt(aGroup, aDef, aHelp), theValue(aDefVal) {}

bool BigSizeOpt::parse(const String &name, const String &value) {
    if (value == "none") {
        theValue = BigSize(-1);
        return true;
    }
    BigSize size;
    if (!value || !ParseBigSizeValue(value.cstr(), size))
        return BadValue("big size value (e.g., `100MB' or '10GB') expected for the `", name, value);
    theValue = size;
    return true;
}

std::ostream &BigSizeOpt::report(std::ostream &os) const {
    return os << theValue;
}

namespace {

const int64_t Chunk = INT32_MAX; // BigSize's bytes per chunk

// b bytes; beyond an int32 as whole chunks and a rest
BigSize bytesSize(const int64_t b) {
    if (fitsInt32(b))
        return BigSize(static_cast<int32_t>(b));
    return BigSize(static_cast<int32_t>(b / Chunk), static_cast<int32_t>(b % Chunk));
}

// m megabytes as BigSize::MBy counts them, without MBy's int argument
BigSize megaBytes(const int64_t m) {
    if (fitsInt32(m))
        return BigSize::MBy(static_cast<int>(m));
    return BigSize(static_cast<int32_t>(m / 2047), static_cast<int32_t>((m % 2047) * 1048576));
}

} // namespace

bool ParseBigSizeValue(const char *text, BigSize &size) {
    int n = 0;
    const SizeUnit *u = nullptr;
    if (!SplitSizeText(text, SizeUnit::rdBigSizeOpt, n, u))
        return false;
    // whole factors: n fits 32 bits, so no product leaves 64 bits or a BigSize
    const int64_t count = static_cast<int64_t>(n) * static_cast<int64_t>(u->factor);
    size = u->inMegabytes ? megaBytes(count) : bytesSize(count);
    return true;
}
