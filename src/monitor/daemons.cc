#include "monitor/daemons.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>

const Time TheStopCheckWait(1, 0);

bool ParsePort(const char *text, int &port) {
    // strtol() alone would skip leading spaces and take a sign, so " 80" and "+80" are refused
    // here.
    if (!text || *text < '0' || *text > '9')
        return false;
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end || value < 1 || value > 65535)
        return false;
    port = static_cast<int>(value);
    return true;
}

bool ResolveHost(const String &host, const int port, NetAddr &addr, String &reason) {
    addr = NetAddr(host, port);
    if (addr.addrN() != -1)
        return true;
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int err = ::getaddrinfo(host.cstr(), nullptr, &hints, &found);
    if (err != 0 || !found) {
        reason = err ? gai_strerror(err) : "no IPv4 address";
        return false;
    }
    addr = NetAddr(reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr, port);
    ::freeaddrinfo(found);
    return true;
}
