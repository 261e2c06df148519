// The DNS client over loopback: answers, time-outs, retries across name servers,
// responses that do not count, and lookups ending in the order their answers come.
#include "runtime/DnsMgr.h"

#include "DnsTestUtil.h"
#include "runtime/Agent.h"
#include "runtime/BcastChannel.h"
#include "runtime/BcastRcver.h"
#include "runtime/DnsQuery.h"
#include "runtime/DnsResolverCfg.h"
#include "runtime/DnsUser.h"
#include "runtime/DnsXact.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/LogCat.h"
#include "support/runtime/ErrorLog.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/SelectScanner.h"
#include "xstd/Socket.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace dnstest;

namespace {

// a robot on loopback that keeps the answers it is told
class FakeRobot : public Agent, public DnsUser {
public:
    FakeRobot() { theAddr = NetAddr("127.0.0.1", -1); }
    void start() override {}
    int logCat() const override { return lgcCltSide; }
    void noteDnsDone(const NetAddr &addr, void *reason) override {
        NetAddr a = addr;
        a.syncName();
        answers.push_back((a.host() ? std::string(a.host().cstr()) + ":" + std::to_string(a.port())
                                    : std::string("none")));
        reasons.push_back(reason);
    }

    std::vector<std::string> answers;
    std::vector<void *> reasons;
};

// a name server on a loopback port that the test drives by hand
class FakeServer {
public:
    FakeServer() {
        EXPECT_TRUE(theSock.create(AF_INET, SOCK_DGRAM, 0));
        // Port 0 lets the system pick a free port, so one test can hold several servers; addr()
        // reads the choice back with lport().
        EXPECT_TRUE(theSock.bind(NetAddr("127.0.0.1", 0)));
        // take() is polled from loopUntil(), and a blocking read there would stall the event loop
        // that has to send the awaited query.
        EXPECT_TRUE(theSock.blocking(false));
    }

    NetAddr addr() const { return NetAddr("127.0.0.1", theSock.lport()); }

    // the next waiting query, or an empty string
    std::string take() {
        char buf[1024];
        // The sender's address lands in theClient, which send() uses as its destination, so a
        // query must be taken before the server can reply.
        const int size = theSock.recvFrom(buf, sizeof(buf), theClient, 0);
        return size > 0 ? std::string(buf, size) : std::string();
    }

    void send(const std::string &datagram) {
        ASSERT_EQ(theSock.sendTo(datagram.data(), static_cast<int>(datagram.size()), theClient, 0),
                  static_cast<int>(datagram.size()));
    }

