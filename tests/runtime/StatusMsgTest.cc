// The status message's bytes on the wire, its labels, and the length check of its reader.
#include "runtime/StatusMsg.h"

#include "support/runtime/StatusTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The message is taken by value, so the switch to network order changes only this copy and callers
// can go on using theirs.
std::string wireHex(StatusMsg msg) {
    msg.hton();
    char image[StatusMsg::TheSize];
    msg.store(image);
    return hexWords(image, sizeof(image));
}

StatusMsg sampleMsg() {
    StatusMsg msg("lab");
    msg.theStart = Time(100, 200);
    msg.theSent = Time(300, 400);
    msg.theRespTime = Time::Msec(-1);
    msg.theReqRate = MantExp(10.0);
    msg.theRepRate = MantExp(9.5);
    msg.theBandwidth = MantExp(2048.0);
    msg.theHitRatio = MantExp(0.25);
    msg.theConnUse = MantExp(1.5);
    msg.theErrRatio = MantExp(-1.0);
    msg.theXactCount = 7;
    msg.theErrCount = 2;
    msg.theSockCount = 3;
    msg.theLogCat = 1;
    return msg;
}

// The message is 28 words, 0x70 or 112 bytes. A response time of -1 ms is 0 s and -1000 us, hence
// 00000000 fffffc18. The rate 10.0 is 0.625 * 2^4: 0.625 * 0x7fffffff rounded down gives 4fffffff,
// followed by the exponent 4.
const std::string SampleWire = "00000001 00000070 6c616200 00000000 00000000 00000000 "
                               "00000064 000000c8 0000012c 00000190 00000000 fffffc18 "
                               "4fffffff 00000004 4bffffff 00000004 3fffffff 0000000c "
                               "3fffffff ffffffff 5fffffff 00000001 c0000000 00000001 "
                               "00000007 00000002 00000003 00000001";

TEST(StatusMsgTest, WireBytes) {
    // In a new message the times and the three counts are all ones, while the label, the rates and
    // ratios, and the log category are zero.
    EXPECT_EQ(wireHex(StatusMsg()), "00000001 00000070 00000000 00000000 00000000 00000000 "
                                    "ffffffff ffffffff ffffffff ffffffff ffffffff ffffffff "
                                    "00000000 00000000 00000000 00000000 00000000 00000000 "
                                    "00000000 00000000 00000000 00000000 00000000 00000000 "
                                    "ffffffff ffffffff ffffffff 00000000");
    EXPECT_EQ(wireHex(sampleMsg()), SampleWire);
}

TEST(StatusMsgTest, Labels) {
    struct Case {
        const char *label;
        const char *bytes;
    };
    // An unset label and an empty one look the same on the wire. Sixteen characters fill the field
    // and leave no room for a NUL, and longer labels are cut to sixteen.
    const Case cases[] = {
        {nullptr, "00000000 00000000 00000000 00000000"},
        {"", "00000000 00000000 00000000 00000000"},
        {"abcdefghijklmnop", "61626364 65666768 696a6b6c 6d6e6f70"},
        {"abcdefghijklmnopqrst", "61626364 65666768 696a6b6c 6d6e6f70"},
    };
    for (const Case &c : cases) {
        const std::string wire = wireHex(StatusMsg(c.label));
        // A word takes nine characters with its blank, so 18 skips the kind and size words, and 35
        // = 4 * 9 - 1 covers the four label words.
        EXPECT_EQ(wire.substr(18, 35), c.bytes) << (c.label ? c.label : "unset");
    }
}

TEST(StatusMsgTest, LoadChecksTheLength) {
    StatusMsg sent = sampleMsg();
    sent.hton();
    // The spare byte keeps the size that is one too long within the array.
    char image[StatusMsg::TheSize + 1] = {};
    sent.store(image);

    for (const int size : {0, StatusMsg::TheSize - 1, StatusMsg::TheSize + 1}) {
        StatusMsg msg;
        EXPECT_FALSE(msg.load(image, size)) << size;
        // A refused load must leave the message as it was built, not partly filled.
        EXPECT_EQ(wireHex(msg), wireHex(StatusMsg())) << size;
    }

    StatusMsg msg;
    ASSERT_TRUE(msg.load(image, StatusMsg::TheSize));
    // The loaded fields stay in network order until this call. It must come before the fields are
    // read, and before wireHex, which swaps them again.
    msg.ntoh();
    EXPECT_EQ(wireHex(msg), SampleWire);
    EXPECT_EQ(msg.theRespTime, Time(0, -1000));
    EXPECT_EQ(msg.theHitRatio.mant(), MantExp(0.25).mant());
}

} // namespace
