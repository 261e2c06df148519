// The addr value: members, printing, conversion and the ".." range operator.
#include "wkx/WkxNetAddrSym.h"
#include "wkx/WkxIntSym.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "wkx/wkxLiterals.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <memory>
#include <sstream>
#include <string>

// an addr as the language makes one from the constant 'text'
static std::unique_ptr<WkxNetAddrSym> Addr(const char *text) {
    String ifName;
    String host;
    int port = -1;
    int bits = -1;
    EXPECT_TRUE(wkxSplitNetAddr(text, ifName, host, port, bits)) << text;
    auto addr = std::make_unique<WkxNetAddrSym>();
    // The error patterns of the range operator's death test start with this location,
    // "bench.wkx:7: ", so the two must change together.
    addr->setLoc(FileLoc("bench.wkx", 7));
    addr->setVal(NetAddr(host, port));
    addr->setIfName(ifName);
    if (bits > 0)
        addr->setSubnet(bits);
    return addr;
}

static std::string Printed(const SynSym &sym) {
    std::ostringstream os;
    sym.print(os, "");
    return os.str();
}

static std::unique_ptr<WkxNetAddrArraySym> Range(const WkxNetAddrSym &first,
                                                 const WkxNetAddrSym &last) {
    std::unique_ptr<SynSym> result = first.bnOper("..", last);
    auto *const arr = dynamic_cast<WkxNetAddrArraySym *>(result.get());
    EXPECT_TRUE(arr);
    // Ownership moves from the base pointer to the typed one. result has to let go first,
    // otherwise both pointers would delete the same array.
    result.release();
    return std::unique_ptr<WkxNetAddrArraySym>(arr);
}

static std::string Host(const WkxNetAddrArraySym &arr, int i) {
    const auto *const addr = dynamic_cast<const WkxNetAddrSym *>(arr.item(i));
    EXPECT_TRUE(addr);
    return addr->val().host().cstr();
}

TEST(WkxNetAddrSymTest, MembersHoldTheAddressParts) {
    WkxNetAddrSym addr;
    EXPECT_EQ(addr.type(), "addr");
    for (const char *type : {"addr", "NetAddr", "Rec", "Expression"})
        EXPECT_TRUE(addr.isA(type)) << type;
    EXPECT_FALSE(addr.isA("addr[]"));

    EXPECT_FALSE(addr.val().host());
    EXPECT_EQ(addr.val().port(), -1);
    EXPECT_EQ(Printed(addr), "'<none>'");

    addr.setVal(NetAddr("10.0.0.1", 80));
    addr.setIfName("eth0");
    addr.setSubnet(24);
    EXPECT_EQ(addr.val().host(), "10.0.0.1");
    EXPECT_EQ(addr.val().port(), 80);
    EXPECT_EQ(addr.ifName(), "eth0");
    // Starts at a wrong value, so that 24 can only have come from subnet(), which tells by its
    // result whether a subnet is set and through the argument how many bits it has.
    int bits = -1;
    EXPECT_TRUE(addr.subnet(bits));
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(Printed(addr), "'eth0::10.0.0.1:80/24'");

    // a port below 0 unsets it; an empty interface name unsets it too
    addr.setVal(NetAddr("proxy.lab", -1));
    addr.setIfName("");
    // The subnet is not part of the NetAddr value, so replacing the value keeps the /24, while the
    // port and the interface drop out together with their separators.
    EXPECT_EQ(Printed(addr), "'proxy.lab/24'");
}

TEST(WkxNetAddrSymTest, NumericAddressBecomesDottedText) {
    in_addr numeric;
    ASSERT_EQ(inet_pton(AF_INET, "192.168.1.9", &numeric), 1);
    WkxNetAddrSym addr;
    addr.setVal(NetAddr(numeric, 3128));
    EXPECT_EQ(addr.val().host(), "192.168.1.9");
    // s_addr is in network byte order and addrN() gives it back unswapped; the cast only changes
    // unsigned to signed.
    EXPECT_EQ(addr.val().addrN(), static_cast<int32_t>(numeric.s_addr));

    // neither text nor number: the host stays unset
    addr.setVal(NetAddr());
    EXPECT_FALSE(addr.val().host());
    EXPECT_EQ(Printed(addr), "'<none>'");
}

TEST(WkxNetAddrSymTest, CopiesAreIndependent) {
    const std::unique_ptr<WkxNetAddrSym> addr = Addr("eth0::10.0.0.1:80/24");
    std::unique_ptr<SynSym> copy = addr->clone("NetAddr");
    ASSERT_TRUE(copy);
    auto *const copyAddr = dynamic_cast<WkxNetAddrSym *>(copy.get());
    ASSERT_TRUE(copyAddr);
    EXPECT_EQ(copy->loc(), addr->loc());
    // Changing only the copy shows two things at once: the original keeps its own value, and the
    // copy had taken over eth0 and /24, which setVal() does not touch.
    copyAddr->setVal(NetAddr("10.0.0.2", 81));
    EXPECT_EQ(Printed(*addr), "'eth0::10.0.0.1:80/24'");
    EXPECT_EQ(Printed(*copy), "'eth0::10.0.0.2:81/24'");

    EXPECT_FALSE(addr->dupe("int"));
    EXPECT_FALSE(addr->dupe("addr[]"));
}

