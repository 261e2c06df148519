// The notifier's datagrams through a real UDP socket on loopback, and its refusal to start.
#include "runtime/StatusNotifier.h"

#include "base/OLogTimeStamp.h"
#include "base/StatIntvlRec.h"
#include "runtime/Comment.h"
#include "runtime/StatusMsg.h"
#include "xstd/Clock.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <string>

namespace {

// the encoding of x, word for word
void expectMantExp(const MantExp &actual, const double x) {
    // Mantissa and exponent are compared as integers, without tolerance, because the expected
    // value goes through the same encoding.
    EXPECT_EQ(actual.mant(), MantExp(x).mant()) << x;
    EXPECT_EQ(actual.exp(), MantExp(x).exp()) << x;
}

class StatusNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::Update(false);
        ASSERT_TRUE(theMonitor.create(AF_INET, SOCK_DGRAM, 0));
        // Port 0 lets the system choose a free port, which lport() then reports for the notifier
        // to send to.
        ASSERT_TRUE(theMonitor.bind(NetAddr("127.0.0.1", 0)));
        theMonitorAddr = NetAddr("127.0.0.1", theMonitor.lport());
        // These running totals are global. Without the reset, the counts set in one test would
        // show up in the messages of another.
        TheOLogTimeStamp.theXactCount = 0;
        TheOLogTimeStamp.theErrCount = 0;
    }

    // the next datagram at the monitor, with its true length
    int receive(char *buf, const int size) {
        pollfd pfd = {theMonitor.fd(), POLLIN, 0};
        // The wait is limited to 10 s, so a datagram that never comes gives -1, which fails the
        // length check in receiveMsg, instead of hanging the test.
        if (::poll(&pfd, 1, 10000) != 1)
            return -1;
        NetAddr from;
        // With MSG_TRUNC the call returns the datagram's full length even if it exceeds the
        // buffer, so an oversized message is noticed and not taken for a whole one.
        return theMonitor.recvFrom(buf, size, from, MSG_TRUNC);
    }

    StatusMsg receiveMsg() {
        char buf[StatusMsg::TheSize];
        const int size = receive(buf, sizeof(buf));
        StatusMsg msg;
        EXPECT_TRUE(msg.load(buf, size)) << size;
        msg.ntoh();
        return msg;
    }

    Socket theMonitor;
    NetAddr theMonitorAddr;
};

TEST_F(StatusNotifierTest, SendsTheInterval) {
    StatIntvlRec rec;
    // Two hits and one miss give a hit ratio of 2/3 and 1000 + 3000 + 1000 = 5000 bytes, which is
    // 500 a second over the 10 s duration.
    rec.theBasic.theHits.record(Time::Msec(100), 1000);
    rec.theBasic.theHits.record(Time::Msec(301), 3000);
    rec.theBasic.theMisses.record(Time::Msec(50), 1000);
    // Two starts and one finish in 10 s make a request rate of 0.2 and a reply rate of 0.1.
    rec.theXact.incr();
    rec.theXact.incr();
    rec.theXact.decr();
    rec.theConnUse.record(3);
    rec.theConnUse.record(5);
    // The error ratio is the share of failures among all finished transactions, 1 / (3 + 1) =
    // 0.25.
    rec.theOkXactCnt = 3;
    rec.theErrXactCnt = 1;
    rec.theDuration = Time(10, 0);
    // The totals differ from the interval's own 3 and 1, which shows that the message takes its
    // transaction and error counts from here and not from the record.
    TheOLogTimeStamp.theXactCount = 40;
    TheOLogTimeStamp.theErrCount = 4;

    StatusNotifier notifier("interval", theMonitorAddr);
    ASSERT_TRUE(notifier.active());
    notifier.send(rec, 2);
    const StatusMsg msg = receiveMsg();

    EXPECT_EQ(msg.theKind, 1);
    EXPECT_EQ(msg.theSize, 112);
    EXPECT_EQ(std::string(msg.theLabel), "interval");
    EXPECT_EQ(msg.theStart, TheStartTime);
    EXPECT_EQ(msg.theSent, TheClock.time());
    EXPECT_EQ(msg.theRespTime, Time(0, 150000)); // 451 / 3 truncated
    expectMantExp(msg.theReqRate, 0.2);
    expectMantExp(msg.theRepRate, 0.1);
    expectMantExp(msg.theBandwidth, 500.0);
    expectMantExp(msg.theHitRatio, 2.0 / 3);
    expectMantExp(msg.theConnUse, 4.0);
    expectMantExp(msg.theErrRatio, 0.25);
    EXPECT_EQ(msg.theXactCount, 40);
    EXPECT_EQ(msg.theErrCount, 4);
    EXPECT_EQ(msg.theSockCount, Socket::TheOpenCount);
    EXPECT_EQ(msg.theLogCat, 2);
}

