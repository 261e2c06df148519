// A server's connections: the accept bursts, the wait for each request's first
// bytes, and the hand-over of pipelined requests.
#ifndef TYXA_SERVER_SRVCONNMGR_H
#define TYXA_SERVER_SRVCONNMGR_H

#include "runtime/ConnMgr.h"

#include <cstdint>

class Socket;
class SrvConnOwner;

class SrvConnMgr : public ConnMgr {
public:
    // a burst of accepts ends after this long
    static const Time TheBurstLmt;

    explicit SrvConnMgr(SrvConnOwner *aUser);

    // the most connections one burst takes; negative: no count limit
    void acceptLmt(int32_t lmt) { theAcceptLmt = lmt; }

    // Accepts up to the limit, or until the burst time runs out. False only when the
    // listener itself failed; outOfFds tells that no descriptor was left.
    bool acceptLoop(Socket &listener, bool &outOfFds);

    // the first bytes of a request on a new or idle connection
    void noteReadReady(int fd) override;

protected:
    // hands a pipelined request on at once, else waits for the next one
    void parkIdle(Connection *conn) override;

    SrvConnOwner *theUser;
    int32_t theAcceptLmt = -1;
};

#endif
