#include "wkx/RobotSym.h"

#include "wkx/DnsResolverSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"
#include "xstd/ExpDistr.h"
#include "xstd/Rnd.h"
#include "xstd/cfgMessage.h"

#include <ostream>

namespace {

// Distributions made from request rates live as long as the process, like
// those the configuration made, and all draw from one generator that takes
// the default seed on its first draw.
ExpDistr *newRateDistr(const double mean) {
    static RndGen gen;
    static Array<std::unique_ptr<ExpDistr>> distrs;
    distrs.append(std::make_unique<ExpDistr>(&gen, mean));
    return distrs.last().get();
}

} // namespace

RobotSym::RobotSym() : AgentSym("Robot") {
    theRec->add("addr[]", "origins");
    theRec->add("time", "launch_win");
    theRec->add("rate", "req_rate");
    theRec->add("time_distr", "req_inter_arrival");
    theRec->add("float", "public_interest");
    theRec->add("float", "recurrence");
    theRec->add("float", "embed_recur");
    theRec->add("string[]", "req_types");
    theRec->add("int", "private_cache_cap");
    theRec->add("bool", "unique_urls");
    theRec->add("int", "open_conn_lmt");
    theRec->add("int", "wait_xact_lmt");
    theRec->add("float", "minimize_new_conn");
    theRec->add("int", "icp_port");
    theRec->add("addr", "peer_http");
    theRec->add("addr", "peer_icp");
    theRec->add("DnsResolver", "dns_resolver", std::make_unique<DnsResolverSym>());
}

RobotSym::RobotSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : AgentSym(aType, std::move(aRec)) {}

bool RobotSym::isA(const String &type) const {
    return type == "Robot" || AgentSym::isA(type);
}

std::unique_ptr<SynSym> RobotSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

bool RobotSym::origins(Array<NetAddr> &addrs) const {
    return getNetAddrs("origins", addrs);
}

bool RobotSym::originsSelector(Array<NetAddr> &addrs, std::unique_ptr<RndDistr> &selector) const {
    // a selector needs at least one item to choose
    WkxArraySym *const items = getArraySym("origins");
    if (!items)
        return false;
    // The result can be ignored, as the array was just found to have items. The addresses are
    // appended, so the caller's earlier entries stay in front.
    origins(addrs);
    // The kind becomes part of the name, so robots of different kinds get differently named
    // selectors: kind "A" gives "A-origins".
    selector = items->makeSelector(kind() + "-origins");
    return true;
}

Time RobotSym::launchWin() const {
    return getTime("launch_win");
}

bool RobotSym::reqRate(double &rate) const {
    return getRate("req_rate", rate);
}

bool RobotSym::reqInterArrival(RndDistr *&distr) const {
    RndDistr *const d = getDistr("req_inter_arrival");
    double rate = 0;
    const bool rateSet = reqRate(rate);
    // Both members are read before either is used, because the conflict shows only when the two
    // are known.
    if (d && rateSet) {
        cfgMessage(loc()) << "cannot specify both request rate"
                          << " and inter-arrival distribution";
        cfgExit();
    }
    if (d) {
        distr = d;
        return true;
    }
    // False means that no timing was given, while the zero-rate case below returns true with a
    // null distribution. Callers need both the result and the pointer to tell the two apart.
    if (!rateSet) {
        distr = nullptr;
        return false;
    }
    // Also keeps zero and negative rates away from the division below.
    if (rate <= 0) { // a robot that sends nothing
        distr = nullptr;
        return true;
    }
    // The mean gap in seconds is the inverse of the rate: 4 requests per second give 0.25.
    const double mean = 1 / rate;
    // A very small rate makes a very large mean, which the distribution may not accept. Testing
    // here gives a message with the configured rate and the record's location.
    if (!ExpDistr::ValidParams(mean)) {
        cfgMessage(loc()) << "request rate " << rate << "/sec is too low";
        cfgExit();
    }
    distr = newRateDistr(mean);
    return true;
}

bool RobotSym::publicInterest(double &share) const {
    return getDouble("public_interest", share);
}

bool RobotSym::recurrence(double &prob) const {
    return getDouble("recurrence", prob);
}

bool RobotSym::embedRecur(double &prob) const {
    return getDouble("embed_recur", prob);
}

bool RobotSym::minimizeNewConn(double &prob) const {
    return getDouble("minimize_new_conn", prob);
}

std::unique_ptr<RndDistr> RobotSym::reqTypes(const Array<String> &names) const {
    return namesDistr("req_types", names);
}

bool RobotSym::privCacheCap(int &cap) const {
    return getInt("private_cache_cap", cap);
}

bool RobotSym::openConnLimit(int &lmt) const {
    return getInt("open_conn_lmt", lmt);
}

bool RobotSym::waitXactLimit(int &lmt) const {
    return getInt("wait_xact_lmt", lmt);
}

bool RobotSym::icpPort(int &port) const {
    return getInt("icp_port", port);
}

bool RobotSym::uniqueUrls(bool &on) const {
    return getBool("unique_urls", on);
}

NetAddr RobotSym::peerHttp() const {
    return getNetAddr("peer_http");
}

NetAddr RobotSym::peerIcp() const {
    return getNetAddr("peer_icp");
}

DnsResolverSym *RobotSym::dnsResolver() const {
    SymTblItem *const di = ownedRec()->declared("dns_resolver");
    return memberValue<DnsResolverSym>(*di);
}