// An interval that lasted 5 s without traffic has true rates of 0. With a zero or unset duration
// no rate can be formed, and -1 says so. Means and ratios have nothing to divide by in any of the
// cases, so they are -1 throughout.
TEST_F(StatusNotifierTest, EmptyIntervals) {
    struct Case {
        Time duration;
        double reqRate;
        double bandwidth;
    };
    const Case cases[] = {
        {Time(5, 0), 0, 0},
        {Time(0, 0), -1, -1},
        {Time(), -1, -1},
    };
    StatusNotifier notifier(String(), theMonitorAddr);
    // Each message is read before the next is sent, so a reply cannot be matched with the wrong
    // case.
    for (const Case &c : cases) {
        StatIntvlRec rec;
        rec.theDuration = c.duration;
        notifier.send(rec, 1);
        const StatusMsg msg = receiveMsg();
        EXPECT_EQ(msg.theRespTime, Time(0, -1000));
        expectMantExp(msg.theReqRate, c.reqRate);
        expectMantExp(msg.theBandwidth, c.bandwidth);
        expectMantExp(msg.theHitRatio, -1);
        expectMantExp(msg.theConnUse, -1);
        expectMantExp(msg.theErrRatio, -1);
        EXPECT_EQ(msg.theXactCount, 0);
        EXPECT_EQ(msg.theErrCount, 0);
        // The explicit length compares all sixteen bytes; a plain C string would end at the first
        // NUL and hide leftovers behind it.
        EXPECT_EQ(std::string(msg.theLabel, StatusMsg::TheLabelSize), std::string(16, '\0'));
    }
}

TEST_F(StatusNotifierTest, LongLabelHasNoNul) {
    StatusNotifier notifier("abcdefghijklmnopqrst", theMonitorAddr);
    notifier.send(StatIntvlRec(), 1);
    const StatusMsg msg = receiveMsg();
    // The label fills its field, so it must be read with its length. Reading it as a C string
    // would run on into the fields that follow.
    EXPECT_EQ(std::string(msg.theLabel, StatusMsg::TheLabelSize), "abcdefghijklmnop");
}

TEST_F(StatusNotifierTest, UnusableAddressLeavesItInactive) {
    // The count is taken before the notifier exists, to show that a failed start leaves no socket
    // open.
    const int32_t openCount = Socket::TheOpenCount;
    TheVerbLevel = 2;
    testing::internal::CaptureStdout();
    // no dotted address: the connect goes to the broadcast address and is refused
    StatusNotifier notifier("x", NetAddr("no.such.host", 5));
    const std::string out = testing::internal::GetCapturedStdout();
    TheVerbLevel = 0;

    EXPECT_FALSE(notifier.active());
    EXPECT_EQ(Socket::TheOpenCount, openCount);
    // Only part of the line is matched: the time in front and the system error number after "(s"
    // are left open.
    EXPECT_NE(out.find("| warning: cannot connect to no.such.host:5 to send monitoring messages; "
                       "possible cause: (s"),
              std::string::npos)
        << out;
    notifier.send(StatIntvlRec(), 1); // does nothing
}

} // namespace
