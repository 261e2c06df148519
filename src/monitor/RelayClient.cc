/*
 * Buffers relay bytes for one listener and writes them as its socket accepts them. enqueue()
 * reserves write readiness when bytes arrive and noteWriteReady() gives it up once the buffer is
 * empty, so an idle listener causes no wake-ups.
 */
#include "monitor/RelayClient.h"

#include "monitor/RelayClients.h"
#include "xstd/FileScanner.h"

#include <cerrno>
#include <cstring>
#include <utility>

int RelayClient::TheListenerCount = 0;

RelayClient::RelayClient(Socket aSock, const NetAddr &aPeer)
    : theSock(std::move(aSock)), thePeer(aPeer) {
    ++TheListenerCount;
}

RelayClient::~RelayClient() {
    // Released here while theSock still holds the descriptor, since members are destroyed after
    // this body.
    if (theWriteReserv)
        TheFileScanner->clearFD(theWriteReserv.fd(), theWriteReserv.dir());
    --TheListenerCount;
}

bool RelayClient::enqueue(const char *bytes, const int count) {
    // With 1000 of the 1024 bytes in use, 24 more fit and 25 are refused whole.
    if (count > TheBufSize - theSize)
        return false;
    std::memcpy(theBuf + theSize, bytes, static_cast<size_t>(count));
    theSize += count;
    if (!theWriteReserv)
        theWriteReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirWrite, this);
    return true;
}

void RelayClient::noteWriteReady(int) {
    const int written = theSock.write(theBuf, theSize);
    if (written < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return;
        TheRelayClients->drop(this); // destroys this listener
        return;
    }
    // A partial write leaves a tail, which moves to the front so that the bytes keep their order.
    std::memmove(theBuf, theBuf + written, static_cast<size_t>(theSize - written));
    theSize -= written;
    if (!theSize) {
        TheFileScanner->clearFD(theWriteReserv.fd(), theWriteReserv.dir());
        theWriteReserv = FileScanReserv();
    }
}
