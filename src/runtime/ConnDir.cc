/*
 * Hands one direction of a connection to the file scanner and takes it back, keeping the
 * reservation between the two; a second start without a stop in between trips an assertion.
 */
#include "runtime/ConnDir.h"

#include "runtime/Connection.h"
#include "runtime/IOBuf.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"

ConnDir::ConnDir(Connection &aConn, IOBuf &aBuf, const int aDir)
    : theConn(aConn), theBuf(aBuf), theDir(aDir) {}

void ConnDir::reset() {
    Assert(!theReserv);
    theBuf.reset();
    theIoCnt = 0;
}

void ConnDir::start(FileScanUser *u) {
    Assert(!theReserv);
    Assert(TheFileScanner);
    theReserv = TheFileScanner->setFD(theConn.sock().fd(), theDir, u);
}

void ConnDir::startWithTimeout(FileScanUser *u, const Time &tout) {
    start(u);
    TheFileScanner->setTimeout(theReserv.fd(), tout);
}

void ConnDir::stop() {
    // An unwatched direction may be stopped too, as closing a connection does.
    if (theReserv) {
        TheFileScanner->clearFD(theReserv.fd(), theReserv.dir());
        theReserv = FileScanReserv();
    }
    theBuf.pack();
}
