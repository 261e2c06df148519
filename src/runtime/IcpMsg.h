// One ICP version 2 message: its wire layout, sending, and receiving with its checks.
#ifndef TYXA_RUNTIME_ICPMSG_H
#define TYXA_RUNTIME_ICPMSG_H

#include "base/ObjId.h"
#include "xstd/NetAddr.h"

#include <cstdint>

class Socket;

// The payload is the object's URL and a NUL, after a 20-byte header and, in
// queries, the 4-byte requester address. Integers are big-endian.
class IcpMsg {
public:
    enum Opcode : int32_t {
        opQuery = 1,
        opHit = 2,
        opMiss = 3,
        opErr = 4,
        opMissNoFetch = 21,
        opDenied = 22
    };

    static constexpr int32_t TheVersion = 2;
    static constexpr int TheHdrSize = 20;
    static constexpr int TheBufSize = 16244;
    static constexpr int TheMaxRecvSize = TheBufSize - 1;

    // Zeroes the TheBufSize bytes of buf and writes the message there; gives its
    // length, or 0 when the URL does not fit.
    int encode(char *buf) const;
    // true when every byte went to theAddr; a URL too long fails with EMSGSIZE
    bool sendTo(Socket &sock) const;
    // One datagram from the socket; false when none was waiting or it was bad.
    bool recv(Socket &sock);
    // Checks the count bytes of one datagram and reads them; a bad message is
    // reported with theLogCat.
    bool parse(const char *data, int count);

    NetAddr theAddr; // the peer: the source on receipt, the destination when sending
    ObjId theOid;
    int32_t theReqNum = -1;
    int32_t theSize = -1; // bytes received
    int theLogCat = 0;    // of the receiving agent
    int32_t theOpcode = 0;

private:
    bool parseUrl(const char *beg, const char *end, bool query);
};

#endif
