#include "probe/ProbeXact.h"

#include "probe/ProbeAgent.h"
#include "probe/ProbeStatMgr.h"
#include "probe/TyxaProbe.h"
#include "runtime/BcastChannel.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"
#include "xstd/saturated.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>

// shared by every connection: reads overwrite one buffer, writes send one block of zeros
// repeated
static char TheReadBuf[ProbeXact::TheBlocksPerCall * ProbeXact::TheBufSize];
static const char TheZeroBuf[ProbeXact::TheBufSize] = {};

static const std::array<iovec, ProbeXact::TheBlocksPerCall> TheZeroBlocks = [] {
    std::array<iovec, ProbeXact::TheBlocksPerCall> blocks;
    blocks.fill(iovec{const_cast<char *>(TheZeroBuf), sizeof(TheZeroBuf)});
    return blocks;
}();

// a call that found nothing to do yet, not a failure of the connection
static bool RetryLater(const int err) {
    return err == EAGAIN || err == EWOULDBLOCK || err == EINTR;
}

bool ProbeXact::StatsRequest(const char *buf) {
    return buf[0] || buf[1] || buf[2] || buf[3];
}

ProbeXact::ProbeXact(const NetAddr &aClt, const NetAddr &aSrv, Socket aSock)
    : theClt(aClt), theSrv(aSrv), theSock(std::move(aSock)) {}

ProbeXact::~ProbeXact() {
    stopWatching();
    if (theSock.isOpen())
        theSock.close();
}

void ProbeXact::start() {
    theReadReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirRead, this);
    theStats = TheProbeStatMgr.find(theClt, theSrv);
    Assert(theStats);
    theChannels.append(ThePhasesEndChannel);
    ThePhasesEndChannel->add(this);
}

void ProbeXact::startWriting() {
    theWriteReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirWrite, this);
}

void ProbeXact::stopWatching() {
    // Both reservations are reset below, so a second call, such as the destructor's, finds nothing
    // left to clear.
    if (theReadReserv)
        TheFileScanner->clearFD(theReadReserv.fd(), theReadReserv.dir());
    if (theWriteReserv)
        TheFileScanner->clearFD(theWriteReserv.fd(), theWriteReserv.dir());
    theReadReserv = FileScanReserv();
    theWriteReserv = FileScanReserv();
}

void ProbeXact::noteReadReady(const int fd) {
    Assert(fd == theSock.fd());
    std::memset(TheReadBuf, 0, 4);
    const int size = theSock.read(TheReadBuf, sizeof(TheReadBuf));
    if (size < 0 && RetryLater(errno))
        return;
    theReadCount = SaturatedSum(theReadCount, 1);
    if (size < 0) {
        finish(Error::Last());
        return;
    }
    if (size == 0) {
        finish(Error());
        return;
    }
    if (isSrvEnd && theReadCount == 1 && StatsRequest(TheReadBuf)) {
        stopWatching();
        TyxaProbe::SendStats(theSock, theClt);
        finish(Error());
        return;
    }
    if (isStatsOnly) {
        finish(Error());
        return;
    }
    hasTraffic = true;
    theStats->noteRead(size);
    // a server end answers only once it knows the peer sends test traffic
    if (!theWriteReserv)
        startWriting();
}

void ProbeXact::noteWriteReady(const int fd) {
    Assert(fd == theSock.fd());
    const int size = theSock.writeV(TheZeroBlocks.data(), TheBlocksPerCall);
    if (size >= 0) {
        theStats->noteWrite(size);
        return;
    }
    if (!RetryLater(errno))
        finish(Error::Last());
}

void ProbeXact::noteInfoEvent(BcastChannel *ch, const InfoEvent ev) {
    ProbeAgent::CheckPhasesEnd(ch, ev);
    // The descriptor is unwatched while it is still open; once closed, its number may be given to
    // another socket.
    stopWatching();
    theSock.close();
    finish(Error());
}

void ProbeXact::finish(const Error &err) {
    ProbeAgent *const agent = owner();
    Assert(agent);
    if (err)
        std::cerr << theClt << "<->" << theSrv << " : error: " << err << std::endl;
    agent->noteXactDone(this);
}
