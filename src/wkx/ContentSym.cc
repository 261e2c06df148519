#include "wkx/ContentSym.h"

#include "wkx/MimeSym.h"
#include "wkx/ObjLifeCycleSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

ContentSym::ContentSym() : WkxRecSym("Content") {
    theRec->add("string", "kind");
    theRec->add("Mime", "mime", std::make_unique<MimeSym>());
    theRec->add("size_distr", "size");
    theRec->add("ObjLifeCycle", "obj_life_cycle", std::make_unique<ObjLifeCycleSym>());
    theRec->add("float", "cachable");
    theRec->add("Content[]", "may_contain");
    theRec->add("int_distr", "embedded_obj_cnt");
    theRec->add("int", "choice_space");
    theRec->add("string", "content_db");
    theRec->add("string", "inject_db");
    theRec->add("float", "infect_prob");
    theRec->add("size_distr", "inject_gap");
}

ContentSym::ContentSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool ContentSym::isA(const String &type) const {
    return type == "Content" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> ContentSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

String ContentSym::kind() const {
    return getString("kind");
}

MimeSym *ContentSym::mime() const {
    SymTblItem *const mi = ownedRec()->declared("mime");
    return requiredRecord<MimeSym>(*this, *mi, "must configure mime for each content");
}

RndDistr *ContentSym::size() const {
    // The distribution stays shared with the symbol that holds it, so the caller must not delete
    // it.
    return getDistr("size");
}

ObjLifeCycleSym *ContentSym::objLifeCycle() const {
    SymTblItem *const olci = ownedRec()->declared("obj_life_cycle");
    return requiredRecord<ObjLifeCycleSym>(*this, *olci,
                                           "must configure obj_life_cycle for each content");
}

bool ContentSym::cachable(double &prob) const {
    return getDouble("cachable", prob);
}

bool ContentSym::hasMayContain() const {
    SymTblItem *const mci = ownedRec()->declared("may_contain");
    return mci->sym() != nullptr;
}

// With contents and probs passed in empty, contents[i] belongs to probs[i], as both follow the
// order of the items. When the result is false, none of the three outputs has been touched.
bool ContentSym::mayContain(Array<ContentSym *> &contents, std::unique_ptr<RndDistr> &selector,
                            Array<double> &probs) const {
    // a selector needs at least one item to choose
    WkxArraySym *const items = getArraySym("may_contain");
    if (!items)
        return false;
    // The selector is made from the same items that fill the two arrays, so all three describe one
    // list.
    selector = items->makeSelector("container-contents");
    items->probs(probs);
    for (int i = 0; i < items->count(); ++i)
        contents.append(symAs<ContentSym>(items->item(i), "Content"));
    return true;
}

RndDistr *ContentSym::embedObjCnt() const {
    return getDistr("embedded_obj_cnt");
}

bool ContentSym::choiceSpace(int &space) const {
    return getInt("choice_space", space);
}

String ContentSym::contentDb() const {
    return getString("content_db");
}

String ContentSym::injectDb() const {
    return getString("inject_db");
}

bool ContentSym::infectProb(double &prob) const {
    return getDouble("infect_prob", prob);
}

RndDistr *ContentSym::injectGap() const {
    return getDistr("inject_gap");
}
