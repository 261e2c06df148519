/*
 * Asks an ICP peer about the object of a robot's transaction and brings the answer back to the
 * robot. start() registers with the robot's ICP client and sends the query; a reply, the time-out
 * or a failed send then leads to finish(), which unregisters and notifies the robot.
 */
#include "client/IcpCltXact.h"

#include "client/Client.h"
#include "client/CltXact.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/ErrorMgr.h"
#include "runtime/IcpClient.h"
#include "runtime/IcpMsg.h"
#include "runtime/LogCat.h"
#include "xstd/Assert.h"

#include <iostream>

Time IcpCltXact::TheIcpTimeout;

IcpCltXact::IcpCltXact() = default;

IcpCltXact::~IcpCltXact() = default;

void IcpCltXact::start(Client *anOwner, CltXact *x, const NetAddr &aPeer) {
    Assert(anOwner && x);
    theOwner = anOwner;
    theXact = x;
    theOid = x->oid();
    thePeer = aPeer;
    theLogCat = lgcCltSide;
    IcpClient *const client = theOwner->icpClient();
    Assert(client);
    IcpXaction::start();
    theReserv = client->addUser(this, thePeer);

    IcpMsg msg;
    msg.theAddr = thePeer;
    msg.theOid = theOid;
    // The reservation number goes out as the request number, so registration must come before the
    // message is filled in.
    msg.theReqNum = theReserv;
    msg.theOpcode = IcpMsg::opQuery;
    msg.theLogCat = theLogCat;
    if (!msg.sendTo(client->sock())) {
        // finished from the alarm clock, so that the robot's launch of x returns first
        theSendError = Error::Last();
        sleepFor(Time(0, 0));
        return;
    }
    // Without a known time-out no alarm is set and the query waits for a reply alone.
    if (TheIcpTimeout.known())
        sleepFor(TheIcpTimeout);
}

void IcpCltXact::wakeUp(const Alarm &) {
    if (theSendError) {
        finish(theSendError);
        return;
    }
    std::cerr << SrcLoc() << "ICP query to " << thePeer << " timedout after " << TheIcpTimeout
              << std::endl;
    // A time-out ends the query without an error; this opcode is what marks it.
    theRepOpcode = TheTimeoutOpcode;
    finish(Error());
}

void IcpCltXact::noteIcpReply(const IcpMsg &msg) {
    theRepOpcode = msg.theOpcode;
    theRepSize = msg.theSize;
    const bool known = msg.theOpcode == IcpMsg::opHit || msg.theOpcode == IcpMsg::opMiss ||
                       msg.theOpcode == IcpMsg::opMissNoFetch;
    finish(known ? Error() : errIcpOpcode);
}

void IcpCltXact::finish(const Error &err) {
    IcpXaction::finish(err);
    if (IcpClient *const client = theOwner->icpClient())
        client->delUser(this);
    // The alarms go first and the robot is told last, because reset() asserts that no alarm is
    // pending.
    cancelAlarms();
    theOwner->noteIcpDone(this);
}

void IcpCltXact::reset() {
    Assert(!pendAlarmCount());
    IcpXaction::reset();
    theOwner = nullptr;
    theXact = nullptr;
    theReserv = -1;
    theSendError = Error();
}
