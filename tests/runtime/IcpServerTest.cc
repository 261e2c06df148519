// ICP agents over loopback sockets: the responder's answers, dispatch by opcode, and
// one agent that is both responder and requester on one socket.
#include "runtime/IcpServer.h"

#include "runtime/BcastChannel.h"
#include "runtime/BcastRcver.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/IcpCache.h"
#include "runtime/IcpClient.h"
#include "runtime/IcpClientUser.h"
#include "support/runtime/ErrorLog.h"
#include "support/runtime/IcpTestUtil.h"
#include "xstd/FileScanner.h"
#include "xstd/SelectScanner.h"
#include "xstd/Socket.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// holds the objects of the names it was given
class StubCache : public IcpCache {
public:
    explicit StubCache(std::set<int32_t> someNames) : theNames(std::move(someNames)) {}
    // Only the name decides; world, viserv and type are ignored.
    bool cached(const ObjId &oid) const override { return theNames.count(oid.name()) > 0; }

    std::set<int32_t> theNames;
};

// Converting an Agent to IcpBase &, as configure and BoundAddr do, works only while both parents
// share a single IcpBase.
class Agent : public IcpServer, public IcpClient {
public:
    int logCat() const override { return lgcSrvSide; }
};

NetAddr BoundAddr(const IcpBase &agent) {
    // Agents are configured with port 0, so the port picked by the system has to be read from the
    // socket.
    return NetAddr("127.0.0.1", agent.sock().lport());
}

class IcpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scanner is process-wide. Agents are locals of the test bodies, so they are gone
        // before TearDown removes it.
        FileScanner::Install(std::make_unique<SelectScanner>());
        TheFileScanner->configure(1024);
        ASSERT_TRUE(peer.create(AF_INET, SOCK_DGRAM, 0));
        // Port 0 asks for any free port, so tests running side by side do not collide.
        ASSERT_TRUE(peer.bind(NetAddr("127.0.0.1", 0)));
        // Without this, received() would hang when no datagram waits, and the checks for no answer
        // could not finish.
        ASSERT_TRUE(peer.blocking(false));
    }
    void TearDown() override { FileScanner::Install(nullptr); }

    static void configure(IcpBase &agent) {
        // The address has to be set first, because configure binds the socket to it.
        agent.addr(NetAddr("127.0.0.1", 0));
        agent.configure();
    }

    void send(const IcpBase &to, const std::string &datagram) {
        // A failed ASSERT leaves only this helper; the calling test runs on, though it is marked
        // as failed.
        ASSERT_EQ(peer.sendTo(datagram.data(), static_cast<int>(datagram.size()), BoundAddr(to), 0),
                  static_cast<int>(datagram.size()));
    }

    // the datagram waiting at the peer; empty when none
    std::string received() {
        char buf[IcpMsg::TheBufSize];
        NetAddr from;
        const int count = peer.recvFrom(buf, sizeof(buf), from, 0);
        // Errors and a zero count both become an empty string, so an empty datagram looks like
        // none.
        return count > 0 ? std::string(buf, static_cast<size_t>(count)) : std::string();
    }

    Socket peer;
};

using IcpServerDeathTest = IcpServerTest;

} // namespace

TEST_F(IcpServerTest, AnswersDenyWithoutACacheElseTellHitsFromMisses) {
    StubCache cache({5});
    const struct {
        const char *what;
        const IcpCache *cache;
        int32_t name;
        int opcode;
    } cases[] = {
        {"no cache", nullptr, 5, IcpMsg::opDenied},
        {"hit", &cache, 5, IcpMsg::opHit},
        {"miss", &cache, 6, IcpMsg::opMissNoFetch},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        IcpServer server;
        configure(server);
        // Leaving the cache unset, rather than passing null, tests the state a new server starts
        // in.
        if (c.cache)
            server.cache(c.cache);
        send(server, IcpDatagram(IcpMsg::opQuery, 77, IcpUrl(c.name) + std::string(1, '\0')));
        // The tests deliver the read event themselves instead of running the scanner.
        server.noteReadReady(server.sock().fd());
        // The answer repeats the request number and the URL with its NUL, but carries no requester
        // address, which IcpDatagram adds to queries only.
        EXPECT_EQ(received(), IcpDatagram(c.opcode, 77, IcpUrl(c.name) + std::string(1, '\0')));
        EXPECT_EQ(received(), "") << "one answer";
    }
}

