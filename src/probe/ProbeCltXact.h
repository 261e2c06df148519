// The client end of a probe connection: it writes as soon as it starts.
#ifndef TYXA_PROBE_PROBECLTXACT_H
#define TYXA_PROBE_PROBECLTXACT_H

#include "probe/ProbeXact.h"

class ProbeClt;

class ProbeCltXact : public ProbeXact {
public:
    using ProbeXact::ProbeXact;

    void start(ProbeClt *anOwner);
    ProbeAgent *owner() const override;

private:
    ProbeClt *theOwner = nullptr;
};

#endif
