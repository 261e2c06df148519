// One non-blocking TCP connection of a robot or a server, recycled through TheConnPool.
#ifndef TYXA_RUNTIME_CONNECTION_H
#define TYXA_RUNTIME_CONNECTION_H

#include "base/ObjFarm.h"
#include "runtime/ConnDir.h"
#include "runtime/IOBuf.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"
#include "xstd/NetAddr.h"
#include "xstd/QueueItem.h"
#include "xstd/Socket.h"
#include "xstd/Time.h"

#include <cstdint>

class ConnMgr;
class FileLoc;
class PortMgr;
class SockOpt;

// A connection gets its log category before it connects or accepts: the
// statistics of the broadcasts it makes file it under that category.
class Connection : public QueueItem {
public:
    // how a connection ended; the statistics print others as "other"
    enum CloseKind : int32_t { ckBusy = 0, ckIdleLocal = 1, ckIdleForeign = 2 };

    Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    // closes an open socket; clears everything and takes a new sequence number
    void reset();

    // true while the connection attempt is under way
    bool connect(const NetAddr &addr, const SockOpt &opt, PortMgr *aPortMgr);
    // true when a connection was accepted; hardError tells a reported failure of
    // the listener itself from one that peers or a busy host cause
    bool accept(Socket &listener, const SockOpt &opt, bool &hardError);

    // bytes moved; 0 when nothing could move (at the end of the stream theAtEof
    // tells); negative after an error, which makes the connection bad
    int read();
    // with closing, the connection closes once this write has taken the rest of
    // the buffer: the last segment then waits for the FIN, which rides on it
    int write(bool closing = false);
    // false when closing the socket failed
    bool close();

    // may carry another transaction
    bool reusable() const;
    void startUse();

    const Socket &sock() const { return theSock; }
    const NetAddr &raddr() const { return theAddr; }
    ConnMgr *mgr() const { return theMgr; }
    IOBuf &rdBuf() { return theRdBuf; }
    IOBuf &wrBuf() { return theWrBuf; }
    const IOBuf &rdBuf() const { return theRdBuf; }
    ConnDir &rd() { return theRd; }
    ConnDir &wr() { return theWr; }
    const ConnDir &rd() const { return theRd; }
    const ConnDir &wr() const { return theWr; }
    const Time &openTime() const { return theOpenTime; }
    const Time &useStart() const { return theUseStart; }
    int32_t useLmt() const { return theUseLmt; }
    int32_t useCnt() const { return theUseCnt; }
    int32_t closeKind() const { return theCloseKind; }
    int32_t logCat() const { return theLogCat; }
    int32_t seqId() const { return theSeqId; }
    bool bad() const { return theBad; }
    bool atEof() const { return theAtEof; }
    bool lastUse() const { return theLastUse; }

    void mgr(ConnMgr *aMgr) { theMgr = aMgr; }
    void useLmt(int32_t lmt) { theUseLmt = lmt; }
    void closeKind(CloseKind ck) { theCloseKind = ck; }
    void logCat(int32_t cat) { theLogCat = cat; }
    void bad(bool on) { theBad = on; }
    void lastUse(bool on) { theLastUse = on; }
    // limits the bytes of the next read or write; 0 makes it move nothing
    void ioLmt(int32_t lmt) { theIoLmt = lmt; }

protected:
    int32_t theUseCnt = 0;

private:
    // counts the read or write that gave r; a failed first one shows that the
    // connection was never established, and counts nothing
    void noteIo(ConnDir &dir, int r);
    // a failed read or write: 0 when it would block, else reported and r
    int ioFailed(const FileLoc &loc, const char *what, int r);
    // the options of a socket made non-blocking; reports and closes it on failure
    bool configureSock(const SockOpt &opt);
    // gives up a socket that no broadcast has announced
    void dropSock();

    IOBuf theRdBuf;
    IOBuf theWrBuf;
    ConnDir theRd;
    ConnDir theWr;
    Socket theSock;
    NetAddr theAddr;
    ConnMgr *theMgr = nullptr;
    PortMgr *thePortMgr = nullptr;
    int32_t theBoundPort = -1;
    Time theOpenTime;
    Time theUseStart;
    int32_t theUseLmt = -1;
    int32_t theCloseKind = ckBusy;
    int32_t theIoLmt = -1;
    int32_t theLogCat = 0;
    bool theBad = false;
    bool theAtEof = false;
    bool theLastUse = false;
    int32_t theSeqId = 0;
};

// Every source file that includes this header holds a use of the pool.
extern GlobalLife &TheConnPoolLife;
static GlobalUse TheConnPoolUse(TheConnPoolLife);

// connections handed out are reset; the free list keeps as many as the largest reservation
extern ObjFarm<Connection> &TheConnPool;

#endif
