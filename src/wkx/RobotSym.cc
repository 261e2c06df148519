#include "wkx/RobotSym.h"

#include "wkx/DnsResolverSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/cfgMessage.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"
#include "xstd/ExpDistr.h"
#include "xstd/Rnd.h"

#include <ostream>

namespace {

// Distributions made from request rates live as long as the process, like
// those the configuration made, and all draw from one generator that takes
// the default seed on its first draw.
ExpDistr *newRateDistr(const double mean) {
    static RndGen gen(-1);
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
    SymTblItem *oi = nullptr;
    Assert(ownedRec()->find("origins", oi));
    return getNetAddrs("origins", addrs);
}

bool RobotSym::originsSelector(Array<NetAddr> &addrs, std::unique_ptr<RndDistr> &selector) const {
    SymTblItem *oi = nullptr;
    Assert(ownedRec()->find("origins", oi));
    // a selector needs at least one item to choose
    WkxArraySym *const items = getArraySym("origins");
    if (!items)
        return false;
    origins(addrs);
    selector = items->makeSelector(kind() + "-origins");
    return true;
}

Time RobotSym::launchWin() const {
    SymTblItem *li = nullptr;
    Assert(ownedRec()->find("launch_win", li));
    return getTime("launch_win");
}

bool RobotSym::reqRate(double &rate) const {
    SymTblItem *ri = nullptr;
    Assert(ownedRec()->find("req_rate", ri));
    return getRate("req_rate", rate);
}

bool RobotSym::reqInterArrival(RndDistr *&distr) const {
    SymTblItem *ii = nullptr;
    Assert(ownedRec()->find("req_inter_arrival", ii));
    RndDistr *const d = getDistr("req_inter_arrival");
    double rate = 0;
    const bool rateSet = reqRate(rate);
    if (d && rateSet) {
        cfgMessage(loc()) << "cannot specify both request rate"
                          << " and inter-arrival distribution";
        cfgExit();
    }
    if (d) {
        distr = d;
        return true;
    }
    if (!rateSet) {
        distr = nullptr;
        return false;
    }
    if (rate <= 0) { // a robot that sends nothing
        distr = nullptr;
        return true;
    }
    const double mean = 1 / rate;
    if (!ExpDistr::ValidParams(mean)) {
        cfgMessage(loc()) << "request rate " << rate << "/sec is too low";
        cfgExit();
    }
    distr = newRateDistr(mean);
    return true;
}

bool RobotSym::publicInterest(double &share) const {
    SymTblItem *pi = nullptr;
    Assert(ownedRec()->find("public_interest", pi));
    return getDouble("public_interest", share);
}

bool RobotSym::recurrence(double &prob) const {
    SymTblItem *ri = nullptr;
    Assert(ownedRec()->find("recurrence", ri));
    return getDouble("recurrence", prob);
}

bool RobotSym::embedRecur(double &prob) const {
    SymTblItem *ei = nullptr;
    Assert(ownedRec()->find("embed_recur", ei));
    return getDouble("embed_recur", prob);
}

bool RobotSym::minimizeNewConn(double &prob) const {
    SymTblItem *mi = nullptr;
    Assert(ownedRec()->find("minimize_new_conn", mi));
    return getDouble("minimize_new_conn", prob);
}

std::unique_ptr<RndDistr> RobotSym::reqTypes(const Array<String> &names) const {
    return namesDistr("req_types", names);
}

bool RobotSym::privCacheCap(int &cap) const {
    SymTblItem *ci = nullptr;
    Assert(ownedRec()->find("private_cache_cap", ci));
    return getInt("private_cache_cap", cap);
}

bool RobotSym::openConnLimit(int &lmt) const {
    SymTblItem *oi = nullptr;
    Assert(ownedRec()->find("open_conn_lmt", oi));
    return getInt("open_conn_lmt", lmt);
}

bool RobotSym::waitXactLimit(int &lmt) const {
    SymTblItem *wi = nullptr;
    Assert(ownedRec()->find("wait_xact_lmt", wi));
    return getInt("wait_xact_lmt", lmt);
}

bool RobotSym::icpPort(int &port) const {
    SymTblItem *pi = nullptr;
    Assert(ownedRec()->find("icp_port", pi));
    return getInt("icp_port", port);
}

bool RobotSym::uniqueUrls(bool &on) const {
    SymTblItem *ui = nullptr;
    Assert(ownedRec()->find("unique_urls", ui));
    return getBool("unique_urls", on);
}

NetAddr RobotSym::peerHttp() const {
    SymTblItem *pi = nullptr;
    Assert(ownedRec()->find("peer_http", pi));
    return getNetAddr("peer_http");
}

NetAddr RobotSym::peerIcp() const {
    SymTblItem *pi = nullptr;
    Assert(ownedRec()->find("peer_icp", pi));
    return getNetAddr("peer_icp");
}

DnsResolverSym *RobotSym::dnsResolver() const {
    SymTblItem *di = nullptr;
    Assert(ownedRec()->find("dns_resolver", di));
    return memberValue<DnsResolverSym>(*di);
}

bool RobotSym::proxies(Array<int> &) const {
    return false;
}
