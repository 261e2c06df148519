// A bench and address schemes set up member by member, for the address-scheme tests.
#ifndef TYXA_TESTS_WKX_SCHEMEBENCH_H
#define TYXA_TESTS_WKX_SCHEMEBENCH_H

#include "wkx/AddrSchemeSym.h"
#include "wkx/BenchSym.h"
#include "wkx/RateSym.h"
#include "wkx/SymTblItem.h"
#include "wkx/WkxIntSym.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "wkx/WkxNetAddrSym.h"
#include "wkx/wkxLiterals.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The location every mask carries, as warnings print it.
inline const FileLoc TheMaskLoc("bench.wkx", 7);

// The member (dotted key) of a record; fails the test when it is missing.
inline SymTblItem *member(WkxRecSym &rec, const char *key) {
    SymTblItem *item = nullptr;
    EXPECT_TRUE(rec.rec()->find(key, item)) << key;
    return item;
}

inline void setMember(WkxRecSym &rec, const char *key, std::unique_ptr<SynSym> value) {
    if (SymTblItem *const item = member(rec, key))
        item->sym(std::move(value));
}

// an address constant as the language reads it: [if::]host[:port][/bits]
inline std::unique_ptr<WkxNetAddrSym> addrConst(const char *text) {
    String ifName;
    String host;
    int port = -1;
    int bits = -1;
    EXPECT_TRUE(wkxSplitNetAddr(text, ifName, host, port, bits)) << text;
    auto addr = std::make_unique<WkxNetAddrSym>();
    addr->setVal(NetAddr(host, port));
    if (bits > 0)
        addr->setSubnet(bits);
    addr->setLoc(TheMaskLoc);
    return addr;
}

inline void setAgentsPerAddr(AddrSchemeSym &scheme, const int n) {
    setMember(scheme, "agents_per_addr", std::make_unique<WkxIntSym>(n));
}

// Rates are per second; side is "client", "server" or "proxy".
class SchemeBench {
public:
    void peak(const double rate) {
        setMember(bench, "peak_req_rate", std::make_unique<RateSym>(rate));
    }
    void loads(const std::string &side, const double hostLoad, const double agentLoad) {
        setMember(bench, (side + "_side.max_host_load").c_str(),
                  std::make_unique<RateSym>(hostLoad));
        setMember(bench, (side + "_side.max_agent_load").c_str(),
                  std::make_unique<RateSym>(agentLoad));
    }
    void mask(const std::string &side, const char *text) {
        setMember(bench, (side + "_side.addr_mask").c_str(), addrConst(text));
    }
    void unset(const std::string &key) { setMember(bench, key.c_str(), nullptr); }

    BenchSym bench;
};

// an addr item as the language prints it, without quotes
inline std::string addrText(const SynSym *item) {
    const auto *const addr = dynamic_cast<const WkxNetAddrSym *>(item);
    if (!addr)
        return "<not an addr>";
    std::ostringstream os;
    addr->printUnquoted(os);
    return os.str();
}

// Expected items of a computed array: position and address text.
using AddrSamples = std::vector<std::pair<int, const char *>>;

inline void expectAddrs(const WkxNetAddrArraySym *addrs, const int count,
                        const AddrSamples &samples) {
    ASSERT_TRUE(addrs);
    ASSERT_EQ(addrs->count(), count);
    for (const auto &sample : samples)
        EXPECT_EQ(addrText(addrs->item(sample.first)), sample.second) << "item " << sample.first;
}

#endif
