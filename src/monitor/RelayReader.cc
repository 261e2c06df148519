/*
 * Reads the relay's stream into a buffer and passes it to the feeder, which takes the whole
 * records. The constructor reserves read readiness, and theReserv then doubles as the flag behind
 * ended(): a read error or the relay's close clears it. Bytes of a record cut by a read wait at
 * the front of the buffer for the next one.
 */
#include "monitor/RelayReader.h"

#include "monitor/RrdFeeder.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <utility>

RelayReader::RelayReader(Socket aSock, const NetAddr &aRelayAddr, RrdFeeder &aFeeder)
    : theSock(std::move(aSock)), theRelayAddr(aRelayAddr), theFeeder(aFeeder) {
    theReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirRead, this);
}

RelayReader::~RelayReader() {
    end();
}

void RelayReader::end() {
    // The destructor comes here too, perhaps after the stream has ended, so a released reservation
    // is not cleared twice.
    if (!theReserv)
        return;
    TheFileScanner->clearFD(theReserv.fd(), theReserv.dir());
    theReserv = FileScanReserv();
}

void RelayReader::noteReadReady(int) {
    // There is room at each read: the feeder takes all whole records, which leaves less than one
    // of the 64 the buffer holds. A result of 0 therefore means that the relay closed the stream.
    const int size = theSock.read(theBuf + theSize, TheBufSize - theSize);
    if (size < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return;
        std::cerr << "failed to read from dispatcher at " << theRelayAddr << ": " << Error::Last()
                  << std::endl;
        end();
        return;
    }
    if (size == 0) {
        std::cerr << "dispatcher at " << theRelayAddr << " quit." << std::endl;
        end();
        return;
    }
    theSize += size;
    takeRecords();
}

void RelayReader::takeRecords() {
    const int taken = theFeeder.noteRecords(theBuf, theSize);
    theSize -= taken;
    Assert(theSize >= 0);
    // Of two and a half records the half is left and moves to the front.
    std::memmove(theBuf, theBuf + taken, static_cast<size_t>(theSize));
}
