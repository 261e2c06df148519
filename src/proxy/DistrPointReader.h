// The reading user of a distribution point: the transaction that sends the object to a robot.
#ifndef TYXA_PROXY_DISTRPOINTREADER_H
#define TYXA_PROXY_DISTRPOINTREADER_H

#include "proxy/DistrPointUser.h"

class ReqHttpHdr;

// The point calls noteAbort and noteDataReady from its notification pass only.
class DistrPointReader : public DistrPointUser {
public:
    // the robot's request header as received
    virtual const ReqHttpHdr *origReqHdrs() const = 0;
    // the object cannot be delivered
    virtual void noteAbort() = 0;
    // more bytes may be sent, or the object is complete
    virtual void noteDataReady() = 0;
};

#endif
