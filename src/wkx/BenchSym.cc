#include "wkx/BenchSym.h"

#include "wkx/BenchSideSym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"
#include "xstd/gadgets.h"

#include <cstdint>

BenchSym::BenchSym() : WkxRecSym("Bench") {
    theRec->add("rate", "peak_req_rate");
    theRec->add("BenchSide", "client_side", std::make_unique<BenchSideSym>());
    theRec->add("BenchSide", "server_side", std::make_unique<BenchSideSym>());
    theRec->add("BenchSide", "proxy_side", std::make_unique<BenchSideSym>());
}

BenchSym::BenchSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool BenchSym::isA(const String &type) const {
    return type == "Bench" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> BenchSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

bool BenchSym::peakReqRate(double &rate) const {
    return getRate("peak_req_rate", rate);
}

BenchSideSym *BenchSym::getSide(const String &name) const {
    ownedRec(); // the side is handed out and takes a back-pointer
    SymTblItem *const si = theRec->declared(name);
    BenchSideSym *const side = memberValue<BenchSideSym>(*si);
    if (side)
        side->bench(this);
    return side;
}

BenchSideSym *BenchSym::clientSide() const {
    return getSide("client_side");
}

BenchSideSym *BenchSym::serverSide() const {
    return getSide("server_side");
}

BenchSideSym *BenchSym::proxySide() const {
    return getSide("proxy_side");
}

BenchSideSym *BenchSym::side(const String &sideName) const {
    // The name "client" becomes "client_side"; a name that yields no declared member trips the
    // assertion in getSide().
    return getSide(sideName + "_side");
}

// The checks stop at the first value that is lacking, and count is written only on success.
String BenchSym::clientHostCount(int &count) const {
    const BenchSideSym *const client = clientSide();
    if (!client)
        return "client side of the bench is not configured";

    double peak = 0;
    if (!peakReqRate(peak))
        return "peak_req_rate is not set for the bench";
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    if (!(peak > 0))
        return "peak_req_rate is not positive for the bench";

    double hostLoad = 0;
    if (!client->maxHostLoad(hostLoad))
        return "max_host_load is not set for the client side of the bench";
    if (!(hostLoad > 0))
        return "max_host_load is not positive for the client side of the bench";

    // a huge peak over a tiny load would not fit an int
    const double hosts = nearestMultiple(peak, hostLoad);
    // Converting a double beyond the range of int is undefined, so the comparison must come before
    // the cast. A peak of 1000 with a host load of 300 gives 4.
    count = hosts >= INT32_MAX ? INT32_MAX : static_cast<int>(hosts);
    return String();
}
