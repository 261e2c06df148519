// The base of ICP transactions: one query to a peer and the reply's opcode, size and time.
#ifndef TYXA_RUNTIME_ICPXACTION_H
#define TYXA_RUNTIME_ICPXACTION_H

#include "base/ObjId.h"
#include "xstd/NetAddr.h"
#include "xstd/Time.h"

#include <cstdint>

class Error;

class IcpXaction {
public:
    // the reply opcode of a query that timed out
    static constexpr int32_t TheTimeoutOpcode = 127;

    virtual ~IcpXaction();

    void reset();
    void start();
    // Without an error the transaction is broadcast as ended; errors other
    // than errOther are reported first.
    void finish(const Error &err);

    const NetAddr &peer() const { return thePeer; }
    const ObjId &oid() const { return theOid; }
    const Time &startTime() const { return theStart; }
    const Time &repTime() const { return theRepTime; }
    int32_t repSize() const { return theRepSize; }
    int32_t repOpcode() const { return theRepOpcode; }
    int logCat() const { return theLogCat; }

protected:
    NetAddr thePeer;
    ObjId theOid;
    Time theStart;
    Time theRepTime;
    int32_t theRepSize = -1;
    int32_t theRepOpcode = 0;
    int theLogCat = 0;
};

#endif
