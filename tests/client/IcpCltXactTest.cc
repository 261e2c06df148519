// A robot's ICP query: the query datagram, replies by opcode, the time-out and a failed
// send, each reported to the robot once.
#include "client/IcpCltXact.h"

#include "client/Client.h"
#include "client/CltXact.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/IcpClient.h"
#include "runtime/IcpMsg.h"
#include "support/runtime/ErrorLog.h"
#include "support/runtime/IcpTestUtil.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/SelectScanner.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Takes the robot's place as the owner of a query. noteIcpDone() copies the opcode at the time of
// the call, so a query reported twice would leave two entries.
class StandInRobot : public Client {
public:
    void scheduleLaunch(const Time &) override {}
    void dropXact(CltXact *) override {}
    void wakeUp(const Alarm &) override {}
    void noteIcpDone(IcpCltXact *q) override { opcodes.push_back(q->repOpcode()); }

    std::vector<int32_t> opcodes;
};

class IcpCltXactTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::Update(false);
        Socket::TheLimit = 1024;
        FileScanner::Install(std::make_unique<SelectScanner>());
        TheFileScanner->configure(1024);
        client.addr(NetAddr("127.0.0.1", 0));
        client.configure();
        ASSERT_TRUE(peerSock.create(AF_INET, SOCK_DGRAM, 0));
        // Binding to port 0 lets the system pick a free port, so the real one is read back with
        // lport() after the bind.
        ASSERT_TRUE(peerSock.bind(NetAddr("127.0.0.1", 0)));
        peer = NetAddr("127.0.0.1", peerSock.lport());
        robot.icpClient(&client);
        x.oid(IcpOid(7));
        // The time-out is static and outlives the fixture, so TearDown() has to put this value
        // back after a test has changed it.
        savedTimeout = IcpCltXact::TheIcpTimeout;
    }
    void TearDown() override {
        IcpCltXact::TheIcpTimeout = savedTimeout;
        peerSock.close();
    }

    // the datagram the peer got
    std::string received() {
        char buf[IcpMsg::TheBufSize];
        // The read does not block. Each miss is followed by a scan of at most 10 ms, so the wait
        // is bounded by about 100 x 10 ms = 1 s; an empty string means that nothing came.
        for (int i = 0; i < 100; ++i) {
            const ssize_t n = ::recv(peerSock.fd(), buf, sizeof(buf), MSG_DONTWAIT);
            if (n > 0)
                return std::string(buf, static_cast<size_t>(n));
            const Time tout(0, 10000);
            TheFileScanner->scan(0, &tout);
        }
        return std::string();
    }

    // Builds the reply in memory for client.noteReply(); no datagram travels back. The request
    // number comes from the query, so a reply meant to reach it must be built before the query
    // ends and its number becomes -1.
    IcpMsg reply(const IcpCltXact &q, const int32_t opcode) const {
        IcpMsg msg;
        msg.theAddr = peer;
        msg.theOid = q.oid();
        msg.theReqNum = q.reserv();
        msg.theOpcode = opcode;
        return msg;
    }

    IcpClient client;
    Socket peerSock;
    NetAddr peer;
    StandInRobot robot;
    CltXact x;
    ErrorLog errors;
    Time savedTimeout;
};

} // namespace

TEST_F(IcpCltXactTest, QueriesThePeerAndEndsByTheReplysOpcode) {
    const struct {
        int32_t opcode;
        // The hit and both miss opcodes come through unchanged, while opErr and opDenied end as 0
        // with errIcpOpcode reported.
        int32_t kept; // what the robot sees
        std::vector<Error> reported;
    } cases[] = {
        {IcpMsg::opHit, IcpMsg::opHit, {}},
        {IcpMsg::opMiss, IcpMsg::opMiss, {}},
        {IcpMsg::opMissNoFetch, IcpMsg::opMissNoFetch, {}},
        {IcpMsg::opErr, 0, {errIcpOpcode}},
        {IcpMsg::opDenied, 0, {errIcpOpcode}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opcode);
        errors.errors.clear();
        robot.opcodes.clear();
        IcpCltXact q;
        q.start(&robot, &x, peer);
        EXPECT_EQ(q.xact(), &x);
        const std::string query = received();
        // An ICP query has a 20-byte header and a 4-byte requester address before its URL, hence
        // the offset 24. The size is asserted first because substr() throws when the offset is
        // past the end.
        ASSERT_GE(query.size(), 24u);
        EXPECT_EQ(query[0], IcpMsg::opQuery);
        EXPECT_EQ(query.substr(24), IcpUrl(7) + std::string(1, '\0'));
        ASSERT_GT(q.reserv(), 0);
        client.noteReply(reply(q, c.opcode));
        EXPECT_EQ(robot.opcodes, std::vector<int32_t>{c.kept});
        EXPECT_EQ(errors.errors, c.reported);
        EXPECT_EQ(q.reserv(), -1) << "the request number is given back";
        q.reset();
    }
}

TEST_F(IcpCltXactTest, TimesOutAsAMissWithOpcode127) {
    // At 20 ms the time-out is due after about two rounds of 10 ms, well within the 100 rounds
    // allowed.
    IcpCltXact::TheIcpTimeout = Time(0, 20000);
    IcpCltXact q;
    q.start(&robot, &x, peer);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 100 && robot.opcodes.empty(); ++i) {
        const Time tout(0, 10000);
        TheFileScanner->scan(0, &tout);
        // Alarms ring from the clock update, not from the scan, so without this call the loop
        // would run out with no opcode recorded.
        Clock::Update();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(robot.opcodes, std::vector<int32_t>{IcpXaction::TheTimeoutOpcode});
    EXPECT_NE(err.find("IcpCltXact.cc:"), std::string::npos) << err;
    EXPECT_NE(
        err.find(": ICP query to 127.0.0.1:" + std::to_string(peer.port()) + " timedout after "),
        std::string::npos)
        << err;
    EXPECT_TRUE(errors.errors.empty());
    // a reply after the time-out reaches no one
    client.noteReply(reply(q, IcpMsg::opHit));
    EXPECT_EQ(robot.opcodes.size(), 1u);
    q.reset();
}

TEST_F(IcpCltXactTest, AFailedSendEndsAtTheNextRing) {
    // Five seconds is far longer than the test runs, so the end seen below can come from the
    // failed send and not from the time-out.
    IcpCltXact::TheIcpTimeout = Time(5, 0);
    ObjId huge = IcpOid(7);
    CltXact big;
    big.oid(huge);
    IcpCltXact q;
    client.sock().close(); // nothing can be sent
    q.start(&robot, &big, peer);
    // the robot's launch returns before the query ends
    EXPECT_TRUE(robot.opcodes.empty());
    Clock::Update();
    // A failed send leaves opcode 0, which tells it apart from a time-out, recorded as
    // TheTimeoutOpcode.
    EXPECT_EQ(robot.opcodes, std::vector<int32_t>{0});
    EXPECT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(q.pendAlarmCount(), 0) << "no time-out is left armed";
    q.reset();
}
