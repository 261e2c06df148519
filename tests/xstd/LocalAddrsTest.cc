// The addresses a program works on: what is local, in which order, and how it prints.
#include "xstd/LocalAddrs.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <sstream>

namespace {

NetAddr Numeric(const char *dotted, const int port) {
    in_addr a;
    a.s_addr = inet_addr(dotted);
    return NetAddr(a, port);
}

TEST(LocalAddrsTest, AddressesAreLocalByTheirNumberInTheirOrder) {
    LocalAddrs lcl;
    Array<NetAddr> given;
    given.append(Numeric("127.0.0.1", -1));
    given.append(NetAddr("host.example", -1)); // never looked up: skipped
    given.append(Numeric("10.0.0.2", 80));
    lcl.add(given);
    ASSERT_EQ(lcl.numbers().count(), 2);
    EXPECT_TRUE(lcl.has(static_cast<int32_t>(inet_addr("10.0.0.2"))));
    EXPECT_FALSE(lcl.has(static_cast<int32_t>(inet_addr("10.0.0.3"))));

    Array<NetAddr> addrs;
    addrs.append(NetAddr("10.0.0.1", -1));
    addrs.append(NetAddr("10.0.0.2", 8080));
    addrs.append(NetAddr("10.0.0.3", -1));
    addrs.append(NetAddr("127.0.0.1", 80));
    addrs.append(NetAddr("host.example", -1));
    const Array<NetAddr> local = lcl.select(addrs);
    ASSERT_EQ(local.count(), 2);
    EXPECT_EQ(local[0], NetAddr("10.0.0.2", 8080));
    EXPECT_EQ(local[1], NetAddr("127.0.0.1", 80));

    std::ostringstream os;
    lcl.print(os);
    EXPECT_EQ(os.str(), "127.0.0.1 10.0.0.2");
    lcl.clear();
    EXPECT_TRUE(lcl.empty());
    EXPECT_TRUE(lcl.select(addrs).empty());
}

TEST(LocalAddrsTest, TheInterfacesIncludeLoopback) {
    LocalAddrs lcl;
    ASSERT_TRUE(lcl.addIfaces());
    EXPECT_TRUE(lcl.has(static_cast<int32_t>(inet_addr("127.0.0.1"))));
}

} // namespace
