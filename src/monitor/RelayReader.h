// The feeder's connection to the relay: relay records reassembled from the stream.
#ifndef TYXA_MONITOR_RELAYREADER_H
#define TYXA_MONITOR_RELAYREADER_H

#include "runtime/StatusRelayRec.h"
#include "xstd/FileScanReserv.h"
#include "xstd/FileScanUser.h"
#include "xstd/NetAddr.h"
#include "xstd/Socket.h"

class RrdFeeder;

// The run ends when the relay closes the stream or a read fails.
class RelayReader : public FileScanUser {
public:
    static constexpr int TheBufSize = 64 * StatusRelayRec::TheSize;

    RelayReader(Socket aSock, const NetAddr &aRelayAddr, RrdFeeder &aFeeder);
    ~RelayReader() override;

    bool ended() const { return !theReserv; }
    // bytes of an incomplete record
    int pendingSize() const { return theSize; }

    void noteReadReady(int fd) override;

private:
    void end();
    void takeRecords();

    Socket theSock;
    NetAddr theRelayAddr;
    RrdFeeder &theFeeder;
    FileScanReserv theReserv;
    char theBuf[TheBufSize];
    int theSize = 0;
};

#endif
