#include "wkx/SocketSym.h"

#include "wkx/BoolSym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

SocketSym::SocketSym() : WkxRecSym("Socket") {
    theRec->add("bool", "nagle", std::make_unique<BoolSym>(false));
    theRec->add("time", "linger_tout");
}

SocketSym::SocketSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool SocketSym::isA(const String &type) const {
    return type == "Socket" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> SocketSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

bool SocketSym::lingerTout(Time &tout) const {
    SymTblItem *const li = theRec->declared("linger_tout");
    // any time value may be configured, even one that looks unset
    if (!li->sym())
        return false;
    tout = getTime("linger_tout");
    return true;
}

bool SocketSym::nagle(bool &on) const {
    return getBool("nagle", on);
}
