/*
 * Declares the record's four typed members without values, then reads them back by name through
 * the base record's getters. configured() is built on those accessors, so a member renamed in the
 * constructor must be renamed in its accessor too.
 */
#include "wkx/RptmstatSym.h"

#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

RptmstatSym::RptmstatSym() : WkxRecSym("Rptmstat") {
    theRec->add("time", "sample_dur");
    theRec->add("float", "load_delta");
    theRec->add("time", "rptm_min");
    theRec->add("time", "rptm_max");
}

// Declares no members of its own, so aRec has to bring them.
RptmstatSym::RptmstatSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool RptmstatSym::isA(const String &type) const {
    return type == "Rptmstat" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> RptmstatSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

Time RptmstatSym::sampleDur() const {
    return getTime("sample_dur");
}

bool RptmstatSym::loadDelta(double &delta) const {
    return getDouble("load_delta", delta);
}

Time RptmstatSym::rptmMin() const {
    return getTime("rptm_min");
}

Time RptmstatSym::rptmMax() const {
    return getTime("rptm_max");
}

bool RptmstatSym::configured() const {
    // Only receives the number, which is not looked at: the result of loadDelta() alone counts.
    double delta = 0;
    // the unset time is negative
    return !sampleDur().negative() || loadDelta(delta) || !rptmMin().negative() ||
           !rptmMax().negative();
}
