/*
 * Declares the four limits of a phase and reads them through the record's typed getters. The
 * out-arguments of errors() are filled from a single float, so its caller should preset both to
 * tell which one was written.
 */
#include "wkx/GoalSym.h"

#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

#include <cstdint>

GoalSym::GoalSym() : WkxRecSym("Goal") {
    theRec->add("time", "duration");
    theRec->add("int", "xactions");
    theRec->add("size", "fill_size");
    theRec->add("float", "errors");
}

GoalSym::GoalSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool GoalSym::isA(const String &type) const {
    return type == "Goal" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> GoalSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

Time GoalSym::duration() const {
    return getTime("duration");
}

bool GoalSym::xactions(int &count) const {
    return getInt("xactions", count);
}

bool GoalSym::fillSize(BigSize &size) const {
    return getSize("fill_size", size);
}

bool GoalSym::errors(double &ratio, int &count) const {
    double value = 0;
    if (!getDouble("errors", value))
        return false;
    // For example, 0.05 sets ratio to 0.05, 1 sets count to 1 and 2.9 sets count to 2. Negative
    // values also land in ratio.
    if (value < 1)
        ratio = value;
    else // a float may exceed every int, or be NaN
        count = value < INT32_MAX ? static_cast<int>(value) : INT32_MAX;
    return true;
}
