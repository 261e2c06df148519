/*
 * Checks NetAddr, which can know a host by its text, by its number in network byte order, or by
 * both, next to a port. The number is worked out from the text on demand and then kept, even in a
 * const address, so the order of calls can change what a later comparison sees. The tables go
 * through construction, printing, comparison, splitting into network and host parts, and netmasks.
 * FakeLog stands in for a log so that store() and load() can be checked byte by byte.
 */
#include "xstd/NetAddr.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// the numeric address of a dotted text, in network byte order
int32_t dotted(const char *text) {
    in_addr addr;
    EXPECT_EQ(inet_pton(AF_INET, text, &addr), 1) << text;
    return static_cast<int32_t>(addr.s_addr);
}

// Gives an address that knows only its number, as the counterpart of one built from text.
NetAddr numeric(const char *text, int port) {
    in_addr addr;
    addr.s_addr = static_cast<in_addr_t>(dotted(text));
    return NetAddr(addr, port);
}

std::string printed(const NetAddr &addr) {
    std::ostringstream os;
    os << addr;
    return os.str();
}

// Records the log words as big-endian bytes and reads them back.
class FakeLog {
public:
    void putInt(int32_t v) {
        // Shifting the unsigned copy from the top byte down gives big-endian order on any host:
        // 3128 is 0x0C38 and goes out as 00 00 0C 38.
        const uint32_t u = static_cast<uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(u >> shift));
    }
    // Reads in the order putInt() wrote. At least four unread bytes must be left.
    int32_t getInt() {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u = (u << 8) | bytes[readPos++];
        return static_cast<int32_t>(u);
    }

    std::vector<uint8_t> bytes;
    size_t readPos = 0;
};

TEST(NetAddrTest, ClassfulConstruction) {
    struct Case {
        int32_t net;
        int32_t host;
        const char *expected;
    };
    // The network number is in host order, and its size tells how many bytes it fills: 10 takes
    // one, 172 * 256 + 16 takes two. With network 10 the host keeps its low 24 bits, so 0x7F000005
    // becomes 5.
    const Case cases[] = {
        {10, 5, "10.0.0.5"},
        {172 * 256 + 16, 3, "172.16.0.3"},
        {(192 * 256 + 168) * 256 + 1, 7, "192.168.1.7"},
        // only the host bits the network leaves free are taken
        {10, 0x7F000005, "10.0.0.5"},
        {172 * 256 + 16, 0x12340003, "172.16.0.3"},
        {(192 * 256 + 168) * 256 + 1, 0x1207, "192.168.1.7"},
        // a network of four bytes is the whole address
        {0x01020304, 0, "1.2.3.4"},
    };
    for (const Case &c : cases) {
        const NetAddr addr(c.net, c.host, 80);
        EXPECT_EQ(addr.addrN(), dotted(c.expected)) << c.net << "/" << c.host;
        EXPECT_FALSE(addr.host()) << "no host text until it is asked for";
        EXPECT_EQ(printed(addr), std::string(c.expected) + ":80");
    }
}

TEST(NetAddrTest, DefaultHasNothing) {
    const NetAddr addr;
    EXPECT_FALSE(addr.host());
    // -1 stands for "not known" in both the number and the port.
    EXPECT_EQ(addr.addrN(), -1);
    EXPECT_EQ(addr.port(), -1);
    EXPECT_FALSE(addr);
}

TEST(NetAddrTest, SetByHostNumberOrPort) {
    in_addr loopback{};
    loopback.s_addr = htonl(INADDR_LOOPBACK);
    // Any one part is enough to make an address true. Port 0 counts as set, because only -1 means
    // no port.
    EXPECT_TRUE(NetAddr("a.example", -1));
    EXPECT_TRUE(NetAddr(loopback, -1));
    EXPECT_TRUE(NetAddr(String(), 0));
    // a port alone names no host
    EXPECT_TRUE(NetAddr("a.example", -1).hasHost());
    EXPECT_TRUE(NetAddr(loopback, -1).hasHost());
    EXPECT_FALSE(NetAddr(String(), 0).hasHost());
    EXPECT_FALSE(NetAddr().hasHost());
    NetAddr addr("10.0.0.1", 80);
    addr.port(8080);
    EXPECT_EQ(addr, NetAddr("10.0.0.1", 8080));
}

