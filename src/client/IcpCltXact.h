// A robot's ICP query about the object of one of its transactions, with a time-out.
#ifndef TYXA_CLIENT_ICPCLTXACT_H
#define TYXA_CLIENT_ICPCLTXACT_H

#include "runtime/IcpClientUser.h"
#include "runtime/IcpXaction.h"
#include "xstd/AlarmUser.h"
#include "xstd/Error.h"
#include "xstd/Time.h"

class Client;
class CltXact;
class Error;

class IcpCltXact : public IcpXaction, public AlarmUser, public IcpClientUser {
public:
    // how long a query waits; unset until the program sets it from icp_tout
    static Time TheIcpTimeout;

    IcpCltXact();
    ~IcpCltXact() override;

    // Sends the query for x's object to the peer through the robot's ICP client; a
    // failed send finishes at the next ring of the alarm clock.
    void start(Client *anOwner, CltXact *x, const NetAddr &aPeer);
    // clears everything for reuse; no alarm may be pending
    void reset();

    const ObjId &oid() const override { return theOid; }
    void noteIcpReply(const IcpMsg &msg) override;
    void wakeUp(const Alarm &alarm) override;

    CltXact *xact() const { return theXact; }
    Client *owner() const { return theOwner; }

protected:
    void finish(const Error &err);

    Client *theOwner = nullptr;
    CltXact *theXact = nullptr;
    Error theSendError; // of a query that could not be sent
};

#endif
