// One HTTP request on a server connection: reads and checks the request, then writes
// a 200, 302 or 304 reply whose every property follows from the object identifier.
#ifndef TYXA_SERVER_SRVXACT_H
#define TYXA_SERVER_SRVXACT_H

#include "base/ObjTimes.h"
#include "runtime/ReqHttpHdr.h"
#include "runtime/Xaction.h"
#include "xstd/AlarmUser.h"
#include "xstd/SpaceBuf.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

class BodyIter;
class ContentCfg;
class NetAddr;
class RndDistr;
class Server;

class SrvXact : public Xaction, public AlarmUser {
public:
    // the largest body size a reply announces
    static constexpr int32_t TheMaxBodySize = 2147483647 - 102400;

    // If-Modified-Since at or after the last modification: both times set
    static bool NotModified(const Time &ims, const Time &lmt);
    // one trial of the distribution reseeded with seed, rounded up and capped
    static int32_t BodySize(RndDistr &distr, int32_t seed);
    // the request's identifier with the counter complemented, as the reply echoes it
    static UniqId EchoXactId(const UniqId &reqId);

    SrvXact();
    ~SrvXact() override;

    // serves the connection's request, after thinkTime when it is positive
    void exec(Server *anOwner, Connection *aConn, const Time &thinkTime);

    void noteReadReady(int fd) override;
    void noteWriteReady(int fd) override;
    void reset() override;
    Agent *owner() override;
    void store(OLog &log) const override;
    void wakeUp(const Alarm &alarm) override;

protected:
    // the status line, the fields and whatever body goes with them: a 302, 304 or 200
    virtual void makeReply(std::ostream &os);
    // Date, the connection field and Expires
    virtual void makeCommonHdrs(std::ostream &os);
    // the fields of a 200 reply after its status line; gives the body size
    virtual int32_t make200Hdrs(std::ostream &os);
    // the object's target from the request's X-Target; false when finished already
    virtual bool setTarget(const NetAddr &addr);
    virtual void finish(const Error &err = Error());

    const Server &server() const { return *theOwner; }
    const ReqHttpHdr &reqHdr() const { return theReqHdr; }
    int32_t repHdrSize() const { return theRepHdrSize; }
    // the reply counts as a cache's hit, or not
    void markHit(bool hit) { theOid.hit(hit); }
    // the object is served as the one of the host at hostIdx of the global host map
    void targetHost(int hostIdx) { theOid.target(hostIdx); }
    // a 200's body is being generated
    bool pouring() const { return theBodyIter != nullptr; }
    // body bytes generated so far; 0 before the body
    int32_t pouredSize() const;
    // the body is generated no further than bodyBytes; -1 for all
    void pourUpTo(int32_t bodyBytes) { thePourLimit = bodyBytes; }

    // a 302 whose Location and body name the target object on host
    void makeRedirect(std::ostream &os, const NetAddr &host, const ObjId &target);
    void make304(std::ostream &os);
    void make200(std::ostream &os);
    // the Cache-Control (and Pragma) fields of a 200, as the object's chb flag says
    void putCachability(std::ostream &os) const;
    // Content-Length and, when the content kind has one, Content-Type of a size-byte body
    void putBodyFields(std::ostream &os, int32_t size) const;
    int32_t bodySize() const;

private:
    void start();
    void parseHdr();
    void noteHdrReady();
    // the object for a health check or for any path under ign_urls
    void fabricateOid();
    bool findViserv();
    bool checkUri();
    void noteLocWorld();
    void chooseCachable();

    void makeRepHdr();
    bool make302(std::ostream &os);
    void putRemWorld(std::ostream &os);
    bool redirTarget(ObjId &target) const;

    Server *theOwner = nullptr;
    ContentCfg *theContentCfg = nullptr;
    BodyIter *theBodyIter = nullptr; // from theContentCfg's pool
    ReqHttpHdr theReqHdr;
    ObjTimes theTimes;
    int32_t theRepHdrSize = -1;
    int32_t theProducedSize = 0;
    int32_t theSeed = -1;
    int32_t thePourLimit = -1; // the most body bytes to produce so far; -1 for all

    // the received path, kept while the header's bytes leave the read buffer
    std::string thePath;

    SpaceBuf theHdrBuf;
    std::ostream theHdrStream;
};

#endif
