// The base of HTTP transactions: binds one to a connection, announces it, ends it once.
#ifndef TYXA_RUNTIME_XACTION_H
#define TYXA_RUNTIME_XACTION_H

#include "base/ObjId.h"
#include "base/UniqId.h"
#include "xstd/Error.h"
#include "xstd/FileScanUser.h"
#include "xstd/Time.h"

#include <cstdint>

class Agent;
class Connection;
class IOBuf;
class OLog;

// Subclasses do the protocol work and set the reply size and status; they call
// the connection's startUse before start, so the start time is the use's.
class Xaction : public FileScanUser {
public:
    enum State { stNone = 0, stSpaceWaiting = 1, stHdrWaiting = 2, stBodyWaiting = 3, stDone = 4 };

    Xaction();
    Xaction(const Xaction &) = delete;
    Xaction &operator=(const Xaction &) = delete;
    ~Xaction() override;

    virtual void reset();
    // a failure the owner may retry instead of counting it
    virtual bool retriable() const { return false; }
    virtual Agent *owner() = 0;
    virtual void state(State aState) { theState = aState; }
    // the sample record; subclasses append fields of their own
    virtual void store(OLog &log) const;

    void start(Connection *aConn);
    // Ends the transaction: success without an error; errOther for a failure
    // the caller has reported already.
    void finish(const Error &err = Error());
    // counts one more failed transaction in the process-wide count, for finish and
    // for the robots' transactions that fail before they start
    static void NoteFailure();

    // prints the unread content, or that there is none
    void dumpBuf(const IOBuf &buf) const;
    // a heading line, then the leading printable run of the bytes, cut to dump_size
    void dumpBytes(const char *bytes, int32_t len) const;

    Connection *conn() const { return theConn; }
    const UniqId &id() const { return theId; }
    const Time &queueTime() const { return theQueueTime; }
    const Time &startTime() const { return theStartTime; }
    const Time &lifeTime() const { return theLifeTime; }
    const ObjId &oid() const { return theOid; }
    int32_t repSize() const { return theRepSize; }
    int32_t httpStatus() const { return theHttpStatus; }
    int32_t logCat() const { return theLogCat; }
    State state() const { return theState; }

protected:
    // counts the success and broadcasts xact_end
    void noteEnd();
    // stores this transaction into the sample log
    void logSample();

    Connection *theConn = nullptr;
    UniqId theId;
    Time theQueueTime; // no component sets it; stored as it is
    Time theStartTime;
    Time theLifeTime;
    ObjId theOid;
    int32_t theRepSize = -1;
    int32_t theHttpStatus = -1;
    int32_t theLogCat = 0;
    State theState = stNone;
};

// successful transactions still to be stored in the sample log
extern int32_t TheSampleLeft;

#endif
