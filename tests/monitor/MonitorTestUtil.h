// Loopback sockets and a scanner for the monitor tests.
#ifndef TYXA_TESTS_MONITOR_MONITORTESTUTIL_H
#define TYXA_TESTS_MONITOR_MONITORTESTUTIL_H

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
    for (int attempt = 0; attempt < 20; ++attempt) {
        Socket udp;
        if (!udp.create(AF_INET, SOCK_DGRAM, 0) || !udp.bind(NetAddr("127.0.0.1", 0)))
            continue;
        const int port = udp.lport();
        Socket udpAny;
        Socket tcpAny;
        udp.close();
        if (udpAny.create(AF_INET, SOCK_DGRAM, 0) && udpAny.bind(NetAddr(String(), port)) &&
            tcpAny.create() && tcpAny.bind(NetAddr(String(), port)))
            return port;
    }
    ADD_FAILURE() << "no free port";
    return -1;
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
