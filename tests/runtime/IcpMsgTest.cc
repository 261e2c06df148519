// ICP messages: the bytes sent, and what a received datagram gives or why it is dropped.
#include "runtime/IcpMsg.h"

#include "runtime/BcastChannel.h"
#include "runtime/BcastRcver.h"
#include "runtime/ErrorCatalogue.h"
#include "support/runtime/ErrorLog.h"
#include "support/runtime/IcpTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Encoded(const IcpMsg &msg) {
    char buf[IcpMsg::TheBufSize];
    const int len = msg.encode(buf);
    return std::string(buf, static_cast<size_t>(len));
}

} // namespace

TEST(IcpMsgTest, QueriesAndRepliesAsSent) {
    IcpMsg query;
    query.theOpcode = IcpMsg::opQuery;
    query.theReqNum = 0x01020304;
    query.theOid = IcpOid(1);
    const std::string url = IcpUrl(1);
    // The length bytes below rest on this size: a query is 20 header + 4 requester + 63 URL + 1
    // NUL = 88 = 0x58, and a reply lacks the requester, giving 84 = 0x54.
    ASSERT_EQ(url.size(), 63u);
    // Length and request number go out high byte first. The 16 zeros are the remaining 12 header
    // bytes and the 4-byte requester address.
    EXPECT_EQ(Encoded(query), std::string("\x01\x02\x00\x58\x01\x02\x03\x04", 8) +
                                  std::string(16, '\0') + url + std::string(1, '\0'));

    IcpMsg reply = query;
    reply.theOpcode = IcpMsg::opMissNoFetch;
    // 8191 is 0x1fff, so both low bytes are in use and a swapped order would show.
    reply.theReqNum = 8191;
    EXPECT_EQ(Encoded(reply), std::string("\x15\x02\x00\x54\x00\x00\x1f\xff", 8) +
                                  std::string(12, '\0') + url + std::string(1, '\0'));
}

TEST(IcpMsgTest, EncodingLeavesNoStaleBytesAfterTheMessage) {
    char buf[IcpMsg::TheBufSize];
    // A non-zero filling makes each byte that encode leaves untouched differ from the zeros
    // expected below.
    std::fill(buf, buf + sizeof(buf), '\x7f');
    IcpMsg msg;
    msg.theOpcode = IcpMsg::opHit;
    msg.theOid = IcpOid(2);
    const int len = msg.encode(buf);
    ASSERT_GT(len, 0);
    EXPECT_EQ(std::string(buf + len, sizeof(buf) - len), std::string(sizeof(buf) - len, '\0'));
}

TEST(IcpMsgTest, ReceivedDatagrams) {
    const std::string url = IcpUrl(7) + std::string(1, '\0');
    const struct {
        const char *what;
        std::string datagram;
        bool ok;
        // Kept apart from ok because an empty datagram is refused without any error. The rows also
        // fix the order of checks: two bytes with a wrong version report the version, not the
        // size.
        std::vector<Error> errors;
    } cases[] = {
        {"query", IcpDatagram(IcpMsg::opQuery, 42, url), true, {}},
        {"hit", IcpDatagram(IcpMsg::opHit, 42, url), true, {}},
        {"miss", IcpDatagram(IcpMsg::opMiss, 42, url), true, {}},
        {"miss without fetching", IcpDatagram(IcpMsg::opMissNoFetch, 42, url), true, {}},
        {"URL up to the end, without a NUL", IcpDatagram(IcpMsg::opHit, 42, IcpUrl(7)), true, {}},
        {"bytes after the NUL", IcpDatagram(IcpMsg::opHit, 42, url + "junk"), true, {}},
        {"empty", "", false, {}},
        {"one byte", "\x01", false, {errIcpMsgSize}},
        {"two bytes", std::string("\x01\x02", 2), false, {errIcpMsgSize}},
        {"shorter than the header",
         IcpDatagram(IcpMsg::opHit, 42, url).substr(0, 19),
         false,
         {errIcpMsgSize}},
        {"version 3", IcpDatagram(IcpMsg::opQuery, 42, url, 0, 3), false, {errIcpVersion}},
        {"version 1 before the size", "\x01\x01", false, {errIcpVersion}},
        {"length one more than received",
         IcpDatagram(IcpMsg::opHit, 42, url, 1),
         false,
         {errIcpMsgSize}},
        {"length one less than received",
         IcpDatagram(IcpMsg::opHit, 42, url, -1),
         false,
         {errIcpMsgSize}},
        {"ICP_ERROR", IcpDatagram(IcpMsg::opErr, 42, url), false, {errIcpErrReply}},
        {"denied", IcpDatagram(IcpMsg::opDenied, 42, url), false, {errIcpOpcode}},
        {"opcode 0", IcpDatagram(0, 42, url), false, {errIcpOpcode}},
        {"opcode 255", IcpDatagram(255, 42, url), false, {errIcpOpcode}},
        {"reply of the header alone", IcpDatagram(IcpMsg::opHit, 42, ""), false, {errIcpMsgSize}},
        {"reply of an empty URL",
         IcpDatagram(IcpMsg::opHit, 42, std::string(1, '\0')),
         false,
         {errForeignIcpRep}},
        {"foreign query",
         IcpDatagram(IcpMsg::opQuery, 42, "http://127.0.0.1:8080/index.html"),
         false,
         {errForeignIcpReq}},
        {"foreign reply",
         IcpDatagram(IcpMsg::opMiss, 42, "http://127.0.0.1:8080/index.html"),
         false,
         {errForeignIcpRep}},
        {"no host",
         IcpDatagram(IcpMsg::opQuery, 42, "/w5a000001.00000012:00000034/t01/_00000007"),
         false,
         {errNoHostName}},
        {"host not mapped",
         IcpDatagram(IcpMsg::opQuery, 42,
                     "http://127.0.0.9:8080/w5a000001.00000012:00000034/t01/_00000007"),
         false,
         {errForeignHostName}},
        {"port not mapped",
         IcpDatagram(IcpMsg::opQuery, 42,
                     "http://127.0.0.1:8081/w5a000001.00000012:00000034/t01/_00000007"),
         false,
         {errForeignHostName}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ErrorLog log;
        IcpMsg msg;
        msg.theLogCat = lgcSrvSide;
        // Reported errors also go to the console. The capture has to end within the same round, as
        // gtest allows only one at a time.
        testing::internal::CaptureStdout();
        EXPECT_EQ(msg.parse(c.datagram.data(), static_cast<int>(c.datagram.size())), c.ok);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.errors, c.errors);
        // The size is the received byte count even when parsing fails; with a length field one too
        // high or too low it still matches the datagram.
        EXPECT_EQ(msg.theSize, static_cast<int32_t>(c.datagram.size()));
        if (!c.ok)
            continue;
        // The cast avoids a negative value where char is signed.
        EXPECT_EQ(msg.theOpcode, static_cast<unsigned char>(c.datagram[0]));
        EXPECT_EQ(msg.theReqNum, 42);
        const ObjId expected = IcpOid(7);
        EXPECT_EQ(msg.theOid.world(), expected.world());
        EXPECT_EQ(msg.theOid.viserv(), expected.viserv());
        EXPECT_EQ(msg.theOid.type(), 1);
        EXPECT_EQ(msg.theOid.name(), 7);
        EXPECT_EQ(msg.theOid.target(), -1);
    }
}

