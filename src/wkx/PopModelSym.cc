#include "wkx/PopModelSym.h"

#include "wkx/PopDistrSym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

PopModelSym::PopModelSym() : WkxRecSym("PopModel") {
    theRec->add("PopDistr", "pop_distr");
    theRec->add("float", "hot_set_frac");
    theRec->add("float", "hot_set_prob");
}

PopModelSym::PopModelSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool PopModelSym::isA(const String &type) const {
    return type == "PopModel" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> PopModelSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

const PopDistr *PopModelSym::popDistr() const {
    SymTblItem *const pi = ownedRec()->declared("pop_distr");
    const PopDistrSym *const model = memberValue<PopDistrSym>(*pi);
    return model ? model->popDistr() : nullptr;
}

bool PopModelSym::hotSetFrac(double &frac) const {
    return getDouble("hot_set_frac", frac);
}

bool PopModelSym::hotSetProb(double &prob) const {
    return getDouble("hot_set_prob", prob);
}
