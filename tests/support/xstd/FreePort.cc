/*
 * Picks random ports below the kernel's ephemeral range until one can be bound for both TCP and
 * UDP, and returns -1 after 1000 failed attempts.
 */
#include "support/xstd/FreePort.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>

namespace {

// the port is free for a socket of the type on every address
bool Free(const int type, const int port) {
    const int fd = ::socket(AF_INET, type, 0);
    if (fd < 0)
        return false;
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_ANY);
    sa.sin_port = htons(static_cast<uint16_t>(port));
    // The bind itself is the test; the socket is closed at once, leaving the port to the caller.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof(sa)) == 0;
    ::close(fd);
    return bound;
}

int EphemeralStart() {
    // Stays in force when the file can't be opened.
    int start = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> start;
    return start;
}

} // namespace

int FreePort() {
    static std::mt19937 rnd(
        static_cast<unsigned>(::getpid()) ^
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // A start of 32768 gives 10000 to 32767, clear of ports the kernel assigns by itself.
    std::uniform_int_distribution<int> ports(10000, EphemeralStart() - 1);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int port = ports(rnd);
        if (Free(SOCK_STREAM, port) && Free(SOCK_DGRAM, port))
            return port;
    }
    return -1;
}
