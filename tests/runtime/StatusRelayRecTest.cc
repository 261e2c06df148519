// The relay record: the message's bytes in front, the five added words, the address untouched.
#include "runtime/StatusRelayRec.h"

#include "support/runtime/StatusTestUtil.h"
#include "xstd/NetAddr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Nothing is swapped here, unlike in wireHex of the message tests, so the caller decides whether
// the image shows host or network order.
std::string imageHex(const StatusRelayRec &rec) {
    char image[StatusRelayRec::TheSize];
    rec.store(image);
    return hexWords(image, sizeof(image));
}

// The fields not set here keep their defaults, so the expected image also shows that unset values
// pass through the relay record.
StatusMsg sampleMsg() {
    StatusMsg msg("relay");
    msg.theSent = Time(300, 400);
    msg.theXactCount = 9;
    msg.theLogCat = 2;
    return msg;
}

TEST(StatusRelayRecTest, NewRecord) {
    // Skipping 28 words of nine characters leaves the five added words, all ones when new. 112 + 5
    // * 4 bytes make the 132.
    EXPECT_EQ(imageHex(StatusRelayRec()).substr(28 * 9),
              "ffffffff ffffffff ffffffff ffffffff ffffffff");
    EXPECT_EQ(StatusRelayRec::TheSize, 132);
}

TEST(StatusRelayRecTest, WireBytes) {
    StatusRelayRec rec;
    rec.set(sampleMsg(), 500, 600, NetAddr("10.1.2.3", 4321));
    // set() does not fill in the listener count; it stays at -1 until the caller stores one.
    EXPECT_EQ(rec.theListenerCount, -1);
    rec.theListenerCount = 2;
    // This image is taken before hton(), so that the address word, number 30 counting from 0, can
    // be compared in both states.
    const std::string hostHex = imageHex(rec);
    rec.hton();
    EXPECT_EQ(imageHex(rec), "00000001 00000070 72656c61 79000000 00000000 00000000 "
                             "ffffffff ffffffff 0000012c 00000190 ffffffff ffffffff "
                             "00000000 00000000 00000000 00000000 00000000 00000000 "
                             "00000000 00000000 00000000 00000000 00000000 00000000 "
                             "00000009 ffffffff ffffffff 00000002 "
                             "000001f4 00000258 0a010203 000010e1 00000002");
    // the sender address is in network order both before and after
    EXPECT_EQ(hostHex.substr(30 * 9, 8), "0a010203");

    StatusMsg wireMsg = sampleMsg();
    wireMsg.hton();
    char msgImage[StatusMsg::TheSize];
    wireMsg.store(msgImage);
    // The front of the record must equal the message's own wire image, so a reader of plain
    // messages can use it. The - 1 drops the blank before the next word.
    EXPECT_EQ(imageHex(rec).substr(0, 28 * 9 - 1), hexWords(msgImage, sizeof(msgImage)));
}

TEST(StatusRelayRecTest, LoadChecksTheLength) {
    StatusRelayRec sent;
    sent.set(sampleMsg(), 500, 600, NetAddr("10.1.2.3", 4321));
    sent.hton();
    char image[StatusRelayRec::TheSize];
    sent.store(image);

    StatusRelayRec rec;
    EXPECT_FALSE(rec.load(image, StatusRelayRec::TheSize - 1));
    // A record that is one byte short is refused, and nothing of it may be stored.
    EXPECT_EQ(imageHex(rec), imageHex(StatusRelayRec()));
    ASSERT_TRUE(rec.load(image, StatusRelayRec::TheSize));
    rec.ntoh();
    EXPECT_EQ(rec.theRcvSec, 500);
    EXPECT_EQ(rec.theRcvUsec, 600);
    EXPECT_EQ(rec.theSenderPort, 4321);
    // ntoh() leaves the address alone, so it is compared with the network-order form, while the
    // port is compared as a plain number.
    EXPECT_EQ(rec.theSenderAddr, NetAddr("10.1.2.3", 0).addrN());
    EXPECT_EQ(rec.theMsg.theXactCount, 9);
    EXPECT_EQ(rec.theMsg.theSent, Time(300, 400));
}

} // namespace
