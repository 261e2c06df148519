#include "xstd/Socket.h"

#include "xstd/Assert.h"
#include "xstd/FdSet.h"
#include "xstd/NetAddr.h"
#include "xstd/SockOpt.h"
#include "xstd/Time.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int32_t Socket::TheOpenCount = 0;
int32_t Socket::TheLimit = -1;

// no more connections wait than a scanner could ever watch
static const int TheListenBacklog = FdSet::Capacity;

// The platform's socket library start-up. Linux needs none, so it offers
// the version asked for; the checks stay for platforms that do need one.
static bool StartSocketLib(int &major, int &minor) {
    major = 2;
    minor = 2;
    return true;
}

static void StopSocketLib() {}

// addrN must already be in network byte order: only the port is converted here, and it is cut to
// 16 bits.
static sockaddr_in MakeSockAddr(int32_t addrN, int port) {
    sockaddr_in sa;
    std::memset(&sa, 0, sizeof(sa));
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = static_cast<in_addr_t>(addrN);
    sa.sin_port = htons(static_cast<uint16_t>(port));
    return sa;
}

static NetAddr PeerAddr(const sockaddr_in &sa) {
    return NetAddr(sa.sin_addr, ntohs(sa.sin_port));
}

Socket::Socket(Socket &&other) noexcept : theFD(other.theFD) {
    other.theFD = -1;
}

Socket &Socket::operator=(Socket &&other) noexcept {
    if (this != &other) {
        closeQuietly();
        theFD = other.theFD;
        other.theFD = -1;
    }
    return *this;
}

Socket::~Socket() {
    closeQuietly();
}

void Socket::closeQuietly() {
    if (!isOpen())
        return;
    // close() may set an error of its own. In create, for one, the assignment from Admit closes
    // the old descriptor after EMFILE was set, and the caller must still see EMFILE.
    const Error err = Error::Last();
    close();
    Error::Last(err);
}

void Socket::Configure() {
    int major = 0;
    int minor = 0;
    if (!StartSocketLib(major, minor)) {
        ExitWithSystemError();
    }
    if (major != 2 || minor != 2) {
        StopSocketLib();
        ExitWithSystemError();
    }
}

bool Socket::AtLimit() {
    return TheLimit >= 0 && TheOpenCount >= TheLimit;
}

// The count goes up first so that close() can take it down again. The number is checked as well
// because files and pipes use descriptors too: with TheLimit 1024 and 900 sockets open, descriptor
// 1023 is taken and 1024 is closed again.
Socket Socket::Admit(int aFD) {
    Socket sock(aFD);
    ++TheOpenCount;
    if (TheLimit >= 0 && aFD >= TheLimit) {
        sock.close();
        // after close(), which may have touched errno
        Error::Last(EMFILE);
        return Socket();
    }
    return sock;
}

bool Socket::create() {
    return create(AF_INET, SOCK_STREAM, 0);
}

bool Socket::create(int domain, int type, int protocol) {
    if (AtLimit()) {
        Error::Last(EMFILE);
        return false;
    }
    const int fd = ::socket(domain, type, protocol);
    if (fd < 0)
        return false;
    *this = Admit(fd);
    return isOpen();
}

bool Socket::bind(const NetAddr &addr) {
    if (!addr.host())
        addr.syncName();
    const int32_t addrN = addr.host() ? addr.addrN() : static_cast<int32_t>(htonl(INADDR_ANY));
    // -1 would bind to the broadcast address, which Linux allows
    if (addrN == -1) {
        Error::Last(EADDRNOTAVAIL);
        return false;
    }
    // A negative port becomes 0, with which the kernel picks a free port; lport() tells which.
    const sockaddr_in sa = MakeSockAddr(addrN, addr.port() < 0 ? 0 : addr.port());
    return ::bind(theFD, reinterpret_cast<const sockaddr *>(&sa), sizeof(sa)) == 0;
}

bool Socket::bindHost(const NetAddr &addr) {
    Assert(addr.port() <= 0);
    const int on = 1;
    if (!setOpt(IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof(on)))
        return false;
    return bind(addr);
}

// On a non-blocking socket true may mean only that the attempt has begun; its outcome comes later
// from error().
bool Socket::connect(const NetAddr &addr) {
    const sockaddr_in sa = MakeSockAddr(addr.addrN(), addr.port());
    if (::connect(theFD, reinterpret_cast<const sockaddr *>(&sa), sizeof(sa)) == 0)
        return true;
    // EAGAIN here means the local ports ran out, a real failure
    return errno == EINPROGRESS;
}

bool Socket::listen() {
    return ::listen(theFD, TheListenBacklog) == 0;
}

Socket Socket::accept(sockaddr *addr, socklen_t *addr_len_p, const int flags) {
    if (addr)
        Assert(addr_len_p);
    if (AtLimit()) {
        Error::Last(EMFILE);
        return Socket();
    }
    const int fd = ::accept4(theFD, addr, addr ? addr_len_p : nullptr, flags);
    if (fd < 0)
        return Socket();
    return Admit(fd);
}

// Linux also passes pending network errors of the new connection on to accept.
bool Socket::PeerCausedAcceptError(const int errNo) {
    // EMFILE also stands for TheLimit being reached, as set in accept and Admit. EAGAIN, EBADF and
    // EINVAL fall to the default.
    switch (errNo) {
    case ECONNABORTED:
    case EINTR:
    case EPROTO:
    case ENOBUFS:
    case ENOMEM:
    case ENFILE:
    case EMFILE:
    case EPERM:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
        return true;
    default:
        return false;
    }
}

