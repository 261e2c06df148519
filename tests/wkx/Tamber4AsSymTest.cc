// The "Tamber-4" scheme's servers: the server side's hosts as the bench lists them.
#include "SchemeBench.h"

#include "wkx/Tamber4AsSym.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using Addrs = AddrSchemeSym::Addrs;

// Builds the host array from address texts in the order given, since the tests look servers up by
// index. An empty list gives an array without items, which ServersNeedListedHosts uses.
std::unique_ptr<WkxNetAddrArraySym> hostList(std::initializer_list<const char *> texts) {
    auto hosts = std::make_unique<WkxNetAddrArraySym>();
    for (const char *text : texts)
        hosts->add(*addrConst(text));
    return hosts;
}

TEST(Tamber4AsSym, ServersAreTheServerSideHosts) {
    SchemeBench b;
    setMember(b.bench, "server_side.hosts", hostList({"10.2.0.1", "10.2.0.2:8080", "srv.lab"}));
    Tamber4AsSym as;
    Addrs addrs;
    const String error = as.serverAddrs(b.bench, addrs);
    EXPECT_FALSE(error) << error;
    // Ports stay with their own host, and a host name passes through beside the dotted addresses.
    expectAddrs(addrs.get(), 3, {{0, "10.2.0.1"}, {1, "10.2.0.2:8080"}, {2, "srv.lab"}});
    EXPECT_EQ(addrs->type(), "addr[]");
}

// ['10.2.0.1-3'] makes an addr[] of the plain array kind; its copy is an address array
TEST(Tamber4AsSym, ServersFromAPlainArrayOfAddresses) {
    SchemeBench b;
    auto hosts = std::make_unique<WkxArraySym>("addr");
    // One item has a percentage and one has none, so that both states can be checked in the copy.
    hosts->add(*addrConst("10.2.0.1"), 0.25);
    hosts->add(*addrConst("10.2.0.2"));
    setMember(b.bench, "server_side.hosts", std::move(hosts));
    Tamber4AsSym as;
    Addrs addrs;
    const String error = as.serverAddrs(b.bench, addrs);
    EXPECT_FALSE(error) << error;
    expectAddrs(addrs.get(), 2, {{0, "10.2.0.1"}, {1, "10.2.0.2"}});
    EXPECT_EQ(addrs->type(), "addr[]");
    EXPECT_EQ(addrs->prob(0), 0.25);
    // A negative probability marks an item without a percentage; the copy keeps that mark and does
    // not replace it with the remaining 0.75.
    EXPECT_LT(addrs->prob(1), 0);
}

TEST(Tamber4AsSym, ServersNeedListedHosts) {
    struct MissingCase {
        const char *name;
        std::function<void(SchemeBench &)> spoil;
    };
    // A missing list, an empty list and a missing side all give the same error text, and the
    // result pointer stays null.
    const std::vector<MissingCase> cases = {
        {"no hosts", [](SchemeBench &) {}},
        {"an empty host list",
         [](SchemeBench &b) { setMember(b.bench, "server_side.hosts", hostList({})); }},
        {"no server side", [](SchemeBench &b) { b.unset("server_side"); }},
    };
    for (const MissingCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row spoils a bench of its own, so one row's damage cannot reach the next.
        SchemeBench b;
        c.spoil(b);
        Tamber4AsSym as;
        Addrs addrs;
        EXPECT_EQ(as.serverAddrs(b.bench, addrs), "no server_side.hosts specified");
        EXPECT_FALSE(addrs);
    }
}

} // namespace
