// One direction of a connection: its buffer, its scanner reservation and its I/O count.
#ifndef TYXA_RUNTIME_CONNDIR_H
#define TYXA_RUNTIME_CONNDIR_H

#include "xstd/FileScanReserv.h"
#include "xstd/saturated.h"

#include <cstdint>

class Connection;
class FileScanUser;
class IOBuf;
class Time;

class ConnDir {
public:
    // dir is FileScanner::dirRead or FileScanner::dirWrite
    ConnDir(Connection &aConn, IOBuf &aBuf, int aDir);
    ConnDir(const ConnDir &) = delete;
    ConnDir &operator=(const ConnDir &) = delete;

    IOBuf &buf() const { return theBuf; }
    int32_t ioCnt() const { return theIoCnt; }
    bool watched() const { return static_cast<bool>(theReserv); }

    // empties the buffer; the direction must not be watched
    void reset();
    // the scanner tells u when the descriptor is ready in this direction
    void start(FileScanUser *u);
    void startWithTimeout(FileScanUser *u, const Time &tout);
    // unwatched, with the buffer packed
    void stop();

    void noteIo() { theIoCnt = SaturatedSum(theIoCnt, 1); }

protected:
    int32_t theIoCnt = 0;

private:
    Connection &theConn;
    IOBuf &theBuf;
    int theDir;
    FileScanReserv theReserv;
};

#endif
