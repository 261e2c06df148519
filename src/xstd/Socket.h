// One socket descriptor, with the process-wide count of open sockets held under a limit.
#ifndef TYXA_XSTD_SOCKET_H
#define TYXA_XSTD_SOCKET_H

#include "xstd/Error.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <cstdint>

class NetAddr;
class SockOpt;
class Time;

// Calls report failures through Error::Last and a false or negative result.
// A socket owns its descriptor: it can be moved, never copied, and one destroyed
// while open is closed, so no descriptor is leaked or closed twice.
class Socket {
public:
    // starts the platform's socket layer; once, before any socket is made
    static void Configure();

    static int32_t TheOpenCount; // created or accepted and not yet closed
    static int32_t TheLimit;     // the descriptor limit, for count and numbers; -1 for none

public:
    Socket() = default;
    Socket(Socket &&other) noexcept;
    Socket &operator=(Socket &&other) noexcept;
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    // closes the descriptor when still open, leaving the last error as it was
    ~Socket();

    int fd() const { return theFD; }
    bool isOpen() const { return theFD >= 0; }

    // an IPv4 stream socket
    bool create();
    bool create(int domain, int type, int protocol);

    bool bind(const NetAddr &addr);
    // binds the host of addr, whose port is 0 or unset: connect picks the port, which
    // may then serve several destinations at once
    bool bindHost(const NetAddr &addr);
    // a non-blocking connect in progress counts as success
    bool connect(const NetAddr &addr);
    bool listen();
    // a closed Socket on failure; with addr, addr_len_p must be given too; flags
    // (SOCK_NONBLOCK) apply to the new socket
    Socket accept(sockaddr *addr = nullptr, socklen_t *addr_len_p = nullptr, int flags = 0);
    Socket accept(NetAddr &addr, int flags = 0);
    // accept failures that peers or a busy host cause; the listener is fine
    static bool PeerCausedAcceptError(int errNo);

    // the byte count, 0 at the end of the stream, negative on error
    int read(void *buf, int size);
    // flags (MSG_MORE) add to the send's
    int write(const void *buf, int size, int flags = 0);
    // the buffers in order, in one call
    int writeV(const iovec *iov, int count);
    int recvFrom(void *buf, int size, NetAddr &addr, int flags);
    int sendTo(const void *buf, int size, const NetAddr &addr, int flags);

    bool close();

    bool configure(const SockOpt &opt);
    bool nagle(bool on);
    // lingers on close for the seconds of tout when above 0, else not at all
    bool linger(const Time &tout);
    bool reuseAddr(bool on);
    bool blocking(bool on);

    // -1 when the platform cannot tell
    int lport() const;
    int rport() const;

    // the pending error of the socket, also made the last error
    Error error() const;

private:
    explicit Socket(int aFD) : theFD(aFD) {}

    void closeQuietly();

    // counts a new descriptor, giving it up when it breaks the limit
    static Socket Admit(int aFD);
    static bool AtLimit();

    bool setOpt(int level, int name, const void *value, socklen_t size);

    int32_t theFD = -1;
};

#endif