TEST_F(IcpServerTest, ReadingStopsAtABadMessageAndGoesOnAtTheNextEvent) {
    IcpServer server;
    configure(server);
    const std::string query = IcpDatagram(IcpMsg::opQuery, 8, IcpUrl(1) + std::string(1, '\0'));
    send(server, query);
    // Version 3 makes this one bad; it sits between two good queries.
    send(server, IcpDatagram(IcpMsg::opQuery, 9, IcpUrl(1), 0, 3));
    send(server, query);
    ErrorLog log;
    testing::internal::CaptureStdout();
    // The first query is answered, the second is reported and ends the reading, and the third
    // stays in the socket for the next event.
    server.noteReadReady(server.sock().fd());
    EXPECT_EQ(log.errors, std::vector<Error>{errIcpVersion});
    EXPECT_NE(received(), "");
    EXPECT_EQ(received(), "");
    server.noteReadReady(server.sock().fd());
    testing::internal::GetCapturedStdout();
    EXPECT_NE(received(), "");
}

TEST_F(IcpServerTest, ARequesterGetsNoQueriesAndAResponderNoReplies) {
    IcpServer server;
    IcpClient client;
    configure(server);
    configure(client);
    const std::string url = IcpUrl(1) + std::string(1, '\0');
    send(client, IcpDatagram(IcpMsg::opQuery, 1, url));
    send(server, IcpDatagram(IcpMsg::opHit, 1, url));
    // The casts give the list one element type, so both agents go through the same checks.
    for (IcpBase *agent : {static_cast<IcpBase *>(&client), static_cast<IcpBase *>(&server)}) {
        ErrorLog log;
        testing::internal::CaptureStdout();
        agent->noteReadReady(agent->sock().fd());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.errors, std::vector<Error>{errIcpUnexpMsg});
        // The message names the agent by its configured address, hence port 0 and not the bound
        // port.
        EXPECT_NE(out.find("| ICP agent on 127.0.0.1:0 got opcode "), std::string::npos) << out;
        EXPECT_NE(out.find(" from 127.0.0.1:" + std::to_string(peer.lport()) + "\n"),
                  std::string::npos)
            << out;
    }
    // The requester does not even send a denial for the query it got.
    EXPECT_EQ(received(), "");
}

TEST_F(IcpServerTest, OneAgentAnswersQueriesAndRoutesRepliesOverItsSocket) {
    StubCache cache({3});
    Agent a, b;
    configure(a);
    configure(b);
    b.cache(&cache);
    FakeUser user(IcpOid(3));
    IcpMsg query;
    query.theAddr = BoundAddr(b);
    query.theOid = user.oid();
    query.theOpcode = IcpMsg::opQuery;
    // Registering comes before sending, because the number it returns goes into the query. b
    // repeats that number in its reply, and a uses it to find the user.
    user.take(a, query.theAddr);
    query.theReqNum = user.reserv();
    ASSERT_TRUE(query.sendTo(a.sock()));
    // The order matters: a has nothing to read until b has answered.
    b.noteReadReady(b.sock().fd());
    a.noteReadReady(a.sock().fd());
    EXPECT_EQ(user.replies, std::vector<int32_t>{IcpMsg::opHit});
    // The user is destroyed before a, being declared later, so it is taken out while both still
    // exist.
    a.delUser(&user);
    EXPECT_EQ(user.reserv(), -1);
}

TEST_F(IcpServerDeathTest, AnAddressInUseEndsTheProgram) {
    // the peer's socket holds its port without sharing it
    IcpServer server;
    server.addr(NetAddr("127.0.0.1", peer.lport()));
    // EXPECT_EXIT runs configure in a child process, so the test program survives; the empty
    // pattern accepts any output.
    EXPECT_EXIT(server.configure(), testing::ExitedWithCode(0x43), "");
}
