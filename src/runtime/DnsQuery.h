// One A-record query: the name to resolve and the 16-bit id, in the wire format of RFC 1035.
#ifndef TYXA_RUNTIME_DNSQUERY_H
#define TYXA_RUNTIME_DNSQUERY_H

#include "xstd/NetAddr.h"

#include <cstdint>

class Socket;

class DnsQuery {
public:
    // the largest query or response carried over UDP
    static constexpr int TheMaxSize = 512;

    // 1 to 65535, then 1 again; one counter for the whole process
    static uint16_t NextId();
    // the id NextId gave last; 0 before the first
    static uint16_t LastId() { return TheLastId; }

    // what a query for the name asks: the host text (the dotted number when there is
    // none) without a final dot
    static String QueryName(const NetAddr &name);

    DnsQuery(const NetAddr &aName, uint16_t anId) : theName(aName), theId(anId) {}

    // Writes the query into buf; gives its size, or -1 (and EINVAL) when the name
    // has an empty label or one of 64 or more bytes or the query would not fit.
    int image(char (&buf)[TheMaxSize]) const;
    // whether every byte was sent
    bool sendTo(const NetAddr &server, Socket &sock) const;

private:
    static uint16_t TheLastId;

    NetAddr theName;
    uint16_t theId;
};

#endif
