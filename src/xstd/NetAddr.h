// An IPv4 host, given as text or as a number, and a port.
#ifndef TYXA_XSTD_NETADDR_H
#define TYXA_XSTD_NETADDR_H

#include "xstd/String.h"

#include <netinet/in.h>

#include <cstdint>
#include <iosfwd>

class NetAddr {
public:
    NetAddr() = default;
    // the numeric address stays unknown until addrN() asks for it
    NetAddr(const String &aHost, int aPort);
    // a numeric address without host text
    NetAddr(const in_addr &anAddr, int aPort);
    // the classful network and host numbers of inet_makeaddr
    NetAddr(int32_t net, int32_t host, int aPort);

    const String &host() const { return theHost; }
    int port() const { return thePort; }
    void port(int aPort) { thePort = aPort; }

    // a host text, a number or a port
    explicit operator bool() const { return theHost || theAddr != -1 || thePort != -1; }
    // a host text or a number, with or without a port
    bool hasHost() const { return theHost || addrN() != -1; }

    // in network byte order; -1 when the host text is no dotted address
    int32_t addrN() const;
    // addrN() as the platform's address record
    in_addr addrIn() const;
    // the host text becomes the dotted text of the number, or unset
    void syncName() const;

    // host and network parts by the address class (inet_lnaof, inet_netof)
    int32_t hostPart() const;
    int32_t netPart() const;

    bool sameAddr(const NetAddr &other) const;
    bool operator==(const NetAddr &other) const;
    bool operator!=(const NetAddr &other) const { return !(*this == other); }

    // text not beginning with a digit
    bool isDomainName() const;

    std::ostream &print(std::ostream &os) const;

    // binary log: the in-memory address word, then the port
    template <class Log> void store(Log &log) const;
    template <class Log> void load(Log &log);

private:
    // text and number are caches filled from each other on demand
    mutable String theHost;
    mutable int32_t theAddr = -1;
    int32_t thePort = -1;
};

// the net mask with n leading one bits (n from 0 to 32)
in_addr netMaskN(int n);

inline std::ostream &operator<<(std::ostream &os, const NetAddr &addr) {
    return addr.print(os);
}

template <class Log> void NetAddr::store(Log &log) const {
    log.putInt(addrN());
    log.putInt(thePort);
}

template <class Log> void NetAddr::load(Log &log) {
    theHost = String();
    theAddr = log.getInt();
    thePort = log.getInt();
}

#endif
