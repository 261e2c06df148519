// Loopback sockets and a scanner for the monitor tests.
#ifndef TYXA_TESTS_MONITOR_MONITORTESTUTIL_H
#define TYXA_TESTS_MONITOR_MONITORTESTUTIL_H

#include "support/xstd/FreePort.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/NetAddr.h"
#include "xstd/PollScanner.h"
#include "xstd/Socket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline void installScanner() {
    FileScanner::Install(std::make_unique<PollScanner>());
    TheFileScanner->configure(1024);
}

// a port that is free for both UDP and TCP on every local address just now
inline int freePort() {
    const int port = FreePort();
    if (port < 0)
        ADD_FAILURE() << "no free port";
    return port;
}

// scan rounds with short waits, the clock updated before each
inline void pump(const int rounds = 5) {
    for (int i = 0; i < rounds; ++i) {
        Clock::Update();
        const Time wait(0, 10000);
        TheFileScanner->scan(0, &wait);
    }
}

// a blocking TCP connection to the loopback port
inline Socket connectTo(const int port) {
    Socket sock;
    EXPECT_TRUE(sock.create());
    EXPECT_TRUE(sock.connect(NetAddr("127.0.0.1", port)));
    return sock;
}

// what the socket holds now, without waiting
inline std::string readAvailable(Socket &sock) {
    std::string bytes;
    char buf[4096];
    for (;;) {
        const ssize_t size = ::recv(sock.fd(), buf, sizeof(buf), MSG_DONTWAIT);
        if (size <= 0)
            return bytes;
        bytes.append(buf, static_cast<size_t>(size));
    }
}

#endif
