// DNS queries: the bytes on the wire, the names refused before sending, the id sequence.
#include "runtime/DnsQuery.h"

#include "DnsTestUtil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cerrno>
#include <string>

using namespace dnstest;

namespace {

std::string Image(const NetAddr &name, const uint16_t id) {
    char buf[DnsQuery::TheMaxSize];
    const int size = DnsQuery(name, id).image(buf);
    return size < 0 ? std::string("refused") : std::string(buf, size);
}

NetAddr Numeric(const char *dotted) {
    in_addr addr;
    ::inet_aton(dotted, &addr);
    return NetAddr(addr, 80);
}

std::string Hex(const std::string &bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

} // namespace

TEST(DnsQueryTest, ImageIsTheGoldenQuery) {
    // id 1, no flags (recursion not desired), one question, no other records
    const std::string golden = "000100000001000000000000"
                               "03777777"
                               "0562656e6368"
                               "0474657374"
                               "00"
                               "0001"
                               "0001";
    EXPECT_EQ(Hex(Image(NetAddr("www.bench.test", 80), 1)), golden);
    EXPECT_EQ(Hex(Image(NetAddr("www.bench.test.", 80), 1)), golden);

    struct Case {
        NetAddr name;
        uint16_t id;
        std::string bytes;
    } cases[] = {
        {NetAddr("h1", -1), 0xBEEF, header(0xBEEF, 0, 1, 0) + question("h1")},
        {NetAddr("h1.", -1), 7, header(7, 0, 1, 0) + question("h1")},
        // without host text, the dotted number is the name
        {Numeric("10.0.1.2"), 65535, header(65535, 0, 1, 0) + question("10.0.1.2")},
        {NetAddr(std::string(63, 'x').c_str(), -1), 2,
         header(2, 0, 1, 0) + question(std::string(63, 'x'))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Hex(Image(c.name, c.id)), Hex(c.bytes)) << c.name;
}

TEST(DnsQueryTest, NamesThatCannotBeEncodedAreRefused) {
    // the longest name that fits: 512 bytes less the header, type, class, first length byte and end
    std::string longest;
    while (longest.size() + 64 <= 512 - 18)
        longest += std::string(63, 'a') + ".";
    longest += std::string(512 - 18 - longest.size(), 'b');
    ASSERT_EQ(Image(NetAddr(longest.c_str(), -1), 1).size(), 512u);

    const std::string tooLong = longest + "b";
    const std::string names[] = {"",
                                 ".",
                                 "..",
                                 "a..b",
                                 ".a",
                                 "a.b..",
                                 std::string(64, 'x'),
                                 "ok." + std::string(64, 'x') + ".test",
                                 tooLong};
    for (const std::string &n : names) {
        errno = 0;
        EXPECT_EQ(Image(NetAddr(n.c_str(), -1), 1), "refused") << '"' << n << '"';
        EXPECT_EQ(errno, EINVAL) << '"' << n << '"';
    }
    EXPECT_EQ(Image(NetAddr(), 1), "refused");
}

// The counter is the process's, so this test relies on running in a process of its own.
TEST(DnsQueryTest, IdsRunFromOneTo65535AndStartAgainAtOne) {
    ASSERT_EQ(DnsQuery::LastId(), 0) << "another test took ids in this process";
    EXPECT_EQ(DnsQuery::NextId(), 1);
    EXPECT_EQ(DnsQuery::LastId(), 1);
    for (int expected = 2; expected <= 65535; ++expected)
        ASSERT_EQ(DnsQuery::NextId(), expected);
    // the 65536th query
    EXPECT_EQ(DnsQuery::NextId(), 1);
    EXPECT_EQ(DnsQuery::NextId(), 2);
}
