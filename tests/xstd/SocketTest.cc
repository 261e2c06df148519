#include "xstd/Socket.h"

#include "xstd/NetAddr.h"
#include "xstd/SockOpt.h"
#include "xstd/Time.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <string>
#include <type_traits>
#include <utility>

namespace {

// Port 0 lets the system pick a free port, so no test depends on a fixed number; lport() tells
// which one it was.
const NetAddr Loopback("127.0.0.1", 0);

// The number the next descriptor will get.
int nextFd() {
    // dup() takes the lowest free number, and closing it at once frees that number again. This
    // holds as long as descriptor 0 is open and no other thread opens something in between.
    const int fd = ::dup(0);
    ::close(fd);
    return fd;
}

bool waitFor(const Socket &sock, short events) {
    // Waits up to ten seconds. poll() also returns 1 for an error or a hang-up, so true means that
    // something happened, not that it went well.
    pollfd pfd = {sock.fd(), events, 0};
    return ::poll(&pfd, 1, 10000) == 1;
}

int intOpt(const Socket &sock, int level, int name) {
    int value = -1;
    socklen_t len = sizeof(value);
    EXPECT_EQ(::getsockopt(sock.fd(), level, name, &value, &len), 0);
    return value;
}

linger lingerOpt(const Socket &sock) {
    linger value = {-1, -1};
    socklen_t len = sizeof(value);
    EXPECT_EQ(::getsockopt(sock.fd(), SOL_SOCKET, SO_LINGER, &value, &len), 0);
    return value;
}

// The descriptors the process has open.
int openFdCount() {
    // Linux lists the open descriptors of the process here. Reading the list takes a descriptor of
    // its own, which is subtracted at the end. A result of -1 means that the directory could not
    // be opened.
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int count = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    ::closedir(dir);
    return count - 1; // the directory's own descriptor
}

// Every test leaves the limit and the count as it found them. Limits come from
// Socket::TheLimit, never from the process's own descriptor limit, which a sanitizer build
// needs headroom under: its checks open descriptors of their own.
class SocketTest : public ::testing::Test {
protected:
    // Records the count instead of assuming 0 and lifts the limit with -1, so each test starts
    // without one.
    void SetUp() override {
        theOpenCount = Socket::TheOpenCount;
        Socket::TheLimit = -1;
    }
    // Runs after the test's local sockets are gone, so the only ones left to close are those
    // handed to keep(). Sockets that the test already closed are skipped, as a second close()
    // would fail.
    void TearDown() override {
        Socket::TheLimit = -1;
        for (Socket &sock : theSockets) {
            if (sock.isOpen())
                sock.close();
        }
        EXPECT_EQ(Socket::TheOpenCount, theOpenCount) << "a socket count went astray";
    }

    // Takes over the descriptor and returns a reference that stays valid while further sockets are
    // added. The socket lives until the fixture closes it.
    Socket &keep(Socket &&sock) {
        theSockets.push_back(std::move(sock));
        return theSockets.back();
    }

    Socket &stream() {
        Socket sock;
        // A non-void function cannot use ASSERT_TRUE, so after a failure the caller gets a closed
        // socket and its own checks fail too.
        EXPECT_TRUE(sock.create()) << Error::Last();
        return keep(std::move(sock));
    }

    Socket &listener() {
        Socket &sock = stream();
        EXPECT_TRUE(sock.bind(Loopback)) << Error::Last();
        EXPECT_TRUE(sock.listen()) << Error::Last();
        return sock;
    }

    // The kernel completes the handshake for a listening socket by itself, so this blocking
    // connect() returns before anyone calls accept().
    Socket &client(const Socket &server) {
        Socket &sock = stream();
        EXPECT_TRUE(sock.connect(NetAddr("127.0.0.1", server.lport()))) << Error::Last();
        return sock;
    }

    // a loopback port that nothing listens on
    int closedPort() {
        // Binding without listening reserves a number that the system considers free; closing
        // gives it up, and a later connection to it is refused.
        Socket sock;
        EXPECT_TRUE(sock.create());
        EXPECT_TRUE(sock.bind(Loopback));
        const int port = sock.lport();
        sock.close();
        return port;
    }

