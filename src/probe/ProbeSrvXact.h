// The server end of a probe connection: it writes only after its first read.
#ifndef TYXA_PROBE_PROBESRVXACT_H
#define TYXA_PROBE_PROBESRVXACT_H

#include "probe/ProbeXact.h"

class ProbeSrv;

class ProbeSrvXact : public ProbeXact {
public:
    // a connection accepted after the phases ended takes a statistics request only
    ProbeSrvXact(const NetAddr &aClt, const NetAddr &aSrv, Socket aSock, bool statsOnly);

    void start(ProbeSrv *anOwner);
    ProbeAgent *owner() const override;

private:
    ProbeSrv *theOwner = nullptr;
};

#endif
