// Address substitutes: which members stand in for an address, in which order.
#include "runtime/AddrSubsts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// All members get port 80, the default port of SubstsOf().
Array<NetAddr> Group(std::initializer_list<const char *> hosts) {
    Array<NetAddr> group;
    for (const char *host : hosts)
        group.append(NetAddr(host, 80));
    return group;
}

// Keeps the groups in the order given, which decides the order of the substitutes.
AddrSubsts Make(std::initializer_list<Array<NetAddr>> groups) {
    Array<Array<NetAddr>> all;
    for (const Array<NetAddr> &group : groups)
        all.append(group);
    AddrSubsts substs;
    substs.configure(all);
    return substs;
}

// Joins the substitutes in visiting order with a space after each, so the expected texts end in a
// space and "" means there are none.
std::string SubstsOf(const AddrSubsts &substs, const char *host, const int port = 80) {
    std::string hosts;
    for (AddrSubstsIter i = substs.iter(NetAddr(host, port)); !i.atEnd(); ++i)
        hosts += std::string(i.addr().host().cstr()) + " ";
    return hosts;
}

TEST(AddrSubstsTest, SubstitutesComeGroupByGroupWithoutTheAddressItself) {
    const AddrSubsts substs = Make(
        {Group({"10.0.0.1", "10.0.0.2", "10.0.0.3"}), Group({}), Group({"10.0.0.1", "10.0.0.4"})});
    EXPECT_EQ(substs.count(), 5);
    EXPECT_EQ(substs.groupCount(), 2) << "the empty group is skipped";
    const struct {
        const char *host;
        const char *substs;
    } cases[] = {
        {"10.0.0.1", "10.0.0.2 10.0.0.3 10.0.0.4 "},
        {"10.0.0.2", "10.0.0.1 10.0.0.3 "},
        {"10.0.0.4", "10.0.0.1 "},
        {"10.0.0.5", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SubstsOf(substs, c.host), c.substs) << c.host;
    EXPECT_EQ(SubstsOf(substs, "10.0.0.1", 81), "") << "another port is another address";
}

TEST(AddrSubstsTest, MemberOfTwoGroupsIsVisitedTwice) {
    const AddrSubsts substs =
        Make({Group({"10.0.0.1", "10.0.0.2"}), Group({"10.0.0.2", "10.0.0.1", "10.0.0.1"})});
    EXPECT_EQ(SubstsOf(substs, "10.0.0.1"), "10.0.0.2 10.0.0.2 ");
}

// An address in no group gets an iterator that is at its end from the start.
TEST(AddrSubstsTest, NothingConfiguredCountsZero) {
    const AddrSubsts substs = Make({});
    EXPECT_EQ(substs.count(), 0);
    EXPECT_EQ(SubstsOf(substs, "10.0.0.1"), "");
}

} // namespace
