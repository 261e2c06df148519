// One listener of the status relay: the records waiting to be written to it.
#ifndef TYXA_MONITOR_RELAYCLIENT_H
#define TYXA_MONITOR_RELAYCLIENT_H

#include "xstd/FileScanReserv.h"
#include "xstd/FileScanUser.h"
#include "xstd/NetAddr.h"
#include "xstd/Socket.h"

// A listener that cannot keep up is dropped rather than buffered without bound.
class RelayClient : public FileScanUser {
public:
    static constexpr int TheBufSize = 1024;
    // live listeners
    static int TheListenerCount;

    RelayClient(Socket aSock, const NetAddr &aPeer);
    ~RelayClient() override;

    // false, taking nothing, when the bytes do not fit the free part of the buffer
    bool enqueue(const char *bytes, int count);

    // writes what is buffered; a failed write drops the listener
    void noteWriteReady(int fd) override;

    int pendingSize() const { return theSize; }

private:
    Socket theSock;
    NetAddr thePeer;
    FileScanReserv theWriteReserv;
    char theBuf[TheBufSize];
    int theSize = 0;
};

#endif
