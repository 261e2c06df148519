/*
 * Turns the text of a range into two bounds and back, with a high bound below the low one standing
 * for no range.
 */
#include "base/RangeOpt.h"

#include "xstd/gadgets.h"

#include <ostream>

RangeOpt::RangeOpt(OptGrp *aGroup, const String &aDef, const String &aHelp)
    : Opt(aGroup, aDef, aHelp) {}

bool RangeOpt::parse(const String &name, const String &value) {
    if (value == "none") {
        theLo = -1;
        theHi = -2;
        return true;
    }
    const char *const colon = value ? value.chr(':') : nullptr;
    int lo = 0;
    int hi = 0;
    // text after the digits of each is ignored; isInt refuses what does not fit
    if (!colon || !isInt(value.cstr(), lo) || !isInt(colon + 1, hi) || lo < 0 || hi < lo)
        return BadValue("<low>:<hi> expected for the `", name, value);
    // Both bounds are set only after every check, so a refused value leaves the earlier range
    // whole: 5:9 is taken, 9:5 changes nothing.
    theLo = lo;
    theHi = hi;
    return true;
}

std::ostream &RangeOpt::report(std::ostream &os) const {
    if (theHi < theLo)
        return os << "<none>";
    return os << theLo << ':' << theHi;
}
