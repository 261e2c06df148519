// A server that cannot listen ends the program, each way with its own exit code; one that
// listens counts its transactions.
#include "server/Server.h"

#include "server/SrvConnMgr.h"
#include "support/server/SrvTestUtil.h"
#include "xstd/Time.h"

namespace {

const char *const TheContent = "Content c = { kind = \"c\"; size = const(1KB); };\n";

// The address goes between single quotes as given, so a test can pass one without a port.
std::string OneServer(const std::string &addr) {
    return std::string(TheContent) +
           "Server S = { kind = \"np\"; contents = [ c ]; addresses = [ '" + addr +
           "' ]; };\nuse(S);\n";
}

TEST(ServerTest, AddressWithoutAPort) {
    // The set-up exits while SrvEnv is being constructed; EXPECT_EXIT runs it in a child process,
    // so the test program itself goes on.
    EXPECT_EXIT(SrvEnv env(OneServer("127.0.0.1")), testing::ExitedWithCode(253),
                "no port specified for the server `np' running on 127.0.0.1");
}

TEST(ServerTest, AddressInUse) {
    Socket taken;
    ASSERT_TRUE(taken.create());
    // Port 0 lets the system pick a free port. The socket stays open and listening to the end of
    // the test, which keeps that port taken while the server tries to bind it.
    ASSERT_TRUE(taken.bind(NetAddr("127.0.0.1", 0)));
    ASSERT_TRUE(taken.listen());
    const std::string addr = "127.0.0.1:" + std::to_string(taken.lport());
    EXPECT_EXIT(SrvEnv env(OneServer(addr)), testing::ExitedWithCode(EADDRINUSE),
                "Address already in use");
}

// The think time passes before the transaction starts, so the reply comes no sooner.
TEST(ServerTest, ThinksBeforeEachTransaction) {
    const int port = FreePort();
    SrvEnv env(std::string(TheContent) +
               "Server S = { kind = \"th\"; contents = [ c ]; xact_think = const(300msec);\n"
               "  addresses = [ '127.0.0.1:" +
               std::to_string(port) + "' ]; };\nuse(S);\n");
    TestClient client(port);
    const Time sent = Time::Now();
    client.send("GET /health HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(client.waitClosed());
    EXPECT_GE(Time::Now() - sent, Time::Msec(300));
    EXPECT_EQ(client.got().rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
    EXPECT_EQ(env.server(0).xactCount(), 1);
}

TEST(ServerTest, ListensAndCountsItsTransactions) {
    const int port = FreePort();
    SrvEnv env(OneServer("127.0.0.1:" + std::to_string(port)));
    Server &server = env.server(0);
    EXPECT_EQ(server.sock().lport(), port);
    EXPECT_GE(server.hostIdx(), 0);
    TestClient client(port);
    // Nothing asks for a persistent connection, so the server closes after the reply; by then the
    // transaction is counted and the connection level is back at 0.
    client.send("GET /health HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(client.got().rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
    EXPECT_EQ(server.xactCount(), 1);
    EXPECT_EQ(server.connMgr().connLevel(), 0);
}

// a server whose transaction count the test sets
class CountedServer : public Server {
public:
    void counted(const int32_t count) { theXactCount = count; }
};

TEST(ServerTest, TheTransactionCountStopsAtItsLimit) {
    const int port = FreePort();
    BasicSrvEnv<CountedServer> env(OneServer("127.0.0.1:" + std::to_string(port)));
    CountedServer &server = env.server(0);
    server.counted(INT32_MAX);
    TestClient client(port);
    client.send("GET /health HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(server.xactCount(), INT32_MAX);
}

} // namespace
