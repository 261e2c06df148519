// A simulated client: the "Robot" record.
#ifndef TYXA_WKX_ROBOTSYM_H
#define TYXA_WKX_ROBOTSYM_H

#include "wkx/AgentSym.h"
#include "xstd/Array.h"
#include "xstd/NetAddr.h"
#include "xstd/RndDistr.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <memory>

class DnsResolverSym;

// Members after the agent's: origins (addr[]), launch_win (time), req_rate
// (rate), req_inter_arrival (time_distr), public_interest, recurrence,
// embed_recur (floats), req_types (string[]), private_cache_cap (int),
// unique_urls (bool), open_conn_lmt, wait_xact_lmt (ints), minimize_new_conn
// (float), icp_port (int), peer_http, peer_icp (addr), dns_resolver
// (DnsResolver, default an empty record).
class RobotSym : public AgentSym {
public:
    RobotSym();
    RobotSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Robot", besides what an agent accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // appends the origin addresses; false when unset
    bool origins(Array<NetAddr> &addrs) const;
    // origins and their selector, named by kind and "-origins"; false when
    // unset or empty
    bool originsSelector(Array<NetAddr> &addrs, std::unique_ptr<RndDistr> &selector) const;
    Time launchWin() const;
    // requests per second
    bool reqRate(double &rate) const;
    // The request timing: false without req_rate and req_inter_arrival; else
    // true with the inter-arrival distribution, one made from a positive rate
    // (valid for the whole run), or null for a rate that sends nothing. Both
    // members set end the run with a configuration error.
    bool reqInterArrival(RndDistr *&distr) const;
    bool publicInterest(double &share) const;
    bool recurrence(double &prob) const;
    bool embedRecur(double &prob) const;
    bool minimizeNewConn(double &prob) const;
    std::unique_ptr<RndDistr> reqTypes(const Array<String> &names) const;
    bool privCacheCap(int &cap) const;
    bool openConnLimit(int &lmt) const;
    bool waitXactLimit(int &lmt) const;
    bool icpPort(int &port) const;
    bool uniqueUrls(bool &on) const;
    NetAddr peerHttp() const;
    NetAddr peerIcp() const;
    // null when unset
    DnsResolverSym *dnsResolver() const;
};

#endif
