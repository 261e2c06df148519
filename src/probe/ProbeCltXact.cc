/*
 * Starts the client end of a connection, writing at once without waiting for the scanner.
 */
#include "probe/ProbeCltXact.h"

#include "probe/ProbeClt.h"

void ProbeCltXact::start(ProbeClt *anOwner) {
    theOwner = anOwner;
    ProbeXact::start();
    startWriting();
    noteWriteReady(theSock.fd());
}

ProbeAgent *ProbeCltXact::owner() const {
    return theOwner;
}
