// A received HTTP header: found in a growing read buffer, then parsed into the fields
// this system reads. Parsing never fails as a whole: unreadable values keep their
// not-given values for the transactions to judge.
#ifndef TYXA_RUNTIME_HTTPHDR_H
#define TYXA_RUNTIME_HTTPHDR_H

#include "base/UniqId.h"
#include "runtime/HttpFieldTbl.h"
#include "runtime/ObjWorld.h"
#include "xstd/Array.h"
#include "xstd/NetAddr.h"
#include "xstd/Time.h"

#include <cstdint>

class OLog;

class HttpHdr {
public:
    enum SrchState { ssFirst = 0, ssFields = 1, ssFound = 2 };
    // theConnValue
    enum { cvClose = 0, cvDefault = 1, cvKeep = 2 };

    // Reads the host and port in [beg, end) into addr (port 80 without a colon);
    // false, leaving addr alone, when no host (or one longer than any DNS name) or no
    // valid port is there.
    static bool ParseAddr(const char *beg, const char *end, NetAddr &addr);

    virtual ~HttpHdr();

    virtual void reset();
    // the header's summary, as the sample log keeps it
    virtual void store(OLog &log) const;

    // True once the end of the header lies within [buf, buf + size); buf stays the
    // same, and the buffer's content in place, until then and while values are read.
    bool parse(const char *buf, int32_t size);

    // HTTP/1.1 and later keep the connection unless told to close; earlier only when asked
    bool persistent() const;

    int32_t theHdrSize = 0;
    Time theDate;
    int32_t theContSize = -1;
    UniqId theXactGroupId;
    UniqId theXactId;
    NetAddr theTarget;
    ObjWorld theRemWorld;
    int32_t thePhaseSyncPos = -1;
    double theProtoVersion = -1;
    int32_t theConnValue = cvDefault;
    int32_t theCachable = 1;

protected:
    static void ConfigureCommon(HttpFieldTbl &tbl);
    // registers a field by its name less one trailing white space
    static void addField(HttpFieldTbl &tbl, const String &field, HttpFieldTbl::Handler handler);

    explicit HttpHdr(const HttpFieldTbl &fields);

    virtual bool parseFirstLine(const char *beg, const char *end) = 0;
    // request field handlers
    virtual void parseHost(const char *beg, const char *end);
    virtual void parseIms(const char *beg, const char *end);
    virtual void parseLocWorld(const char *beg, const char *end);
    // reply field handlers
    virtual void parseLocation(const char *beg, const char *end);
    virtual void parseLmt(const char *beg, const char *end);
    virtual void parseExpires(const char *beg, const char *end);

private:
    void parseFields();

    void parseDate(const char *beg, const char *end);
    void parseContLen(const char *beg, const char *end);
    void parseNoCache(const char *beg, const char *end);
    void parseConnection(const char *beg, const char *end);
    void parseXact(const char *beg, const char *end);
    void parseRemWorld(const char *beg, const char *end);
    void parsePhaseSyncPos(const char *beg, const char *end);
    void parseTarget(const char *beg, const char *end);

    const HttpFieldTbl &theFields;
    Array<const char *> theFieldBegs; // starts of the field lines, in header order
    const char *theBufBeg = nullptr;
    const char *theBufEnd = nullptr;
    const char *theSrchPos = nullptr;
    SrchState theSrchState = ssFirst;
};

#endif