    Socket theSock;
    NetAddr theClient;
};

uint16_t IdOf(const std::string &query) {
    // The id is the first two bytes, high byte first: BE EF gives 0xBEEF. Without the uint8_t
    // casts a low byte of 0x80 or more would, where char is signed, fill the high byte with ones.
    // The query must hold at least two bytes.
    return static_cast<uint16_t>((static_cast<uint8_t>(query[0]) << 8) |
                                 static_cast<uint8_t>(query[1]));
}

// the reply a server gives to the query: its question and the given flags and answers
std::string Reply(const std::string &query, const uint16_t flags,
                  const std::vector<std::string> &answers,
                  const std::string &qname = std::string()) {
    std::string out = header(IdOf(query), flags, 1, static_cast<uint16_t>(answers.size()));
    // Without qname everything after the 12-byte header is echoed, so the question matches byte
    // for byte; a qname puts another question under the same id.
    out += qname.empty() ? query.substr(12) : question(qname);
    // Each record names its owner by a pointer to offset 12, where the question's name starts: the
    // bytes C0 0C.
    for (const std::string &a : answers)
        out += record(pointer(QnameOffset), 1, a);
    return out;
}

class DnsMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::Update(false);
        FileScanner::Install(std::make_unique<SelectScanner>());
        TheFileScanner->configure(1024);
    }
    void TearDown() override {
        // The manager goes first because its destruction gives up its scanner reservations, as
        // DestroyedWithPendingLookupsTellsNobody checks, and for that the scanner must still
        // exist.
        mgr.reset();
        FileScanner::Install(nullptr);
    }

    // The default timeout of five seconds is longer than the two seconds of loopUntil(), so a
    // lookup left unanswered fails the test there before it can time out.
    void configure(const std::vector<NetAddr> &servers, const Time &timeout = Time(5, 0)) {
        DnsResolverCfg cfg;
        cfg.loc = FileLoc("bench.wkx", 12);
        for (const NetAddr &s : servers)
            cfg.servers.append(s);
        cfg.timeout = timeout;
        // A new manager is made on each call, so a test may configure repeatedly without state
        // left in the manager. The robot is passed twice, being both the Agent and the DnsUser.
        mgr = std::make_unique<DnsMgr>(&robot, &robot);
        mgr->configure(cfg);
    }

    // runs the event loop until done() or two seconds have passed
    bool loopUntil(const std::function<bool()> &done) {
        const Time deadline = TheClock.time() + Time(2, 0);
        while (!done()) {
            if (TheClock.time() > deadline)
                return false;
            // The wait is at most 5 ms, because the FakeServer sockets are not registered with the
            // scanner and done() has to poll them.
            const Time wait(0, 5000);
            TheFileScanner->scan(0, &wait);
            Clock::Update();
        }
        return true;
    }

    // the next query at the server, running the loop while none is there
    std::string nextQuery(FakeServer &server) {
        std::string query;
        // The lambda stores the datagram it polls, so the query that ends the loop is the one
        // returned. After two seconds without one the test is marked failed and an empty string
        // comes back.
        EXPECT_TRUE(loopUntil([&] { return !(query = server.take()).empty(); }));
        return query;
    }

    bool answered(const size_t n) {
        return loopUntil([&] { return robot.answers.size() >= n; });
    }

    FakeRobot robot;
    ErrorLog log;
    std::unique_ptr<DnsMgr> mgr;
    int reason = 0;
};

} // namespace

TEST_F(DnsMgrTest, ResolvesToTheFirstAddressWithTheNamesPort) {
    FakeServer server;
    configure({server.addr()});
    EXPECT_FALSE(mgr->socket().isOpen());

    mgr->resolve(NetAddr("www.bench.test.", 8080), &reason);
    const std::string query = nextQuery(server);
    EXPECT_EQ(query, header(DnsQuery::LastId(), 0, 1, 0) + question("www.bench.test"));
    EXPECT_EQ(server.theClient.addrN(), NetAddr("127.0.0.1", -1).addrN());
    EXPECT_EQ(mgr->pendingCount(), 1);
    EXPECT_EQ(TheFileScanner->reservCount(), 1);

    // Two addresses come back. The first is to be used, with port 8080 taken from the name asked
    // for, since an A record carries no port.
    server.send(Reply(query, AnswerFlags, {ipv4(10, 0, 1, 7), ipv4(10, 0, 1, 8)}));
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(robot.answers, std::vector<std::string>{"10.0.1.7:8080"});
    EXPECT_EQ(robot.reasons[0], &reason);
    EXPECT_TRUE(log.errors.empty());
    // the socket stays open but is no longer watched
    EXPECT_EQ(mgr->pendingCount(), 0);
    EXPECT_EQ(TheFileScanner->reservCount(), 0);
    EXPECT_TRUE(mgr->socket().isOpen());
}

TEST_F(DnsMgrTest, ServersGetPort53AndAMissingTimeoutWarnsOncePerRecord) {
    testing::internal::CaptureStderr();
    // A default Time() stands for a missing timeout, while Time(0, 0) is a real one, as
    // ZeroTimeoutTimesOutAtOnce shows. The three calls share the location bench.wkx:12 and build
    // new managers, yet one warning is expected, so what was warned about has to be remembered
    // outside the manager.
    configure({NetAddr("10.0.0.53", -1), NetAddr("10.0.0.54", 5353)}, Time());
    configure({NetAddr("10.0.0.53", -1)}, Time());
    configure({}, Time());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "bench.wkx:12: warning: no timeout for DNS queries specified\n");
    configure({NetAddr("10.0.0.53", -1), NetAddr("10.0.0.54", 5353)}, Time());
    EXPECT_EQ(mgr->servers()[0].port(), 53);
    EXPECT_EQ(mgr->servers()[1].port(), 5353);
    EXPECT_GE(TheDnsXacts.farm().capacity(), 1024);
}

