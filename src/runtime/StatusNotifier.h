// Sends one status message per statistics interval to a monitor over UDP.
#ifndef TYXA_RUNTIME_STATUSNOTIFIER_H
#define TYXA_RUNTIME_STATUSNOTIFIER_H

#include "xstd/NetAddr.h"
#include "xstd/Socket.h"
#include "xstd/String.h"

class StatIntvlRec;
class StatusMsg;

// A notifier whose socket could not be set up warns once and stays inactive.
class StatusNotifier {
public:
    StatusNotifier(const String &aLabel, const NetAddr &anAddr);

    bool active() const { return theSock.isOpen(); }

    // one datagram for the interval of the log category; a failed send goes unnoticed
    void send(const StatIntvlRec &rec, int logCat);

private:
    // the message of the interval, in host byte order
    StatusMsg makeMsg(const StatIntvlRec &rec, int logCat) const;

    String theLabel;
    NetAddr theAddr;
    Socket theSock; // connected to theAddr, non-blocking
};

#endif
