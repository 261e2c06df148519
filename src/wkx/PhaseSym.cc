#include "wkx/PhaseSym.h"

#include "wkx/GoalSym.h"
#include "wkx/RptmstatSym.h"
#include "wkx/StatsSampleSym.h"
#include "wkx/StringSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

PhaseSym::PhaseSym() : WkxRecSym("Phase") {
    theRec->add("string", "name");
    // Unlike the other members, this one and the next get a value at once, so their own members
    // can be set without first assigning a whole record.
    theRec->add("Goal", "goal", std::make_unique<GoalSym>());
    theRec->add("Rptmstat", "rptmstat", std::make_unique<RptmstatSym>());
    theRec->add("float", "recur_factor_beg");
    theRec->add("float", "recur_factor_end");
    theRec->add("float", "load_factor_beg");
    theRec->add("float", "load_factor_end");
    theRec->add("float", "special_msg_factor_beg");
    theRec->add("float", "special_msg_factor_end");
    theRec->add("StatsSample[]", "stats_samples");
    theRec->add("bool", "log_stats");
    theRec->add("bool", "wait_wss_freeze");
}

PhaseSym::PhaseSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool PhaseSym::isA(const String &type) const {
    return type == "Phase" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> PhaseSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

String PhaseSym::name() const {
    return getString("name");
}

void PhaseSym::setName(const String &aName) {
    SymTblItem *const ni = rec()->declared("name");
    ni->sym(std::make_unique<StringSym>(aName));
}

GoalSym *PhaseSym::goal() const {
    SymTblItem *const gi = ownedRec()->declared("goal");
    return requiredRecord<GoalSym>(*this, *gi, "must configure goal for each phase");
}

RptmstatSym *PhaseSym::rptmstat() const {
    SymTblItem *const gi = ownedRec()->declared("rptmstat");
    RptmstatSym *const rptmstat = memberValue<RptmstatSym>(*gi);
    return rptmstat && rptmstat->configured() ? rptmstat : nullptr;
}

bool PhaseSym::recurFactorBeg(double &factor) const {
    return getDouble("recur_factor_beg", factor);
}

bool PhaseSym::recurFactorEnd(double &factor) const {
    return getDouble("recur_factor_end", factor);
}

bool PhaseSym::loadFactorBeg(double &factor) const {
    return getDouble("load_factor_beg", factor);
}

bool PhaseSym::loadFactorEnd(double &factor) const {
    return getDouble("load_factor_end", factor);
}

bool PhaseSym::specialMsgFactorBeg(double &factor) const {
    return getDouble("special_msg_factor_beg", factor);
}

bool PhaseSym::specialMsgFactorEnd(double &factor) const {
    return getDouble("special_msg_factor_end", factor);
}

bool PhaseSym::logStats(bool &on) const {
    return getBool("log_stats", on);
}

bool PhaseSym::waitWssFreeze(bool &on) const {
    return getBool("wait_wss_freeze", on);
}

bool PhaseSym::statsSamples(Array<StatsSampleSym *> &samples) const {
    WkxArraySym *const items = getArraySym("stats_samples");
    if (!items)
        return false;
    // The pointers refer to the array's own items, and no sample is copied here. Samples already
    // in the caller's array stay in front.
    for (int i = 0; i < items->count(); ++i)
        samples.append(symAs<StatsSampleSym>(items->item(i), "StatsSample"));
    return true;
}
