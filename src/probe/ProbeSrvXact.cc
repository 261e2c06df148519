/*
 * Sets the server-end flags at construction and the owner before the base class starts watching,
 * since finishing a connection needs an owner.
 */
#include "probe/ProbeSrvXact.h"

#include "probe/ProbeSrv.h"

ProbeSrvXact::ProbeSrvXact(const NetAddr &aClt, const NetAddr &aSrv, Socket aSock,
                           const bool statsOnly)
    : ProbeXact(aClt, aSrv, std::move(aSock)) {
    isSrvEnd = true;
    isStatsOnly = statsOnly;
}

void ProbeSrvXact::start(ProbeSrv *anOwner) {
    theOwner = anOwner;
    ProbeXact::start();
}

ProbeAgent *ProbeSrvXact::owner() const {
    return theOwner;
}
