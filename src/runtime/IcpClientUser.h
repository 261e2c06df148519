// A requester waiting for ICP replies: it holds a request number of an IcpClient.
#ifndef TYXA_RUNTIME_ICPCLIENTUSER_H
#define TYXA_RUNTIME_ICPCLIENTUSER_H

#include <cstdint>

class IcpMsg;
class ObjId;

// The requester stores the number IcpClient::addUser gives it and hands
// itself back to IcpClient::delUser before it goes away.
class IcpClientUser {
public:
    virtual ~IcpClientUser();

    virtual void forgetReserv() { theReserv = -1; }
    // the object it asked about
    virtual const ObjId &oid() const = 0;
    virtual void noteIcpReply(const IcpMsg &msg) = 0;

    // the request number held; -1 when none
    int32_t reserv() const { return theReserv; }

protected:
    int32_t theReserv = -1;
};

#endif