Socket Socket::accept(NetAddr &addr, const int flags) {
    sockaddr_in sa;
    socklen_t len = sizeof(sa);
    Socket sock = accept(reinterpret_cast<sockaddr *>(&sa), &len, flags);
    if (sock.isOpen())
        addr = PeerAddr(sa);
    return sock;
}

// A size of 0 or less gives 0 without a system call, so callers need room in buf before they take
// 0 for the end of the stream.
int Socket::read(void *buf, int size) {
    if (size <= 0)
        return 0;
    return static_cast<int>(::recv(theFD, buf, static_cast<size_t>(size), 0));
}

int Socket::write(const void *buf, int size, const int flags) {
    if (size <= 0)
        return size;
    // a peer that resets must not end the program with SIGPIPE
    return static_cast<int>(::send(theFD, buf, static_cast<size_t>(size), flags | MSG_NOSIGNAL));
}

int Socket::writeV(const iovec *iov, const int count) {
    if (count <= 0)
        return 0;
    msghdr msg = {};
    msg.msg_iov = const_cast<iovec *>(iov);
    msg.msg_iovlen = static_cast<size_t>(count);
    return static_cast<int>(::sendmsg(theFD, &msg, MSG_NOSIGNAL));
}

int Socket::recvFrom(void *buf, int size, NetAddr &addr, int flags) {
    if (size < 0) {
        Error::Last(EINVAL);
        return -1;
    }
    sockaddr_in sa;
    socklen_t len = sizeof(sa);
    const int count = static_cast<int>(::recvfrom(theFD, buf, static_cast<size_t>(size), flags,
                                                  reinterpret_cast<sockaddr *>(&sa), &len));
    if (count >= 0)
        addr = PeerAddr(sa);
    return count;
}

int Socket::sendTo(const void *buf, int size, const NetAddr &addr, int flags) {
    if (size <= 0)
        return 0;
    const sockaddr_in sa = MakeSockAddr(addr.addrN(), addr.port());
    return static_cast<int>(::sendto(theFD, buf, static_cast<size_t>(size), flags | MSG_NOSIGNAL,
                                     reinterpret_cast<const sockaddr *>(&sa), sizeof(sa)));
}

bool Socket::close() {
    if (theFD < 0) {
        Error::Last(EBADF);
        return false;
    }
    // Linux frees the number even when close reports an error, so it is forgotten in either case:
    // a second try could close a descriptor that someone else has since been given.
    const int res = ::close(theFD);
    theFD = -1;
    --TheOpenCount;
    return res == 0;
}

bool Socket::configure(const SockOpt &opt) {
    if (opt.nagle != 0 && !nagle(opt.nagle > 0))
        return false;
    // An explicit 0 passes and turns lingering off; an unset or negative time changes nothing.
    if (opt.lingerTout.known() && opt.lingerTout >= Time(0, 0) && !linger(opt.lingerTout))
        return false;
    return true;
}

bool Socket::nagle(bool on) {
    const int noDelay = on ? 0 : 1;
    return setOpt(IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
}

bool Socket::linger(const Time &tout) {
    struct linger l;
    // Only whole seconds count: 3 s lingers for 3, while half a second has tv_sec 0 and turns
    // lingering off.
    l.l_onoff = tout.tv_sec > 0 ? 1 : 0;
    l.l_linger = tout.tv_sec > 0 ? tout.tv_sec : 0;
    return setOpt(SOL_SOCKET, SO_LINGER, &l, sizeof(l));
}

bool Socket::reuseAddr(bool on) {
    const int flag = on ? 1 : 0;
    return setOpt(SOL_SOCKET, SO_REUSEADDR, &flag, sizeof(flag));
}

bool Socket::blocking(bool on) {
    // Read first so that the other status flags survive F_SETFL, which replaces the whole set.
    const int flags = ::fcntl(theFD, F_GETFL, 0);
    if (flags < 0)
        return false;
    const int newFlags = on ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return ::fcntl(theFD, F_SETFL, newFlags) == 0;
}

int Socket::lport() const {
    sockaddr_in sa;
    socklen_t len = sizeof(sa);
    if (::getsockname(theFD, reinterpret_cast<sockaddr *>(&sa), &len) != 0)
        return -1;
    return ntohs(sa.sin_port);
}

int Socket::rport() const {
    sockaddr_in sa;
    socklen_t len = sizeof(sa);
    if (::getpeername(theFD, reinterpret_cast<sockaddr *>(&sa), &len) != 0)
        return -1;
    return ntohs(sa.sin_port);
}

Error Socket::error() const {
    int err = 0;
    socklen_t len = sizeof(err);
    // Reading SO_ERROR also clears it, so a second call gives 0 unless a new error came up. If
    // getsockopt itself fails, its error is returned.
    if (::getsockopt(theFD, SOL_SOCKET, SO_ERROR, &err, &len) == 0)
        Error::Last(err);
    return Error::Last();
}

bool Socket::setOpt(int level, int name, const void *value, socklen_t size) {
    return ::setsockopt(theFD, level, name, value, size) == 0;
}
