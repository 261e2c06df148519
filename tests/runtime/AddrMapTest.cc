// The address map: record shapes, their configuration errors, lookups and list draws.
#include "runtime/AddrMap.h"

#include "runtime/AddrMapCfg.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

// Every address gets port 80. The port is part of the comparison, which the tests use by looking
// up port 81.
Array<NetAddr> Addrs(std::initializer_list<const char *> hosts) {
    Array<NetAddr> addrs;
    for (const char *host : hosts)
        addrs.append(NetAddr(host, 80));
    return addrs;
}

// A configuration record that holds its own copies of both lists. Its fixed location, maps.wkx:3,
// is what the expected error messages begin with.
class FakeAddrMapCfg : public AddrMapCfg {
public:
    FakeAddrMapCfg(const Array<NetAddr> &someNames, const Array<NetAddr> &someAddrs)
        : theNames(someNames), theAddrs(someAddrs) {}

    FileLoc loc() const override { return FileLoc("maps.wkx", 3); }
    // Appends to the caller's array, as addresses() does, and does not clear it first.
    void names(Array<NetAddr> &addrs) const override { Append(addrs, theNames); }
    void addresses(Array<NetAddr> &addrs) const override { Append(addrs, theAddrs); }

private:
    static void Append(Array<NetAddr> &to, const Array<NetAddr> &from) {
        for (int i = 0; i < from.count(); ++i)
            to.append(from[i]);
    }

    Array<NetAddr> theNames;
    Array<NetAddr> theAddrs;
};

// Hands the map pointers into the vector, in record order. A temporary vector is enough, as it
// lives until this call returns.
void Configure(AddrMap &map, const std::vector<FakeAddrMapCfg> &records) {
    Array<const AddrMapCfg *> cfgs;
    for (const FakeAddrMapCfg &record : records)
        cfgs.append(&record);
    map.configure(cfgs);
}

// each name with its addresses, as "name=addr,addr;"
std::string Dump(const AddrMap &map) {
    // The separator starts as '=' and becomes ',' after the first address, so an item with no
    // addresses would show as "name;". Ports are not shown.
    std::string dump;
    for (int n = 0; n < map.count(); ++n) {
        dump += map.name(n).host().cstr();
        char sep = '=';
        for (AddrMapIter i = map.addrIter(n); !i.atEnd(); ++i) {
            dump += sep;
            dump += i.addr().host().cstr();
            sep = ',';
        }
        dump += ';';
    }
    return dump;
}

// One name with N addresses becomes one item with N addresses, while N names with N addresses
// become N items of one address each. The four records here make six items: 1 + 1 + 3 + 1. A
// repeated name gets an item of its own and is not merged.
TEST(AddrMapTest, RecordShapesMakeItemsInOrder) {
    AddrMap map;
    Configure(map, {
                       {Addrs({"one.example"}), Addrs({"10.0.0.1"})},
                       {Addrs({"list.example"}), Addrs({"10.0.1.1", "10.0.1.2", "10.0.1.3"})},
                       {Addrs({"a.example", "b.example", "c.example"}),
                        Addrs({"10.0.2.1", "10.0.2.2", "10.0.2.3"})},
                       {Addrs({"one.example"}), Addrs({"10.0.3.1"})},
                   });
    EXPECT_EQ(Dump(map), "one.example=10.0.0.1;list.example=10.0.1.1,10.0.1.2,10.0.1.3;"
                         "a.example=10.0.2.1;b.example=10.0.2.2;c.example=10.0.2.3;"
                         "one.example=10.0.3.1;");
    // Starts at an index no item can have, so the check below proves that find() wrote it.
    int idx = -1;
    ASSERT_TRUE(map.find(NetAddr("one.example", 80), idx));
    EXPECT_EQ(idx, 0) << "the first of two items with one name";
    EXPECT_EQ(map.selectAddr(idx), NetAddr("10.0.0.1", 80));
    EXPECT_FALSE(map.find(NetAddr("one.example", 81), idx)) << "another port is another name";
    EXPECT_TRUE(map.hasAddr(NetAddr("10.0.2.3", 80)));
    EXPECT_FALSE(map.hasAddr(NetAddr("10.0.2.3", 81)));
    EXPECT_FALSE(map.hasAddr(NetAddr("one.example", 80))) << "a name is no address";
}