TEST(NetAddrTest, Print) {
    struct Case {
        NetAddr addr;
        const char *expected;
    };
    const Case cases[] = {
        {NetAddr("10.0.0.1", 8080), "10.0.0.1:8080"},
        {NetAddr("10.0.0.1", -1), "10.0.0.1"},
        {NetAddr(String(), 80), "*:80"},
        {NetAddr(String(), 3128), "*:3128"},
        {NetAddr(String(), 0), "*:0"},
        {NetAddr(), "<none>"},
        {numeric("10.0.0.1", 8080), "10.0.0.1:8080"},
        {numeric("10.0.0.1", -1), "10.0.0.1"},
        {NetAddr("www.example.com", 80), "www.example.com:80"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(printed(c.addr), c.expected);
}

TEST(NetAddrTest, AddrNFromText) {
    struct Case {
        const char *host;
        int32_t expected;
    };
    const Case cases[] = {
        {"1.2.3.4", dotted("1.2.3.4")},
        {"127.0.0.1", dotted("127.0.0.1")},
        // the platform's dotted-address conversion reads octal, hex and short forms
        {"010.0.0.1", dotted("8.0.0.1")},
        {"10.1", dotted("10.0.0.1")},
        {"0x7f.1", dotted("127.0.0.1")},
        {"www.example.com", -1},
        {"1.2.3.4.5", -1},
        {"", -1},
        // the same bits as "not known"
        {"255.255.255.255", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NetAddr(c.host, 80).addrN(), c.expected) << c.host;
    EXPECT_EQ(NetAddr(String(), 80).addrN(), -1);
}

TEST(NetAddrTest, AddrNIsKeptOnceComputed) {
    // texts differ, so only the kept number makes the two the same
    const NetAddr text("01.2.3.4", 80);
    const NetAddr number = numeric("1.2.3.4", 80);
    // This comparison has to come before addrN() is called: that call stores the number in the
    // address, const or not, and turns the same comparison true.
    EXPECT_FALSE(text == number);
    EXPECT_EQ(text.addrN(), dotted("1.2.3.4"));
    EXPECT_TRUE(text == number);
    EXPECT_EQ(printed(text), "01.2.3.4:80") << "the host text is kept as given";
}

TEST(NetAddrTest, SyncName) {
    const NetAddr number = numeric("10.20.30.40", 1);
    // The host text is rewritten from the number, even though the address is const.
    number.syncName();
    EXPECT_EQ(number.host(), "10.20.30.40");

    // A name without a number is lost here, so a caller who still needs the text must copy it
    // first.
    const NetAddr name("www.example.com", 1);
    name.syncName();
    EXPECT_FALSE(name.host()) << "no number, so no text either";
}

TEST(NetAddrTest, SameAddrAndEquality) {
    struct Case {
        const char *label;
        NetAddr a;
        NetAddr b;
        bool same;
        bool equal;
    };
    // sameAddr() ignores the port, while equality needs it to match too. Without text or number
    // nothing can match, so two default addresses are unequal, and == cannot be used to test for
    // an unset address.
    const Case cases[] = {
        {"text vs number", NetAddr("1.2.3.4", 80), numeric("1.2.3.4", 80), true, true},
        {"number vs text", numeric("1.2.3.4", 80), NetAddr("1.2.3.4", 80), true, true},
        {"text vs other number", NetAddr("1.2.3.4", 80), numeric("1.2.3.5", 80), false, false},
        {"number vs number", numeric("1.2.3.4", 80), numeric("1.2.3.4", 80), true, true},
        {"other ports", numeric("1.2.3.4", 80), numeric("1.2.3.4", 81), true, false},
        {"same domain name", NetAddr("a.example", 80), NetAddr("a.example", 80), true, true},
        {"other domain names", NetAddr("a.example", 80), NetAddr("b.example", 80), false, false},
        {"domain name vs number", NetAddr("a.example", 80), numeric("1.2.3.4", 80), false, false},
        {"neither text nor number", NetAddr(), NetAddr(), false, false},
        {"only ports", NetAddr(String(), 80), NetAddr(String(), 80), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.a.sameAddr(c.b), c.same) << c.label;
        EXPECT_EQ(c.a == c.b, c.equal) << c.label;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.label;
    }
}

TEST(NetAddrTest, IsDomainName) {
    struct Case {
        NetAddr addr;
        bool expected;
    };
    // An address known only by its number has no text to judge, and neither has the default one,
    // so both give false.
    const Case cases[] = {
        {NetAddr("www.example.com", 80), true},
        {NetAddr("localhost", -1), true},
        // only the first character counts
        {NetAddr("9host.example", 80), false},
        {NetAddr("10.0.0.1", 80), false},
        {numeric("10.0.0.1", 80), false},
        {NetAddr(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.addr.isDomainName(), c.expected) << printed(c.addr);
}

TEST(NetAddrTest, HostAndNetParts) {
    struct Case {
        const char *addr;
        int32_t host;
        int32_t net;
    };
    const Case cases[] = {
        {"10.1.2.3", 0x010203, 10},
        {"127.0.0.1", 1, 127},
        {"172.16.5.6", 0x0506, 172 * 256 + 16},
        {"191.255.0.9", 9, 191 * 256 + 255},
        {"192.168.1.7", 7, (192 * 256 + 168) * 256 + 1},
        {"224.1.2.3", 3, (224 * 256 + 1) * 256 + 2},
    };
    for (const Case &c : cases) {
        const NetAddr addr = numeric(c.addr, -1);
        EXPECT_EQ(addr.hostPart(), c.host) << c.addr;
        EXPECT_EQ(addr.netPart(), c.net) << c.addr;
        EXPECT_EQ(NetAddr(c.net, c.host, -1), addr) << "built back from its parts: " << c.addr;
        // The parts must also come out right when only the text is given and the number has to be
        // worked out first.
        const NetAddr text(c.addr, -1);
        EXPECT_EQ(text.hostPart(), c.host) << "from the text: " << c.addr;
        EXPECT_EQ(text.netPart(), c.net) << "from the text: " << c.addr;
    }
}

TEST(NetAddrTest, NetMaskN) {
    struct Case {
        int bits;
        const char *mask;
    };
    // 25 bits fill three bytes and the top bit of the fourth, hence 128. 0 and 32 are the edges:
    // shifting a 32-bit value by 32 is undefined in C++, so an empty mask cannot come from a plain
    // shift.
    const Case cases[] = {
        {0, "0.0.0.0"},          {1, "128.0.0.0"},        {8, "255.0.0.0"},
        {16, "255.255.0.0"},     {24, "255.255.255.0"},   {25, "255.255.255.128"},
        {31, "255.255.255.254"}, {32, "255.255.255.255"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(static_cast<int32_t>(netMaskN(c.bits).s_addr), dotted(c.mask)) << c.bits;
}

TEST(NetAddrTest, LogStoreWritesTheInMemoryWord) {
    if (htonl(1) == 1)
        GTEST_SKIP() << "the byte image below is that of a little-endian host";
    FakeLog log;
    NetAddr("10.0.0.5", 3128).store(log);
    // the address word, held in network order, goes out as a big-endian int32
    const std::vector<uint8_t> expected = {0x05, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x0C, 0x38};
    EXPECT_EQ(log.bytes, expected);
}

TEST(NetAddrTest, LogLoadRestoresNumberAndPort) {
    struct Case {
        NetAddr stored;
        int32_t addrN;
        const char *printed;
    };
    const Case cases[] = {
        {NetAddr("10.0.0.5", 3128), dotted("10.0.0.5"), "10.0.0.5:3128"},
        {numeric("192.168.7.1", -1), dotted("192.168.7.1"), "192.168.7.1"},
        {NetAddr("www.example.com", 80), -1, "*:80"},
        {NetAddr(), -1, "<none>"},
    };
    for (const Case &c : cases) {
        FakeLog log;
        c.stored.store(log);
        // Two words of four bytes each; stopping here on a mismatch keeps getInt() from reading
        // past the end.
        ASSERT_EQ(log.bytes.size(), 8u);
        // Starts with other contents to show that load() replaces the number and port and clears
        // the old host text.
        NetAddr loaded("stale.example", 1);
        loaded.load(log);
        EXPECT_FALSE(loaded.host()) << c.printed;
        EXPECT_EQ(loaded.addrN(), c.addrN) << c.printed;
        EXPECT_EQ(printed(loaded), c.printed);
    }
}

} // namespace
