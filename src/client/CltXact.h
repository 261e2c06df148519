// A robot's HTTP transaction: composes the request in the connection's write buffer,
// checks the reply against it, scans container bodies for embedded objects, follows
// redirects and reports its end to the robot.
#ifndef TYXA_CLIENT_CLTXACT_H
#define TYXA_CLIENT_CLTXACT_H

#include "runtime/RepHttpHdr.h"
#include "runtime/Xaction.h"
#include "xstd/NetAddr.h"

#include <cstdint>
#include <iosfwd>

class Client;
class FetchSink;
class PrivCache;
class SrvRep;

class CltXact : public Xaction {
public:
    // theState values of a robot's transaction
    static constexpr State stWriting = stSpaceWaiting;

    // How a request descends from a regular launch; it bounds the work one launch starts.
    struct Lineage {
        int32_t redirects = 0; // followed on the way from the launch
        int32_t level = 0;     // 0 for a launched object, n for one embedded n levels below
    };
    // a launch follows at most this many redirects
    static constexpr int32_t TheRedirectLimit = 8;
    // objects embedded more levels below a launched object are not fetched
    static constexpr int32_t TheEmbedLevelLimit = 2;

    CltXact();
    ~CltXact() override;

    // binds to the robot, composes the request into the connection and starts writing
    void exec(Client *anOwner, Connection *aConn);

    void noteReadReady(int fd) override;
    void noteWriteReady(int fd) override;
    void reset() override;
    // the transaction must be repeated on a fresh connection
    bool retriable() const override { return isRetriable; }
    Agent *owner() override;
    using Xaction::state;
    void store(OLog &log) const override;
    // a fetch for a cache attaches to where it delivers, before its launch
    virtual void distrPoint(FetchSink *) {}
    // the robot drops the transaction without running it
    virtual void detach() {}
    // the retry of this transaction takes over what it was attached to
    virtual void handOver(CltXact *) {}
    // the identifier expected back in the reply's X-Xact
    virtual const UniqId &reqId() const { return theId; }
    // reports to the robot; without an error a stale reply still fails
    virtual void finish(const Error &err = Error());
    // the request line and fields, all but the connection field and the empty line
    virtual void makeReqHdrs(std::ostream &os);
    // drops n bytes of the read buffer as consumed reply bytes
    virtual void consume(int32_t n);
    // a reply generated for this very request: learns its world, unlocks the phase sync
    virtual void noteRepWorld();

    void oid(const ObjId &anOid) { theOid = anOid; }
    using Xaction::oid;
    const NetAddr &connAddr() const { return theConnAddr; }
    void connAddr(const NetAddr &addr) { theConnAddr = addr; }
    // -1 the ICP peer was not asked, 0 it missed or timed out, 1 it hit
    int32_t icpState() const { return theIcpState; }
    void icpState(int32_t st) { theIcpState = st; }
    const RepHttpHdr &rep() const { return theRep; }
    int32_t reqSize() const { return theReqSize; }
    const Lineage &lineage() const { return theLineage; }
    void lineage(const Lineage &aLineage) { theLineage = aLineage; }

protected:
    // takes the robot's settings for this transaction and the object's server representative
    void bind(Client *anOwner, SrvRep *aSrvRep);
    // sent to a proxy, which needs the absolute URL
    bool proxied() const { return isProxied; }
    // reply bytes consumed so far, header and body
    int32_t recvSize() const { return theRecvSize; }

    // Writes the request into the free space of the write buffer; false, leaving the
    // buffer empty, when it does not fit.
    bool composeReq();
    // takes what the last read added to the read buffer
    void noteBytesRead();
    // true when the reply header arrived or the transaction ended
    bool handleHdr();
    void handleBody();
    // the reply header against the request: an error ends the transaction
    Error checkRep();
    // the reply's Date against this host's clock
    void checkClocks() const;
    // how much of the read buffer the body scan lets consume() take
    int32_t scanBody();
    // an unfinished tag at tagOff of the avail bytes: what may be taken around it
    int32_t keepOpenTag(int32_t tagOff, int32_t avail) const;
    // the src attribute of the complete tag [beg, end): its embedded object goes to the robot
    void checkTag(const char *beg, const char *end);
    // the object a src URL [beg, end) names, bound to a viserv
    Error embedOid(const char *beg, const char *end, ObjId &oid) const;
    // the viserv of the URL's host, which must be this transaction's
    Error bindViserv(const HttpUri &uri, ObjId &oid) const;
    virtual void followRedirect();
    // the whole reply consumed
    void noteRepEnd();
    // the reply expired before it was generated
    bool staleRep() const;

    // what bind and the reply's reading set; the unit tests drive them directly
    bool isProxied = false;
    PrivCache *thePrivCache = nullptr; // the owner's, when it has one
    SrvRep *theSrvRep = nullptr;
    RepHttpHdr theRep;
    int32_t theRecvSize = 0;

private:
    Client *theOwner = nullptr;
    NetAddr theConnAddr;
    int32_t theReqSize = -1;
    int32_t theIcpState = -1;
    bool isRetriable = false;
    Lineage theLineage;
};

#endif
