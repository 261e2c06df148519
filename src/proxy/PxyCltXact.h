// The proxy's fetch from an origin server: a robot transaction that writes what it
// receives into a distribution point, relaying the request of the robot it serves.
#ifndef TYXA_PROXY_PXYCLTXACT_H
#define TYXA_PROXY_PXYCLTXACT_H

#include "client/CltXact.h"
#include "proxy/DistrPointUser.h"

#include <cstdint>
#include <iosfwd>

class ReqHttpHdr;

class PxyCltXact : public CltXact, public DistrPointUser {
public:
    // The request relayed for the robot's header: the path to an origin, the absolute URL
    // to a proxy, and no If-Modified-Since, so that the cache always gets the whole object.
    static void MakeRelayedReq(const ObjId &oid, const ReqHttpHdr &req, bool toProxy,
                               std::ostream &os);

    PxyCltXact();
    ~PxyCltXact() override;

    void reset() override;
    void state(State aState) override;
    using CltXact::state;
    void distrPoint(FetchSink *sink) override;
    void detach() override;
    void handOver(CltXact *retry) override;
    const UniqId &reqId() const override;
    void makeReqHdrs(std::ostream &os) override;
    void consume(int32_t n) override;
    void noteRepWorld() override {}

protected:
    void followRedirect() override;
    // the robot's request header, when the point has a reader
    const ReqHttpHdr *readerReq() const;
    // at the end: a whole object is sized and offered to the cache; else it is lost
    void noteFetchEnd();
};

#endif
