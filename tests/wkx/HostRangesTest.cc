// Host lists as address ranges: the order of their addresses and the item that is refused.
#include "wkx/HostRanges.h"

#include "base/OptGrp.h"
#include "base/StrArrOpt.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string Printed(const Array<NetAddr> &addrs) {
    std::string text;
    for (int i = 0; i < addrs.count(); ++i) {
        std::ostringstream os;
        os << addrs[i];
        text += (i ? " " : "") + os.str();
    }
    return text;
}

TEST(HostRangesTest, ItemsExpandInOrderOrNameTheItemRefused) {
    struct Case {
        const char *items;
        HostNames names;
        const char *addrs; // null: refused
        const char *bad;
    };
    const Case cases[] = {
        {"127.0.0.5,127.0.0.1-3", HostNames::refused, "127.0.0.5 127.0.0.1 127.0.0.2 127.0.0.3",
         ""},
        {"10.0.0.1-2:80,10.0.1.1:81", HostNames::allowed, "10.0.0.1:80 10.0.0.2:80 10.0.1.1:81",
         ""},
        {"127.0.0.1,host[1-2].example", HostNames::allowed, "127.0.0.1 host1.example host2.example",
         ""},
        {"127.0.0.1,host.example", HostNames::refused, nullptr, "host.example"},
        {"127.0.0.1,nonsense", HostNames::refused, nullptr, "nonsense"},
        {"127.0.0.1,127.0.0.256", HostNames::refused, nullptr, "127.0.0.256"},
        {"10.0.0.1:80,10.0.0.5-4:80", HostNames::allowed, nullptr, "10.0.0.5-4:80"},
    };
    for (const Case &c : cases) {
        OptGrp grp;
        StrArrOpt items(&grp, "hosts <list>", "");
        ASSERT_TRUE(items.parse("hosts", c.items)) << c.items;
        Array<NetAddr> addrs;
        String bad;
        EXPECT_EQ(ExpandHostRanges(items, c.names, addrs, bad), c.addrs != nullptr) << c.items;
        if (c.addrs) {
            EXPECT_EQ(Printed(addrs), c.addrs) << c.items;
        }
        EXPECT_EQ(std::string(bad.cstr() ? bad.cstr() : ""), c.bad) << c.items;
    }
}

} // namespace
