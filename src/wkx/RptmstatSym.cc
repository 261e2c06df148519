#include "wkx/RptmstatSym.h"

#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

namespace {

// the unset time (-1, -1) is negative
bool nonNegative(const Time &t) {
    return t.tv_sec > 0 || (t.tv_sec == 0 && t.tv_usec >= 0);
}

} // namespace

RptmstatSym::RptmstatSym() : WkxRecSym("Rptmstat") {
    theRec->add("time", "sample_dur");
    theRec->add("float", "load_delta");
    theRec->add("time", "rptm_min");
    theRec->add("time", "rptm_max");
}

RptmstatSym::RptmstatSym(const String &aType, std::unique_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool RptmstatSym::isA(const String &type) const {
    return type == "Rptmstat" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> RptmstatSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

Time RptmstatSym::sampleDur() const {
    SymTblItem *si = nullptr;
    Assert(theRec->find("sample_dur", si));
    return getTime("sample_dur");
}

bool RptmstatSym::loadDelta(double &delta) const {
    SymTblItem *li = nullptr;
    Assert(theRec->find("load_delta", li));
    return getDouble("load_delta", delta);
}

Time RptmstatSym::rptmMin() const {
    SymTblItem *mi = nullptr;
    Assert(theRec->find("rptm_min", mi));
    return getTime("rptm_min");
}

Time RptmstatSym::rptmMax() const {
    SymTblItem *mi = nullptr;
    Assert(theRec->find("rptm_max", mi));
    return getTime("rptm_max");
}

bool RptmstatSym::configured() const {
    double delta = 0;
    return nonNegative(sampleDur()) || loadDelta(delta) || nonNegative(rptmMin()) ||
           nonNegative(rptmMax());
}
