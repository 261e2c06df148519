#include "wkx/AgentSym.h"

#include "wkx/PopModelSym.h"
#include "wkx/SocketSym.h"
#include "wkx/StringSym.h"
#include "wkx/UniqIdSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"
#include "xstd/TblDistr.h"
#include "xstd/cfgMessage.h"

#include <iostream>

AgentSym::AgentSym(const String &aType) : HostsBasedSym(aType) {
    theRec->add("Socket", "socket", std::make_unique<SocketSym>());
    theRec->add("string", "kind");
    theRec->add("uniq_id", "world");
    theRec->add("time_distr", "xact_think");
    theRec->add("int_distr", "pconn_use_lmt");
    theRec->add("time", "idle_pconn_tout");
    theRec->add("PopModel", "pop_model", std::make_unique<PopModelSym>());
}

AgentSym::AgentSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : HostsBasedSym(aType, std::move(aRec)) {}

bool AgentSym::isA(const String &type) const {
    return type == "Agent" || HostsBasedSym::isA(type);
}

std::unique_ptr<SynSym> AgentSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

String AgentSym::kind() const {
    return getString("kind");
}

UniqId AgentSym::world() const {
    SymTblItem *wi = nullptr;
    Assert(ownedRec()->find("world", wi));
    const UniqIdSym *const world = memberValue<UniqIdSym>(*wi);
    // A missing world is not an error; the caller gets a default UniqId.
    return world ? world->value() : UniqId();
}

SocketSym *AgentSym::socket() const {
    SymTblItem *si = nullptr;
    Assert(ownedRec()->find("socket", si));
    return requiredRecord<SocketSym>(*this, *si, "must configure socket for each agent");
}

RndDistr *AgentSym::xactThink() const {
    return getDistr("xact_think");
}

RndDistr *AgentSym::pconnUseLmt() const {
    return getDistr("pconn_use_lmt");
}

Time AgentSym::idlePconnTout() const {
    return getTime("idle_pconn_tout");
}

PopModelSym *AgentSym::popModel() const {
    SymTblItem *pi = nullptr;
    Assert(ownedRec()->find("pop_model", pi));
    PopModelSym *const model = memberValue<PopModelSym>(*pi);
    // A new agent already holds an empty PopModel, so a null test alone would report a model that
    // nobody configured.
    return model && !model->isEmpty() ? model : nullptr;
}

// The items and their probabilities run in configuration order, but weights runs in the order of
// names. With names a, b, c and items c at 0.3 and a at 0.7, weights becomes 0.7, 0, 0.3.
std::unique_ptr<RndDistr> AgentSym::namesDistr(const String &fieldName,
                                               const Array<String> &names) const {
    Assert(names.count());
    SymTblItem *fti = nullptr;
    Assert(ownedRec()->find(fieldName, fti));
    WkxArraySym *const items = getArraySym(fieldName);
    if (!items)
        return nullptr;

    Array<double> probs;
    // The loop pairs probs[i] with item i, so the array starts empty and is filled from the same
    // items.
    items->probs(probs);
    Array<double> weights;
    for (int i = 0; i < items->count(); ++i) {
        const String &name = symAs<StringSym>(items->item(i), "string")->value();
        int t = 0;
        while (t < names.count() && names[t] != name)
            ++t;
        // The name is looked up before its probability is considered, so an unknown name ends the
        // run even if it has no weight.
        if (t >= names.count()) {
            std::ostream &os = cfgMessage(loc());
            os << "unknown quoted name `" << name << "'; known names within " << fieldName
               << " context are:";
            for (int n = 0; n < names.count(); ++n)
                os << " \"" << names[n] << '"';
            os << std::endl;
            exitOnFatalError();
        }
        if (probs[i] > 0) {
            // The array grows only to the highest index in use, with zeros for the names skipped
            // on the way. Names after that index get no entry.
            while (weights.count() <= t)
                weights.append(0);
            weights[t] = probs[i];
        }
    }
    // No item had a positive probability, so there is nothing to build a histogram from.
    if (weights.empty())
        return nullptr;
    return TblDistr::FromHistogram(kind() + "-" + fieldName, weights);
}