TEST_F(DnsMgrTest, NeedsLookupOnlyForNames) {
    EXPECT_TRUE(DnsMgr::needsLookup(NetAddr("www.bench.test", 80)));
    // Names are told by how they start: "x10" needs a lookup, "1st.bench.test" does not, although
    // it is no dotted number.
    EXPECT_TRUE(DnsMgr::needsLookup(NetAddr("x10", 80)));
    EXPECT_FALSE(DnsMgr::needsLookup(NetAddr("10.0.1.1", 80)));
    EXPECT_FALSE(DnsMgr::needsLookup(NetAddr("1st.bench.test", 80)));
    EXPECT_FALSE(DnsMgr::needsLookup(NetAddr(NetAddr("10.0.1.1", 0).addrIn(), 80)));
}

TEST_F(DnsMgrTest, NoServersEndsTheProgram) {
    configure({});
    EXPECT_EXIT(
        mgr->resolve(NetAddr("www.bench.test", 80), &reason), testing::ExitedWithCode(255),
        "DnsMgr\\.cc:[0-9]+: DNS client was not configured  \\(no DNS servers were specified\\); "
        "cannot resolve www\\.bench\\.test:80");
}

// A silent server times the lookup out; the second server is not asked, and an
// answer that comes late is dropped without a word.
TEST_F(DnsMgrTest, TimeoutEndsTheLookupWithoutTryingTheNextServer) {
    FakeServer silent, other;
    configure({silent.addr(), other.addr()}, Time(0, 50000));
    testing::internal::CaptureStdout();
    const Time start = TheClock.time();
    mgr->resolve(NetAddr("h1.bench.test", 80), &reason);
    const std::string query = nextQuery(silent);
    ASSERT_TRUE(answered(1));
    EXPECT_GE(TheClock.time() - start, Time(0, 50000));
    EXPECT_EQ(robot.answers, std::vector<std::string>{"none"});
    EXPECT_EQ(log.errors, std::vector<Error>{errDnsTimeout});
    EXPECT_TRUE(other.take().empty());

    // the late answer, and a second lookup so that the socket is read again
    silent.send(Reply(query, AnswerFlags, {ipv4(10, 0, 1, 1)}));
    mgr->resolve(NetAddr("h2.bench.test", 80), &reason);
    // The late reply is already waiting in the socket, so reading the answer to h2 means getting
    // past it.
    silent.send(Reply(nextQuery(silent), AnswerFlags, {ipv4(10, 0, 1, 2)}));
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(robot.answers[1], "10.0.1.2:80");
    EXPECT_EQ(log.errors, std::vector<Error>{errDnsTimeout});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("timedout waiting for DNServer response"), std::string::npos) << out;
}

TEST_F(DnsMgrTest, ZeroTimeoutTimesOutAtOnce) {
    FakeServer silent;
    configure({silent.addr()}, Time(0, 0));
    testing::internal::CaptureStdout();
    mgr->resolve(NetAddr("h1.bench.test", 80), &reason);
    ASSERT_TRUE(answered(1));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(robot.answers, std::vector<std::string>{"none"});
    EXPECT_EQ(log.errors, std::vector<Error>{errDnsTimeout});
}

