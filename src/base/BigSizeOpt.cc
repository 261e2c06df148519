#include "base/BigSizeOpt.h"

#include "base/SizeOpt.h"

#include <cstdint>
#include <cstring>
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
    if (INT32_MIN <= b && b <= INT32_MAX)
        return BigSize(static_cast<int32_t>(b));
    return BigSize(static_cast<int32_t>(b / Chunk), static_cast<int32_t>(b % Chunk));
}

// m megabytes as BigSize::MBy counts them, without MBy's int argument
BigSize megaBytes(const int64_t m) {
    if (INT32_MIN <= m && m <= INT32_MAX)
        return BigSize::MBy(static_cast<int>(m));
    return BigSize(static_cast<int32_t>(m / 2047), static_cast<int32_t>((m % 2047) * 1048576));
}

} // namespace

bool ParseBigSizeValue(const char *text, BigSize &size) {
    if (!text)
        return false;
    int n = 1;
    const char *unit = text;
    SplitSizeText(text, n, unit);
    if (n == 0 && !*unit) {
        size = BigSize(0);
        return true;
    }
    // n fits 32 bits, so none of these products leaves 64 bits or a BigSize
    if (std::strcmp(unit, "Bytes") == 0 || std::strcmp(unit, "B") == 0)
        size = BigSize(n);
    else if (std::strcmp(unit, "KB") == 0)
        size = bytesSize(static_cast<int64_t>(n) * 1024);
    else if (std::strcmp(unit, "MB") == 0)
        size = megaBytes(n);
    else if (std::strcmp(unit, "GB") == 0)
        size = megaBytes(static_cast<int64_t>(n) * 1024);
    else
        return false;
    return true;
}
