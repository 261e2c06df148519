// A client that talks over loopback to the servers of a test's configuration text.
#ifndef TYXA_TESTS_SUPPORT_SERVER_SRVTESTUTIL_H
#define TYXA_TESTS_SUPPORT_SERVER_SRVTESTUTIL_H

#include "support/server/SrvEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>

// A non-blocking client connection; the test's loop runs the server meanwhile.
class TestClient {
public:
    // Connects while the socket still blocks: the kernel completes the handshake for a listening
    // port without the server's loop running. Only then does the socket become non-blocking, since
    // later calls share one thread with the server.
    explicit TestClient(const int port) : theFd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(static_cast<uint16_t>(port));
        EXPECT_EQ(::connect(theFd, reinterpret_cast<sockaddr *>(&sa), sizeof(sa)), 0);
        ::fcntl(theFd, F_SETFL, O_NONBLOCK);
    }
    ~TestClient() {
        if (theFd >= 0)
            ::close(theFd);
    }

    void send(const std::string &bytes) {
        size_t done = 0;
        for (int i = 0; done < bytes.size() && i < 5000; ++i) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
            // that would end the test. When nothing is taken, Pump() lets the server drain its
            // side.
            const ssize_t n = ::send(theFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n > 0)
                done += static_cast<size_t>(n);
            else
                Pump();
        }
        EXPECT_EQ(done, bytes.size());
    }
    // Ends only the sending direction; replies can still be read.
    void endWrites() { ::shutdown(theFd, SHUT_WR); }
    void close() {
        ::close(theFd);
        // Keeps the destructor from closing a descriptor number that may since belong to something
        // else.
        theFd = -1;
    }

    // runs the loop until done() holds or the server closed; false on time-out
    bool waitFor(const std::function<bool(const std::string &)> &done) {
        for (int i = 0; i < 5000; ++i) {
            // Bytes from earlier calls count too, as theGot is never cleared. True may also mean
            // the server closed before done() held.
            if (done(theGot) || theClosed)
                return true;
            Pump();
            char buf[65536];
            const ssize_t n = ::recv(theFd, buf, sizeof(buf), 0);
            if (n > 0)
                theGot.append(buf, static_cast<size_t>(n));
            else if (n == 0)
                theClosed = true;
        }
        return false;
    }
    bool waitClosed() {
        // The condition never holds, so only a close ends the wait early.
        return waitFor([](const std::string &) { return false; }) && theClosed;
    }

    const std::string &got() const { return theGot; }
    bool closed() const { return theClosed; }
    int fd() const { return theFd; }

private:
    int theFd;
    std::string theGot;
    bool theClosed = false;
};

#endif
