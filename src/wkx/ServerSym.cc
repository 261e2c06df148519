#include "wkx/ServerSym.h"

#include "wkx/ContentSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

namespace {

// Appends in array order and does not clear kinds, so a caller that pairs kinds with probabilities
// by index must pass it in empty.
void appendContents(const WkxArraySym &items, Array<ContentSym *> &kinds) {
    for (int i = 0; i < items.count(); ++i)
        kinds.append(symAs<ContentSym>(items.item(i), "Content"));
}

} // namespace

ServerSym::ServerSym() : AgentSym("Server") {
    theRec->add("int", "accept_lmt");
    theRec->add("Content[]", "contents");
    theRec->add("Content[]", "direct_access");
    theRec->add("string[]", "rep_types");
}

ServerSym::ServerSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : AgentSym(aType, std::move(aRec)) {}

bool ServerSym::isA(const String &type) const {
    return type == "Server" || AgentSym::isA(type);
}

std::unique_ptr<SynSym> ServerSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

bool ServerSym::acceptLmt(int &lmt) const {
    return getInt("accept_lmt", lmt);
}

bool ServerSym::contents(Array<ContentSym *> &kinds, Array<double> &probs) const {
    WkxArraySym *const items = getArraySym("contents");
    if (!items)
        return false;
    items->probs(probs);
    appendContents(*items, kinds);
    return true;
}

bool ServerSym::directAccess(Array<ContentSym *> &kinds, Array<double> &probs) const {
    SymTblItem *const di = ownedRec()->declared("direct_access");
    // a set direct_access holds even when empty: the server then has no kind
    // to access directly, which its program reports
    WkxArraySym *const direct = memberValue<WkxArraySym>(*di);
    WkxArraySym *const items = direct ? direct : getArraySym("contents");
    if (!items)
        return false;
    appendContents(*items, kinds);
    probs.count(0);
    if (direct && direct->hasUnequalProbs())
        direct->probs(probs);
    return true;
}

std::unique_ptr<RndDistr> ServerSym::repTypes(const Array<String> &names) const {
    return namesDistr("rep_types", names);
}