// How each kind of response ends a lookup at servers A and B: which server is
// asked, what the robot gets, which errors are reported.
TEST_F(DnsMgrTest, ResponsesAndRetriesAcrossServers) {
    using Answer = std::function<std::string(const std::string &query)>;
    const Answer good = [](const std::string &q) {
        return Reply(q, AnswerFlags, {ipv4(10, 0, 1, 1)});
    };
    const Answer other = [](const std::string &q) {
        return Reply(q, AnswerFlags, {ipv4(10, 0, 1, 1)}, "h9.bench.test");
    };
    // The low four bits of the flags are the response code: 0x8403 is AnswerFlags with code 3, no
    // such name.
    const Answer noName = [](const std::string &q) { return Reply(q, 0x8403, {}); };
    const Answer noData = [](const std::string &q) { return Reply(q, AnswerFlags, {}); };
    const Answer cnameAlone = [](const std::string &q) {
        std::string r = header(IdOf(q), AnswerFlags, 1, 1) + q.substr(12);
        return r + record(pointer(QnameOffset), 5, name("elsewhere.test"));
    };
    // Three bytes are left: the id, so that the reply still finds its lookup, and half of the
    // flags, so that it cannot be parsed.
    const Answer garbage = [](const std::string &q) { return q.substr(0, 2) + "\x84"; };

    const struct Case {
        const char *label;
        // The length is also the number of servers expected to be asked: {other, good} is a retry
        // at B, {noName} ends at A.
        std::vector<Answer> answers; // by the server asked, A then B
        std::string result;
        std::vector<Error> errors;
    } cases[] = {
        {"good at A", {good}, "10.0.1.1:80", {}},
        {"mismatch at A, good at B", {other, good}, "10.0.1.1:80", {errDnsRespMismatch}},
        {"mismatch at both",
         {other, other},
         "none",
         {errDnsRespMismatch, errDnsRespMismatch, errDnsAllFailed}},
        {"no such name", {noName}, "none", {errDnsNoName}},
        {"no A record", {noData}, "none", {errDnsNoName}},
        {"CNAME alone", {cnameAlone}, "none", {errDnsNoName}},
        {"unparsable", {garbage}, "none", {errDnsRespParse}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        FakeServer a, b;
        FakeServer *servers[] = {&a, &b};
        configure({a.addr(), b.addr()});
        // The robot and the log live through all cases, and answered(1) counts from an empty list.
        robot.answers.clear();
        log.errors.clear();
        testing::internal::CaptureStdout();
        mgr->resolve(NetAddr("h1.bench.test", 80), &reason);
        // For the second server, nextQuery() runs the loop until the mismatch from A has been
        // handled and the retry has arrived at B.
        for (size_t i = 0; i < c.answers.size(); ++i)
            servers[i]->send(c.answers[i](nextQuery(*servers[i])));
        ASSERT_TRUE(answered(1));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(robot.answers, std::vector<std::string>{c.result});
        EXPECT_EQ(log.errors, c.errors);
        EXPECT_TRUE(a.take().empty());
        EXPECT_TRUE(b.take().empty());
        if (!c.errors.empty() && c.errors[0] == errDnsRespMismatch) {
            EXPECT_NE(out.find("asked for h1.bench.test:80, got response for h9.bench.test"),
                      std::string::npos)
                << out;
        }
    }
}

// Only a response from the server asked, with the id of a pending query, is used.
TEST_F(DnsMgrTest, ResponsesThatMatchNoQueryAreNotUsed) {
    FakeServer server, stranger;
    configure({server.addr()});
    testing::internal::CaptureStdout();
    mgr->resolve(NetAddr("h1.bench.test", 80), &reason);
    const std::string query = nextQuery(server);

    // the right id from another address
    stranger.theClient = server.theClient;
    stranger.send(Reply(query, AnswerFlags, {ipv4(10, 6, 6, 6)}));
    // an id never issued, and an old one that carries an error
    std::string future = Reply(query, AnswerFlags, {ipv4(10, 6, 6, 6)});
    // The id after the last one issued is written high byte first: after 255 comes 256, bytes 1
    // and 0.
    future[0] = static_cast<char>((DnsQuery::LastId() + 1) >> 8);
    future[1] = static_cast<char>((DnsQuery::LastId() + 1) & 0xFF);
    server.send(future);
    // 0x8402 carries response code 2, a server failure. The id is set to 0, which NextId() does
    // not issue, as it runs from 1 to 65535, so no pending lookup can have it.
    std::string old = Reply(query, 0x8402, {});
    old[0] = 0;
    old[1] = 0;
    server.send(old);
    // Waiting for two errors makes sure both replies from the server were read before the robot is
    // checked.
    ASSERT_TRUE(loopUntil([&] { return log.errors.size() >= 2; }));
    EXPECT_TRUE(robot.answers.empty());

    server.send(Reply(query, AnswerFlags, {ipv4(10, 0, 1, 1)}));
    ASSERT_TRUE(answered(1));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(robot.answers, std::vector<std::string>{"10.0.1.1:80"});
    // The stranger's reply adds no error. The parentheses keep the macro from splitting the braces
    // at the comma.
    EXPECT_EQ(log.errors, (std::vector<Error>{errDnsBadId, errDnsSrvFailure}));
}

// Many lookups wait on one socket; each gets its own answer whatever the order.
TEST_F(DnsMgrTest, PendingLookupsEndInAnyOrder) {
    FakeServer server;
    configure({server.addr()});
    int reasons[5];
    std::vector<std::string> queries;
    for (int i = 0; i < 5; ++i) {
        mgr->resolve(NetAddr(("h" + std::to_string(i) + ".bench.test").c_str(), 80 + i),
                     &reasons[i]);
        // Each query is fetched before the next lookup starts, so queries[i] belongs to lookup i.
        queries.push_back(nextQuery(server));
    }
    EXPECT_EQ(mgr->pendingCount(), 5);
    const int order[] = {0, 3, 4, 1, 2};
    for (const int i : order) {
        server.send(Reply(queries[i], AnswerFlags, {ipv4(10, 0, 1, static_cast<uint8_t>(i))}));
        ASSERT_TRUE(answered(robot.answers.size() + 1));
    }
    ASSERT_EQ(robot.answers.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        const int i = order[k];
        EXPECT_EQ(robot.answers[k], "10.0.1." + std::to_string(i) + ":" + std::to_string(80 + i));
        EXPECT_EQ(robot.reasons[k], &reasons[i]);
    }
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(TheFileScanner->reservCount(), 0);
}

// A name that cannot be put in a query fails like a send: each server is "tried"
// from the event loop, none is sent anything.
TEST_F(DnsMgrTest, UnencodableNamesFailWithoutSending) {
    FakeServer a, b;
    configure({a.addr(), b.addr()});
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    mgr->resolve(NetAddr("a..bench.test", 80), &reason);
    // resolve() must not report the failure itself, or the robot would be called back in the
    // middle of its own call.
    EXPECT_TRUE(robot.answers.empty());
    ASSERT_TRUE(answered(1));
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(robot.answers, std::vector<std::string>{"none"});
    EXPECT_EQ(log.errors, std::vector<Error>{errDnsAllFailed});
    EXPECT_TRUE(a.take().empty());
    EXPECT_TRUE(b.take().empty());
    EXPECT_NE(err.find("DnsXact.cc:"), std::string::npos) << err;
    EXPECT_NE(err.find(Error(EINVAL).str()), std::string::npos) << err;
}

TEST_F(DnsMgrTest, DestroyedWithPendingLookupsTellsNobody) {
    FakeServer server;
    configure({server.addr()}, Time(0, 1000));
    mgr->resolve(NetAddr("h1.bench.test", 80), &reason);
    // The farm is shared by the process, so the level is compared with its value before and not
    // with a fixed number.
    const int out = TheDnsXacts.farm().outLevel();
    mgr.reset();
    EXPECT_EQ(TheDnsXacts.farm().outLevel(), out - 1);
    EXPECT_EQ(TheFileScanner->reservCount(), 0);
    // the lookup's alarm went with it
    ::usleep(3000);
    // The clock is moved past the 1 ms timeout, when an alarm left behind would be due.
    Clock::Update();
    EXPECT_TRUE(robot.answers.empty());
}