TEST(WkxNetAddrSymTest, RangeOperatorCountsFromEndToEnd) {
    const struct {
        const char *first;
        const char *last;
        int count;
        const char *firstHost;
        const char *lastHost;
        const char *printed;
    } cases[] = {
        {"10.0.0.1", "10.0.0.3", 3, "10.0.0.1", "10.0.0.3", "['10.0.0.1-3']"},
        {"10.0.0.3", "10.0.0.1", 3, "10.0.0.3", "10.0.0.1", "['10.0.0.1-3']"},
        {"10.0.0.5", "10.0.0.5", 1, "10.0.0.5", "10.0.0.5", "['10.0.0.5']"},
        {"10.0.0.1:80", "10.0.0.2:80", 2, "10.0.0.1", "10.0.0.2", "['10.0.0.1-2:80']"},
        // class A network 10: host numbers 1 to 257, cut after 255 items
        {"10.0.0.1", "10.0.1.1", 255, "10.0.0.1", "10.0.0.255", "['10.0.0.1-255']"},
        // class C: the whole host range
        {"192.168.1.0", "192.168.1.255", 255, "192.168.1.0", "192.168.1.254",
         "['192.168.1.0-254']"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " .. " + c.last);
        const std::unique_ptr<WkxNetAddrArraySym> arr = Range(*Addr(c.first), *Addr(c.last));
        ASSERT_TRUE(arr);
        EXPECT_EQ(arr->type(), "addr[]");
        ASSERT_EQ(arr->count(), c.count);
        EXPECT_EQ(Host(*arr, 0), c.firstHost);
        EXPECT_EQ(Host(*arr, c.count - 1), c.lastHost);
        EXPECT_EQ(Printed(*arr), c.printed);
    }
}

TEST(WkxNetAddrSymTest, RangeOperatorKeepsPortsAndDropsInterfaces) {
    // Only the ports have to agree. An interface or subnet at just one end is no error, and
    // neither is passed on to the items.
    const auto arr = Range(*Addr("eth0::10.0.0.1:80/24"), *Addr("10.0.0.2:80"));
    ASSERT_EQ(arr->count(), 2);
    const auto *const item = dynamic_cast<const WkxNetAddrSym *>(arr->item(1));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->val().port(), 80);
    EXPECT_FALSE(item->ifName());
    int bits = -1;
    EXPECT_FALSE(item->subnet(bits));
}

using WkxNetAddrSymDeathTest = ::testing::Test;

TEST(WkxNetAddrSymDeathTest, RangeOperatorNeedsMatchingDottedEnds) {
    const struct {
        const char *first;
        const char *last;
        const char *message;
    } cases[] = {
        {"host.lab", "10.0.0.3",
         "applying range operator to an address requires IP address at the start of the range"},
        {"10.0.0.1", "host.lab",
         "applying range operator to an address requires IP address at the end of the range"},
        {"10.1", "10.0.0.3",
         "applying range operator to an address requires IP address at the start of the range"},
        {"10.0.0.1", "11.0.0.1", "both ends of an IP range must have the same network number"},
        {"192.168.1.1", "192.168.2.1",
         "both ends of an IP range must have the same network number"},
        {"10.0.0.1:80", "10.0.0.2:81", "both ends of an IP range must have the same port number"},
        {"10.0.0.1", "10.0.0.2:80", "both ends of an IP range must have the same port number"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " .. " + c.last);
        const auto first = Addr(c.first);
        const auto last = Addr(c.last);
        EXPECT_EXIT(first->bnOper("..", *last), ::testing::ExitedWithCode(255),
                    std::string("^bench.wkx:7: ") + c.message + "\n$");
    }
}

TEST(WkxNetAddrSymDeathTest, OtherOperatorsGoToTheDefault) {
    const auto addr = Addr("10.0.0.1");
    EXPECT_EXIT(addr->bnOper("+", *addr), ::testing::ExitedWithCode(255),
                "binary operator `\\+' cannot be applied to types `addr' and `addr'");
    const WkxIntSym three(3);
    // The address handles ".." only when the right side is an address too; an int there ends in
    // the same default error as an operator it does not know.
    EXPECT_EXIT(addr->bnOper("..", three), ::testing::ExitedWithCode(255),
                "binary operator `\\.\\.' cannot be applied to types `addr' and `int'");
}

TEST(WkxNetAddrSymDeathTest, OnlyAddressesHaveAnAddressForm) {
    const auto addr = Addr("eth0::10.0.0.1:80/24");
    const ExpressionSym &value = *addr;
    EXPECT_EQ(value.netAddr().host(), "10.0.0.1");
    EXPECT_EQ(value.netAddr().port(), 80);
    const WkxIntSym three(3);
    EXPECT_DEATH(three.netAddr(), "incompatible symbol types: int \\? addr");
}
