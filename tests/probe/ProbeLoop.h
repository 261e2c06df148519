// A fixture that runs probe agents in a loop over a real scanner, clock and loopback sockets.
#ifndef TYXA_TESTS_PROBE_PROBELOOP_H
#define TYXA_TESTS_PROBE_PROBELOOP_H

#include "probe/ProbeStatMgr.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/NetAddr.h"
#include "xstd/PollScanner.h"
#include "xstd/Socket.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <memory>
#include <string>

class ProbeLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileScanner::Install(std::make_unique<PollScanner>());
        TheFileScanner->configure(1024);
        TheProbeStatMgr.clear();
        Clock::Update();
    }

    void TearDown() override {
        Socket::TheLimit = -1;
        TheProbeStatMgr.clear();
        FileScanner::Install(nullptr);
    }

    // scans and rings alarms until done() holds or msec pass; gives done()
    template <class Done> bool runUntil(Done done, const int msec) {
        const Time end = Time::Now() + Time::Msec(msec);
        while (!done() && Time::Now() < end)
            step();
        return done();
    }

    void runFor(const int msec) {
        runUntil([] { return false; }, msec);
    }

    static void step() {
        Clock::Update(false);
        const Time wait = Time::Msec(5);
        TheFileScanner->scan(0, &wait);
        Clock::Update();
    }

    // a loopback port that nobody listens on now
    static NetAddr freeAddr() {
        Socket sock;
        EXPECT_TRUE(sock.create());
        EXPECT_TRUE(sock.bind(NetAddr("127.0.0.1", 0)));
        const int port = sock.lport();
        sock.close();
        return NetAddr("127.0.0.1", port);
    }

    // a blocking client connected to addr
    static Socket connectTo(const NetAddr &addr) {
        Socket sock;
        EXPECT_TRUE(sock.create());
        EXPECT_TRUE(sock.connect(addr));
        return sock;
    }

    // whether bytes (or the end) are there to read within msec, the loop running
    bool readable(const Socket &sock, const int msec) {
        return runUntil(
            [&] {
                pollfd pfd = {sock.fd(), POLLIN, 0};
                return ::poll(&pfd, 1, 0) == 1;
            },
            msec);
    }

    // everything until the end of the stream, which must come, the loop running
    std::string readAll(Socket &sock) {
        std::string bytes;
        char buf[65536];
        while (true) {
            if (!readable(sock, 5000)) {
                ADD_FAILURE() << "the stream does not end";
                break;
            }
            const int n = sock.read(buf, sizeof(buf));
            if (n <= 0)
                break;
            bytes.append(buf, static_cast<size_t>(n));
        }
        return bytes;
    }
};

#endif