// Draws 300 times from three addresses. If the draws are even, the chance of missing one is about
// 3 * (2/3)^300, far too small to make the test flaky. Comparing whole sets also catches an
// address from outside the list.
TEST(AddrMapTest, ListItemDrawsAmongItsAddresses) {
    AddrMap map;
    Configure(map, {{Addrs({"list.example"}), Addrs({"10.0.1.1", "10.0.1.2", "10.0.1.3"})}});
    std::set<std::string> drawn;
    for (int i = 0; i < 300; ++i)
        drawn.insert(map.selectAddr(0).host().cstr());
    EXPECT_EQ(drawn, (std::set<std::string>{"10.0.1.1", "10.0.1.2", "10.0.1.3"}));
}

// Follows the steps for a server the map may not know: ask hasAddr(), and add the address only if
// it is absent. The new item comes after the configured one, so its index is 1, and it serves as
// its own name and sole address.
TEST(AddrMapTest, UnmappedServerIsItsOwnName) {
    AddrMap map;
    Configure(map, {{Addrs({"one.example"}), Addrs({"10.0.0.1"})}});
    const NetAddr mapped("10.0.0.1", 80);
    const NetAddr unmapped("10.0.0.2", 80);
    EXPECT_TRUE(map.hasAddr(mapped)) << "not to be added again";
    ASSERT_FALSE(map.hasAddr(unmapped));
    map.add(unmapped);
    int idx = -1;
    ASSERT_TRUE(map.find(unmapped, idx));
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(map.addrCount(idx), 1);
    EXPECT_EQ(map.selectAddr(idx), unmapped);
    EXPECT_EQ(map.addrIter(idx).name(), unmapped);
}

TEST(AddrMapDeathTest, BadRecordsEndTheProgram) {
    // Patterns with ^ and $ pin the whole error output, the others only a part of it. The last
    // record has two names and two addresses, an accepted shape, so what ends the program there is
    // the domain name in its address list.
    const struct {
        const char *label;
        Array<NetAddr> names;
        Array<NetAddr> addrs;
        const char *message;
    } cases[] = {
        {"2 names, 3 addresses", Addrs({"a.example", "b.example"}),
         Addrs({"10.0.0.1", "10.0.0.2", "10.0.0.3"}),
         "^maps.wkx:3: only 1:1 and 1:N mappings are supported for address maps got 2 names and 3 "
         "addresses\n$"},
        {"no names", Addrs({}), Addrs({"10.0.0.1"}),
         "^maps.wkx:3: only 1:1 and 1:N mappings are supported for address maps got 0 names and 1 "
         "addresses\n$"},
        {"a name without addresses", Addrs({"a.example"}), Addrs({}),
         "got 1 names and 0 addresses"},
        {"a domain name among unequal counts", Addrs({"a.example", "b.example"}),
         Addrs({"10.0.0.1", "x.example"}),
         "^maps.wkx:3: the `address' part of an AddrMap  must not contain domain names, got: "
         "x.example:80\n$"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The statement runs in a child process, so the exit ends only the child and the loop goes
        // on with the next record.
        EXPECT_EXIT(
            {
                AddrMap map;
                Configure(map, {{c.names, c.addrs}});
            },
            testing::ExitedWithCode(255), c.message);
    }
}

// An added address becomes its own name and must be an IP address. The pattern includes a position
// in AddrMap.cc, so an edit that shifts the code there needs this text changed too.
TEST(AddrMapDeathTest, DomainNameAddedAsItsOwnNameEndsTheProgram) {
    AddrMap map;
    EXPECT_EXIT(map.add(NetAddr("www.example", 80)), testing::ExitedWithCode(255),
                "^AddrMap.cc:117: domain name `www.example:80' used where an IP address was "
                "expected\n$");
}

// With one item of one address, 0 is the only valid index of either kind. The calls try one past
// the end, one below zero, and a valid name with an address index past its list. The parentheses
// are escaped because the patterns are regular expressions.
TEST(AddrMapDeathTest, IndexesOutsideTheMapAreAssertions) {
    AddrMap map;
    map.add(NetAddr("10.0.0.1", 80));
    EXPECT_DEATH(map.name(1), "0 <= nameIdx && nameIdx < theMap.count\\(\\)");
    EXPECT_DEATH(map.addrIter(-1), "0 <= nameIdx && nameIdx < theMap.count\\(\\)");
    EXPECT_DEATH(map.addrAt(0, 1), "0 <= addrIdx && addrIdx < mi.addrCount\\(\\)");
}

} // namespace
