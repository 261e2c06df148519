// Port managers: the bound-ports count around bind and release, and ephemeral binds.
#include "runtime/PortMgr.h"

#include "runtime/EphPortMgr.h"
#include "xstd/Socket.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>

namespace {

// gives the port it is told, or fails
class FixedPortMgr : public PortMgr {
public:
    // The base class gets a default address, as no real bind takes place in this class.
    explicit FixedPortMgr(int aPort) : PortMgr(NetAddr()), thePort(aPort) {}

    // Holds the last port passed to freePort; -1 means that none was released yet.
    int freed = -1;

protected:
    // The socket is left untouched, which lets a test bind the same one repeatedly.
    int allocPort(Socket &) override { return thePort; }
    void freePort(const int port, bool) override { freed = port; }

private:
    int thePort;
};

TEST(PortMgrTest, BindsAndReleasesCountInTheBoundPorts) {
    // The statistics are global, so counts left by other tests must be cleared first.
    TheBoundPorts->reset();
    Socket sock;
    FixedPortMgr ports(5000);
    EXPECT_EQ(ports.bind(sock), 5000);
    // The same port counts again: the statistics follow successful binds, not distinct ports. Two
    // binds and one release leave a level of 2 - 1 = 1.
    EXPECT_EQ(ports.bind(sock), 5000);
    ports.release(5000, true);
    EXPECT_EQ(ports.freed, 5000);
    EXPECT_EQ(TheBoundPorts->started(), 2);
    EXPECT_EQ(TheBoundPorts->finished(), 1);
    EXPECT_EQ(TheBoundPorts->level(), 1);

    FixedPortMgr none(-1);
    EXPECT_EQ(none.bind(sock), -1);
    EXPECT_EQ(TheBoundPorts->started(), 2) << "a failed bind is not counted";
    EXPECT_EQ(TheBoundPorts->level(), 1);
}

TEST(PortMgrTest, ReleasingANegativePortIsAnError) {
    FixedPortMgr ports(1);
    EXPECT_DEATH(ports.release(-1, true), "port >= 0");
}

// the local address of a socket
sockaddr_in LocalAddr(const Socket &sock) {
    sockaddr_in sa{};
    // getsockname reads the buffer size from len and writes the address length back, so it must be
    // set before the call.
    socklen_t len = sizeof(sa);
    EXPECT_EQ(::getsockname(sock.fd(), reinterpret_cast<sockaddr *>(&sa), &len), 0);
    return sa;
}

TEST(PortMgrTest, EphemeralManagerBindsTheHostAndConnectPicksThePort) {
    Socket listener;
    // Port 0 lets the system pick a free port, which lport() reports for the connect below.
    ASSERT_TRUE(listener.create() && listener.bind(NetAddr("127.0.0.1", 0)) && listener.listen());
    // Port 80 is passed only to show, after the connect, that the manager does not use it.
    EphPortMgr ports(NetAddr("127.0.0.1", 80));
    Socket sock;
    ASSERT_TRUE(sock.create());
    const int port = ports.bind(sock);
    // Zero is accepted here, because the port may stay unchosen until the connect.
    ASSERT_GE(port, 0);
    EXPECT_EQ(ntohl(LocalAddr(sock).sin_addr.s_addr), INADDR_LOOPBACK);
    ASSERT_TRUE(sock.connect(NetAddr("127.0.0.1", listener.lport())));
    const sockaddr_in connected = LocalAddr(sock);
    EXPECT_EQ(ntohl(connected.sin_addr.s_addr), INADDR_LOOPBACK) << "the bound host is kept";
    EXPECT_GT(ntohs(connected.sin_port), 0);
    EXPECT_NE(ntohs(connected.sin_port), 80) << "the system's port, not the one given";
    // Release gets the value that bind returned, which keeps the pair of calls balanced.
    ports.release(port, true);
}

TEST(PortMgrTest, EphemeralBindFailureIsReported) {
    struct Case {
        const char *host;
        int expectedErrno;
        const char *expectedLine;
    } cases[] = {
        // a socket bound already cannot bind again
        {"127.0.0.1", EINVAL, "OS probably ran out of ephemeral ports at 127.0.0.1:0\n"},
        {"a.example", EADDRNOTAVAIL, "OS probably ran out of ephemeral ports at a.example:0\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host);
        // The port given is -1, yet the expected message shows port 0, the one asked of the
        // system.
        EphPortMgr ports(NetAddr(c.host, -1));
        Socket sock;
        ASSERT_TRUE(sock.create());
        // Only the EINVAL case binds beforehand; the other one fails on its host with an unbound
        // socket.
        if (c.expectedErrno == EINVAL) {
            ASSERT_TRUE(sock.bind(NetAddr("127.0.0.1", 0)));
        }
        // The error report goes to standard output, so capturing starts just before the bind.
        testing::internal::CaptureStdout();
        EXPECT_EQ(ports.bind(sock), -1);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Error::Last().no(), c.expectedErrno);
        EXPECT_NE(out.find("error: 1/"), std::string::npos) << out;
        EXPECT_NE(out.find(c.expectedLine), std::string::npos) << out;
    }
}

} // namespace
