/*
 * Reads a number with an optional ratio suffix, told apart by the text left after the number.
 * theValue changes only on success, and "none" stores the same value as "-1" does.
 */
#include "base/DblOpt.h"

#include "xstd/gadgets.h"

#include <cmath>
#include <cstring>
#include <ostream>

DblOpt::DblOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, const double aDefVal)
    : Opt(aGroup, aDef, aHelp), theValue(aDefVal) {}

bool DblOpt::parse(const String &name, const String &value) {
    if (value == "none") {
        theValue = -1.0;
        return true;
    }
    double d = 0;
    const char *end = nullptr;
    if (value && isNum(value.cstr(), d, &end) && std::isfinite(d)) {
        if (!*end) {
            theValue = d;
            return true;
        }
        // The rest must be exactly one suffix character: "5%%" leaves "%%" and is refused.
        if (std::strcmp(end, "%") == 0 || std::strcmp(end, "p") == 0) {
            theValue = d * 0.01;
            return true;
        }
    }
    return BadValue("double/ratio value (e.g., `0.23', `23%', or `23p') expected for the `", name,
                    value);
}

std::ostream &DblOpt::report(std::ostream &os) const {
    return os << theValue;
}