    std::deque<Socket> theSockets; // keeps references to its items valid
    int32_t theOpenCount = 0;
};

TEST_F(SocketTest, CreateAndCloseFollowTheCount) {
    Socket sock;
    EXPECT_FALSE(sock.isOpen());
    ASSERT_TRUE(sock.create());
    EXPECT_TRUE(sock.isOpen());
    EXPECT_EQ(Socket::TheOpenCount, theOpenCount + 1);

    EXPECT_TRUE(sock.close());
    EXPECT_EQ(sock.fd(), -1);
    EXPECT_EQ(Socket::TheOpenCount, theOpenCount);

    // Clears the last error, so that EBADF can only come from the second close(). That close must
    // not lower the count again.
    Error::Last(0);
    EXPECT_FALSE(sock.close());
    EXPECT_EQ(Error::Last().no(), EBADF);
    EXPECT_EQ(Socket::TheOpenCount, theOpenCount);
}

TEST_F(SocketTest, CreateAtTheCountLimitFails) {
    // The limit of 10 below is exact only if no socket was open before.
    ASSERT_EQ(theOpenCount, 0);
    for (int i = 0; i < 10; ++i)
        stream();
    // The count has now reached the limit, which is enough to refuse: there must be fewer open
    // sockets than the limit before another is made.
    Socket::TheLimit = 10;
    const int fd = nextFd();

    Socket sock;
    EXPECT_FALSE(sock.create());
    EXPECT_EQ(Error::Last().no(), EMFILE);
    EXPECT_FALSE(sock.isOpen());
    EXPECT_EQ(Socket::TheOpenCount, 10);
    EXPECT_EQ(nextFd(), fd) << "no descriptor may be left behind";
}

TEST_F(SocketTest, CreateAtTheCountLimitMakesNoSocket) {
    // descriptor numbers far below the limit, so only the count can refuse
    Socket::TheLimit = 1000;
    // Pretends that 1000 sockets are open. The true count has to return before the test ends, or
    // TearDown() would report a difference.
    Socket::TheOpenCount = 1000;
    Socket sock;
    const bool created = sock.create();
    // Taken before close(), which could replace the error.
    const Error err = Error::Last();
    if (created)
        sock.close();
    Socket::TheOpenCount = theOpenCount;
    EXPECT_FALSE(created);
    EXPECT_EQ(err.no(), EMFILE);
}

TEST_F(SocketTest, CreateOfADescriptorAtTheLimitFails) {
    const int fd = nextFd();
    // The limit also applies to descriptor numbers: the next socket would get the number fd, and
    // only numbers below the limit pass.
    Socket::TheLimit = fd;
    // Makes sure the count alone would allow a socket, so that the refusal below comes from the
    // descriptor number.
    ASSERT_LT(Socket::TheOpenCount, Socket::TheLimit);

    Socket sock;
    EXPECT_FALSE(sock.create());
    EXPECT_EQ(Error::Last().no(), EMFILE);
    EXPECT_EQ(Socket::TheOpenCount, theOpenCount);
    EXPECT_EQ(nextFd(), fd) << "the socket over the limit is closed again";

    // The smallest limit that admits the number fd.
    Socket::TheLimit = fd + 1;
    EXPECT_TRUE(sock.create());
    keep(std::move(sock));
}

TEST_F(SocketTest, AcceptAtTheCountLimitLeavesTheConnectionWaiting) {
    Socket &server = listener();
    client(server);
    // a lost connection must fail the test, not hang it
    ASSERT_TRUE(server.blocking(false));
    // Listener and client are both counted, and setting the limit to that count leaves no room for
    // a third socket.
    const int32_t count = Socket::TheOpenCount;
    Socket::TheLimit = count;

    EXPECT_FALSE(server.accept().isOpen());
    EXPECT_EQ(Error::Last().no(), EMFILE);
    EXPECT_EQ(Socket::TheOpenCount, count);

    // The refused call must not have taken the connection from the queue: with the limit lifted,
    // the same connection is accepted.
    Socket::TheLimit = -1;
    NetAddr peer;
    EXPECT_TRUE(keep(server.accept(peer)).isOpen()) << "the connection stays in the backlog";
}

TEST_F(SocketTest, AcceptOfADescriptorAtTheLimitClosesIt) {
    Socket &server = listener();
    Socket &peer = client(server);
    const int32_t count = Socket::TheOpenCount;
    // The accepted connection would get exactly this number. The count is still below it, so the
    // kernel does accept the connection and the descriptor check then turns it away.
    Socket::TheLimit = nextFd();
    ASSERT_LT(count, Socket::TheLimit);

    EXPECT_FALSE(server.accept().isOpen());
    EXPECT_EQ(Error::Last().no(), EMFILE);
    EXPECT_EQ(Socket::TheOpenCount, count);

    char byte;
    ASSERT_TRUE(waitFor(peer, POLLIN));
    // Depending on how the connection ended, the client reads 0 for end of stream or -1 for an
    // error. Either shows that nobody holds the other end.
    EXPECT_LE(peer.read(&byte, 1), 0) << "the accepted connection was closed";
}

TEST_F(SocketTest, AcceptGivesThePeerAddress) {
    Socket &server = listener();
    Socket &peer = client(server);
    // Filled with a wrong host and port, so that the checks below prove accept() replaces both.
    NetAddr addr("stale.example", 1);
    Socket &conn = keep(server.accept(addr));
    ASSERT_TRUE(conn.isOpen()) << Error::Last();
    // Listener, client and accepted connection.
    EXPECT_EQ(Socket::TheOpenCount, theOpenCount + 3);

    EXPECT_FALSE(addr.host());
    EXPECT_EQ(addr.addrN(), NetAddr("127.0.0.1", -1).addrN());
    // The ports have to match crosswise: what accept() reports for the peer is the client's local
    // port, and the accepted socket shares the listener's local port.
    EXPECT_EQ(addr.port(), peer.lport());
    EXPECT_EQ(peer.rport(), server.lport());
    EXPECT_EQ(conn.lport(), server.lport());

    EXPECT_EQ(peer.write("hello", 5), 5);
    char buf[16];
    EXPECT_EQ(conn.read(buf, sizeof(buf)), 5);
    EXPECT_EQ(std::string(buf, 5), "hello");

    peer.close();
    EXPECT_EQ(conn.read(buf, sizeof(buf)), 0) << "end of stream";
}

TEST_F(SocketTest, AcceptWithABufferNeedsItsLength) {
    Socket &server = listener();
    sockaddr_in sa;
    // With a buffer given, the pointer to its length is required. The pattern also checks that the
    // message names the source file and a line.
    EXPECT_DEATH(server.accept(reinterpret_cast<sockaddr *>(&sa), nullptr),
                 "Socket.cc:[0-9]+: assertion failed: 'addr_len_p'");
}

TEST(SocketAcceptErrorTest, OnlyListenerErrorsAreHard) {
    // True covers more than faults of the peer: interruptions and shortages such as EMFILE count
    // as well, since the listener itself still works. The errors in the second loop concern the
    // listener or the call, so trying again would not help.
    for (const int no : {ECONNABORTED, EINTR, EMFILE, ENFILE, ENOBUFS, ENETUNREACH, EHOSTUNREACH})
        EXPECT_TRUE(Socket::PeerCausedAcceptError(no)) << no;
    for (const int no : {EINVAL, EBADF, ENOTSOCK, EFAULT})
        EXPECT_FALSE(Socket::PeerCausedAcceptError(no)) << no;
}

TEST_F(SocketTest, PortsAreMinusOneWhenUnknown) {
    Socket closed;
    EXPECT_EQ(closed.lport(), -1);
    EXPECT_EQ(closed.rport(), -1);
    Socket &unconnected = stream();
    EXPECT_EQ(unconnected.rport(), -1);
}

TEST_F(SocketTest, NonBlockingConnectToAClosedPortShowsAsAnError) {
    const int port = closedPort();
    Socket &sock = stream();
    ASSERT_TRUE(sock.blocking(false));
    Error::Last(0);
    // The kernel may refuse at once or only after the call has returned, and both ways must lead
    // to ECONNREFUSED.
    if (sock.connect(NetAddr("127.0.0.1", port))) {
        // in progress: the refusal comes as the socket's pending error
        ASSERT_TRUE(waitFor(sock, POLLOUT));
        EXPECT_EQ(sock.error().no(), ECONNREFUSED);
        // Besides returning the pending error, error() also stores it as the last error.
        EXPECT_EQ(Error::Last().no(), ECONNREFUSED);
    } else {
        EXPECT_EQ(Error::Last().no(), ECONNREFUSED);
    }
}

TEST_F(SocketTest, NonBlockingConnectInProgressIsSuccess) {
    Socket &server = listener();
    Socket &sock = stream();
    ASSERT_TRUE(sock.blocking(false));
    // True means only that the attempt has started. The outcome is known once the socket turns
    // writable and error() has been asked.
    EXPECT_TRUE(sock.connect(NetAddr("127.0.0.1", server.lport()))) << Error::Last();
    ASSERT_TRUE(waitFor(sock, POLLOUT));
    EXPECT_FALSE(sock.error());
}

TEST_F(SocketTest, ErrorOfAClosedSocketIsTheLastError) {
    const Socket closed;
    Error::Last(0);
    EXPECT_EQ(closed.error().no(), EBADF);
}

TEST_F(SocketTest, PeerResetDoesNotKillTheWriter) {
    Socket &server = listener();
    Socket &peer = client(server);
    Socket &conn = keep(server.accept());
    ASSERT_TRUE(conn.isOpen());
    // an abortive close makes the peer's next writes fail
    const linger abort = {1, 0};
    ASSERT_EQ(::setsockopt(conn.fd(), SOL_SOCKET, SO_LINGER, &abort, sizeof(abort)), 0);
    conn.close();

    // Runs in a child process with the default action for SIGPIPE, which would kill it. Exit code
    // 0 therefore proves that the writes failed with an error and raised no fatal signal.
    EXPECT_EXIT(
        {
            std::signal(SIGPIPE, SIG_DFL);
            char buf[4096] = {};
            int failures = 0;
            for (int i = 0; i < 1000 && failures < 3; ++i) {
                // The first failing write usually reports the reset, and only later ones run into
                // the broken pipe that raises SIGPIPE. That is why three failures are needed.
                if (peer.write(buf, sizeof(buf)) < 0)
                    ++failures;
            }
            std::exit(failures == 3 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SocketTest, EmptyTransfersMakeNoCall) {
    // on a closed socket any call would fail with EBADF
    Socket closed;
    char buf[4] = {};
    const NetAddr to("127.0.0.1", 9);
    Error::Last(0);
    EXPECT_EQ(closed.write(buf, 0), 0);
    // A negative length comes back unchanged from write(), whereas read() and sendTo() turn it
    // into 0.
    EXPECT_EQ(closed.write(buf, -5), -5);
    EXPECT_EQ(closed.read(buf, 0), 0);
    EXPECT_EQ(closed.read(buf, -5), 0);
    EXPECT_EQ(closed.sendTo(buf, 0, to, 0), 0);
    EXPECT_EQ(closed.sendTo(buf, -5, to, 0), 0);
    EXPECT_FALSE(Error::Last());
}

TEST_F(SocketTest, DatagramsCarryTheSenderAddress) {
    // Kept before create(), so the fixture closes them even if a later assertion ends the test.
    Socket &a = keep(Socket());
    Socket &b = keep(Socket());
    ASSERT_TRUE(a.create(AF_INET, SOCK_DGRAM, 0));
    ASSERT_TRUE(b.create(AF_INET, SOCK_DGRAM, 0));
    ASSERT_TRUE(a.bind(Loopback));
    ASSERT_TRUE(b.bind(Loopback));

    // The datagram waits in the receive queue of b, so sending and receiving can follow each other
    // in one thread.
    EXPECT_EQ(a.sendTo("ping", 4, NetAddr("127.0.0.1", b.lport()), 0), 4);
    char buf[16];
    NetAddr from("stale.example", 1);
    EXPECT_EQ(b.recvFrom(buf, sizeof(buf), from, 0), 4);
    EXPECT_EQ(std::string(buf, 4), "ping");
    EXPECT_FALSE(from.host());
    EXPECT_EQ(from.addrN(), NetAddr("127.0.0.1", -1).addrN());
    EXPECT_EQ(from.port(), a.lport());
}

TEST_F(SocketTest, Bind) {
    in_addr loopback;
    loopback.s_addr = htonl(INADDR_LOOPBACK);
    struct Case {
        const char *label;
        NetAddr addr;
        bool bound;
        in_addr_t local; // network order
    };
    const Case cases[] = {
        {"host text", NetAddr("127.0.0.1", 0), true, htonl(INADDR_LOOPBACK)},
        {"number only", NetAddr(loopback, -1), true, htonl(INADDR_LOOPBACK)},
        {"neither", NetAddr(), true, htonl(INADDR_ANY)},
        {"port only", NetAddr(String(), 0), true, htonl(INADDR_ANY)},
        // no number: never the broadcast address that -1 would give
        {"domain name", NetAddr("localhost", 0), false, 0},
        {"no dotted address", NetAddr("255.255.255.255", 0), false, 0},
    };
    for (const Case &c : cases) {
        Socket &sock = stream();
        EXPECT_EQ(sock.bind(c.addr), c.bound) << c.label;
        if (!c.bound) {
            EXPECT_EQ(Error::Last().no(), EADDRNOTAVAIL) << c.label;
            continue;
        }
        // Asks the kernel directly, so the result does not depend on the address handling under
        // test.
        sockaddr_in sa;
        socklen_t len = sizeof(sa);
        ASSERT_EQ(::getsockname(sock.fd(), reinterpret_cast<sockaddr *>(&sa), &len), 0);
        EXPECT_EQ(sa.sin_addr.s_addr, c.local) << c.label;
        EXPECT_GT(sock.lport(), 0) << c.label << ": the system picks a port";
    }
}

TEST_F(SocketTest, BindToATakenPortFails) {
    Socket &first = listener();
    Socket &second = stream();
    EXPECT_FALSE(second.bind(NetAddr("127.0.0.1", first.lport())));
    EXPECT_EQ(Error::Last().no(), EADDRINUSE);
}

TEST_F(SocketTest, ConfigureAppliesOnlyWhatIsSet) {
    struct Case {
        const char *label;
        Time lingerTout;
        int32_t nagle;
        int noDelay;      // expected TCP_NODELAY, set to 1 beforehand
        linger lingering; // expected SO_LINGER, set to {1, 7} beforehand
    };
    // TCP_NODELAY is the reverse of nagle: a positive value clears it, a negative one sets it and
    // 0 leaves it alone. Linger counts whole seconds, so 0.5 s becomes 0 and switches it off,
    // while an unset or negative time keeps the preset.
    const Case cases[] = {
        {"nothing", Time(), 0, 1, {1, 7}},
        {"nagle on", Time(), 1, 0, {1, 7}},
        {"nagle on, any positive", Time(), 5, 0, {1, 7}},
        {"nagle off", Time(), -1, 1, {1, 7}},
        {"linger 5 sec", Time(5, 0), 0, 1, {1, 5}},
        {"linger 0 is off", Time(0, 0), 0, 1, {0, 0}},
        {"linger below a second is off", Time(0, 500000), 0, 1, {0, 0}},
        {"negative linger", Time(-5, 0), 0, 1, {1, 7}},
        {"both", Time(3, 0), 1, 0, {1, 3}},
    };
    for (const Case &c : cases) {
        Socket &sock = stream();
        const int noDelay = 1;
        ASSERT_EQ(::setsockopt(sock.fd(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay)), 0);
        // Differs from what a new socket has, so an option left alone can be told from one reset
        // to its default.
        const linger preset = {1, 7};
        ASSERT_EQ(::setsockopt(sock.fd(), SOL_SOCKET, SO_LINGER, &preset, sizeof(preset)), 0);

        SockOpt opt;
        opt.lingerTout = c.lingerTout;
        opt.nagle = c.nagle;
        EXPECT_TRUE(sock.configure(opt)) << c.label;
        EXPECT_EQ(intOpt(sock, IPPROTO_TCP, TCP_NODELAY) != 0, c.noDelay != 0) << c.label;
        const linger l = lingerOpt(sock);
        // Compared as on or off, because the kernel may report an enabled option with some other
        // non-zero number. The seconds mean nothing while linger is off.
        EXPECT_EQ(l.l_onoff != 0, c.lingering.l_onoff != 0) << c.label;
        if (c.lingering.l_onoff) {
            EXPECT_EQ(l.l_linger, c.lingering.l_linger) << c.label;
        }
    }
}

TEST_F(SocketTest, ConfigureFailsAtTheFirstFailingCall) {
    Socket &dgram = keep(Socket());
    ASSERT_TRUE(dgram.create(AF_INET, SOCK_DGRAM, 0));
    SockOpt opt;
    opt.nagle = 1; // no such option for datagrams
    opt.lingerTout = Time(5, 0);
    EXPECT_FALSE(dgram.configure(opt));
    // Linger would work on a datagram socket, so its being off shows that nagle is applied first
    // and its failure ends the call.
    EXPECT_EQ(lingerOpt(dgram).l_onoff, 0) << "nothing after the failure is tried";

    Socket closed;
    // With no option set there is no system call, otherwise the closed descriptor would make this
    // fail.
    EXPECT_TRUE(closed.configure(SockOpt())) << "nothing to set, nothing to fail";
}

TEST_F(SocketTest, ReuseAddrAndBlockingModes) {
    Socket &sock = stream();
    EXPECT_TRUE(sock.reuseAddr(true));
    EXPECT_NE(intOpt(sock, SOL_SOCKET, SO_REUSEADDR), 0);
    EXPECT_TRUE(sock.reuseAddr(false));
    EXPECT_EQ(intOpt(sock, SOL_SOCKET, SO_REUSEADDR), 0);

    EXPECT_TRUE(sock.blocking(false));
    // Reads the flag from the kernel, since the return value alone does not show that the mode
    // changed.
    EXPECT_NE(::fcntl(sock.fd(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_TRUE(sock.blocking(true));
    EXPECT_EQ(::fcntl(sock.fd(), F_GETFL) & O_NONBLOCK, 0);

    Socket closed;
    EXPECT_FALSE(closed.blocking(false));
    EXPECT_FALSE(closed.reuseAddr(true));
}

TEST_F(SocketTest, ConfigureOfTheSocketLayerLetsTheProgramGoOn) {
    Socket::Configure();
    EXPECT_TRUE(stream().isOpen());
}

static_assert(!std::is_copy_constructible<Socket>::value, "a copy would share the descriptor");
static_assert(!std::is_copy_assignable<Socket>::value, "a copy would share the descriptor");
static_assert(std::is_nothrow_move_constructible<Socket>::value, "sockets move into containers");
static_assert(std::is_nothrow_move_assignable<Socket>::value, "sockets move into containers");

TEST_F(SocketTest, MovingHandsTheDescriptorOver) {
    Socket first;
    ASSERT_TRUE(first.create());
    const int fd = first.fd();

    // The source is left with -1. If it kept the number, both destructors would close it, and the
    // second could hit an unrelated descriptor that had reused the number.
    Socket second(std::move(first));
    EXPECT_EQ(second.fd(), fd);
    EXPECT_FALSE(first.isOpen());

    Socket third;
    third = std::move(second);
    EXPECT_EQ(third.fd(), fd);
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(Socket::TheOpenCount, theOpenCount + 1) << "one descriptor, counted once";

    Error::Last(0);
    EXPECT_FALSE(first.close()) << "a moved-from socket closes nothing";
    EXPECT_EQ(Error::Last().no(), EBADF);
    EXPECT_TRUE(third.close());
    EXPECT_EQ(Socket::TheOpenCount, theOpenCount);
}

TEST_F(SocketTest, OwnedDescriptorsAreClosedExactlyOnce) {
    // Counts the descriptors in the kernel as well as in TheOpenCount: a leak that the counter
    // missed would still show here.
    const int fdsBefore = openFdCount();
    ASSERT_GT(fdsBefore, 0);
    {
        Socket dropped;
        ASSERT_TRUE(dropped.create());
        Socket replaced;
        ASSERT_TRUE(replaced.create());
        Socket moved;
        ASSERT_TRUE(moved.create());
        Socket kept(std::move(moved));
        // Three sockets were created and this assignment closes the one that replaced held, which
        // leaves two: dropped and the one handed on from moved through kept.
        replaced = std::move(kept);
        EXPECT_EQ(Socket::TheOpenCount, theOpenCount + 2) << "the replaced descriptor is closed";
        EXPECT_EQ(openFdCount(), fdsBefore + 2);

        // going out of scope must not disturb the error a failed call left
        Error::Last(ECONNREFUSED);
    }
    // The destructors have closed two descriptors by now, yet the error set just before must still
    // be there.
    EXPECT_EQ(Error::Last().no(), ECONNREFUSED);
    EXPECT_EQ(Socket::TheOpenCount, theOpenCount);
    EXPECT_EQ(openFdCount(), fdsBefore) << "no descriptor leaked";
}

} // namespace
