// The proxy's answer to a robot: a server transaction that reads its object from a
// distribution point, as a hit from the cache or as a miss relayed from the origin.
#ifndef TYXA_PROXY_PXYSRVXACT_H
#define TYXA_PROXY_PXYSRVXACT_H

#include "proxy/DistrPointReader.h"
#include "server/SrvXact.h"

#include <cstdint>

class PxySrvXact : public SrvXact, public DistrPointReader {
public:
    // what may be sent now of an object whose fetch made ready bytes available
    struct Pace {
        int32_t available; // body bytes that may be produced now
        bool waiting;      // nothing to send until the point has more
    };
    // ready and objSize are -1 while unknown; buffered bytes still go out
    static Pace Paced(int32_t ready, int32_t poured, int32_t objSize, int32_t buffered);

    PxySrvXact();
    ~PxySrvXact() override;

    void noteWriteReady(int fd) override;
    void reset() override;
    void state(State aState) override;
    using SrvXact::state;

    const ReqHttpHdr *origReqHdrs() const override { return &reqHdr(); }
    void noteAbort() override;
    void noteDataReady() override;

    bool waitsForData() const { return isWaiting; }

protected:
    // a relayed redirect, or the proxy's own 304 decision on the origin's Last-Modified
    void makeReply(std::ostream &os) override;
    // the origin's Date on a relayed reply, else now; the origin's Expires
    void makeCommonHdrs(std::ostream &os) override;
    int32_t make200Hdrs(std::ostream &os) override;
    bool setTarget(const NetAddr &addr) override;

    // the reply's fields as the origin sent them
    int32_t makeMissHdrs(std::ostream &os);
    // the reply's fields as an origin would make them
    int32_t makeHitHdrs(std::ostream &os);
    // the origin's Last-Modified, when it sent one
    void putLmt(std::ostream &os);

    bool isWaiting = true;
};

#endif