// the requester address takes 4 bytes, so a query needs 25 to hold one URL byte
TEST(IcpMsgTest, QueriesOfTwentyToTwentyFourBytesAreTooShort) {
    // IcpDatagram gives 24 bytes for a query without payload, so 20 to 23 cut into the requester
    // address and 24 leaves no URL at all.
    for (int len = 20; len <= 24; ++len) {
        SCOPED_TRACE(len);
        std::string d = IcpDatagram(IcpMsg::opQuery, 1, "");
        d.resize(static_cast<size_t>(len));
        // The length field must agree with the shortened datagram, or the mismatch alone would
        // give the same errIcpMsgSize. One byte is enough, as the lengths stay below 256 and d[2]
        // is already 0.
        d[3] = static_cast<char>(len);
        ErrorLog log;
        IcpMsg msg;
        msg.theLogCat = lgcSrvSide;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(msg.parse(d.data(), len));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.errors, std::vector<Error>{errIcpMsgSize});
    }
}

TEST(IcpMsgTest, AnUnsupportedOpcodeIsNamed) {
    const std::string d = IcpDatagram(IcpMsg::opDenied, 1, IcpUrl(1));
    IcpMsg msg;
    msg.theLogCat = lgcCltSide;
    testing::internal::CaptureStdout();
    msg.parse(d.data(), static_cast<int>(d.size()));
    // The opcode is printed in decimal, and the newline in the pattern keeps a longer number from
    // matching.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("| offending opcode: 22\n"),
              std::string::npos);
}

TEST(IcpMsgTest, AMappedHostBecomesAViservWithAnEmptyWorld) {
    // Registers the origin on its first call in the process, so this has to be done before the
    // viservs are counted.
    IcpOriginViserv();
    // Only the address is mapped here; its viserv comes into being when the first message naming
    // it is parsed.
    TheAddrMap->add(NetAddr("127.0.0.1", 8090));
    const int32_t viservs = TheViservs->count();
    const std::string d = IcpDatagram(
        IcpMsg::opHit, 3, "http://127.0.0.1:8090/w5a000001.00000012:00000034/t01/_00000001");
    // The first round registers the viserv at index viservs, and the second has to find that one
    // again, so both rounds expect the same index and a count of viservs + 1.
    for (int i = 0; i < 2; ++i) {
        IcpMsg msg;
        msg.theLogCat = lgcCltSide;
        ASSERT_TRUE(msg.parse(d.data(), static_cast<int>(d.size())));
        EXPECT_EQ(msg.theOid.viserv(), viservs) << "registered once";
        EXPECT_EQ(TheViservs->count(), viservs + 1);
        // The two tables run in parallel, one world for each viserv, which is why IcpOriginViserv
        // also appends a world by hand.
        EXPECT_EQ(ThePubWorlds->count(), TheViservs->count());
        EXPECT_EQ(Viserv::addr(msg.theOid.viserv()), NetAddr("127.0.0.1", 8090));
    }
}
