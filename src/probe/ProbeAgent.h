// Base of the probe's agents: one local address, one socket, stopped by the phases end.
#ifndef TYXA_PROBE_PROBEAGENT_H
#define TYXA_PROBE_PROBEAGENT_H

#include "runtime/BcastRcver.h"
#include "xstd/FileScanReserv.h"
#include "xstd/FileScanUser.h"
#include "xstd/NetAddr.h"
#include "xstd/Socket.h"

class ProbeXact;

class ProbeAgent : public FileScanUser, public BcastRcver {
public:
    // non-blocking (fatal when it fails), address reuse (only reported) and the
    // default socket settings (fatal)
    static void SetSockOpts(Socket &sock);
    // both checks of a phases-end notice
    static void CheckPhasesEnd(BcastChannel *ch, InfoEvent ev);

public:
    ProbeAgent(const NetAddr &aLclHost, const NetAddr &aRmtHost);
    ProbeAgent(const ProbeAgent &) = delete;
    ProbeAgent &operator=(const ProbeAgent &) = delete;
    // releases the reservation and closes the socket
    ~ProbeAgent() override;

    virtual void start() = 0;
    // deletes the transaction, which is finishing
    virtual void noteXactDone(ProbeXact *x) = 0;

    // subscribes to the channel
    void listen(BcastChannel *ch);
    // the phases end: marks the agent done and closes its socket
    void noteInfoEvent(BcastChannel *ch, InfoEvent ev) override;

    bool done() const { return isDone; }

protected:
    void stopWatching();
    void closeSocket();

    NetAddr theLclHost;
    NetAddr theRmtHost; // empty for a server agent
    Socket theSock;
    FileScanReserv theReserv;
    bool isDone = false;
};

#endif
