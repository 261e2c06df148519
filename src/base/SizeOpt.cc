#include "base/SizeOpt.h"

#include "xstd/Size.h"
#include "xstd/gadgets.h"

#include <cstring>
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

namespace {

struct SizeUnit {
    const char *name;
    int32_t factor;
};

const SizeUnit TheSizeUnits[] = {
    {"byte", 1}, {"bytes", 1}, {"B", 1}, {"KB", 1024}, {"K", 1024}, {"MB", 1048576},
};

} // namespace

void SplitSizeText(const char *text, int &n, const char *&unit) {
    if (!isInt(text, n, &unit)) {
        n = 1;
        unit = text;
    }
}

bool ParseSizeValue(const char *text, int32_t &bytes) {
    if (!text)
        return false;
    int n = 1;
    const char *unit = text;
    SplitSizeText(text, n, unit);
    if (n == 0 && !*unit) {
        bytes = 0;
        return true;
    }
    for (const SizeUnit &u : TheSizeUnits) {
        if (std::strcmp(u.name, unit) != 0)
            continue;
        const int64_t v = static_cast<int64_t>(n) * u.factor;
        if (v < INT32_MIN || v > INT32_MAX)
            return false;
        bytes = static_cast<int32_t>(v);
        return true;
    }
    return false;
}
