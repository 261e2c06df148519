// Base of the producers that write a reply body into the connection's buffer, a piece
// at a time, as the socket takes more.
#ifndef TYXA_RUNTIME_BODYITER_H
#define TYXA_RUNTIME_BODYITER_H

#include "base/ObjId.h"
#include "xstd/Rnd.h"

#include <cstdint>

class IOBuf;

class BodyIter {
public:
    BodyIter() = default;
    BodyIter(const BodyIter &) = delete;
    BodyIter &operator=(const BodyIter &) = delete;
    virtual ~BodyIter() = default;

    // back to the state of a new producer
    virtual void reset();
    // the oid must be set; the buffer is not owned
    virtual void start(IOBuf *aBuf, int32_t aContSize);
    virtual void stop() {}
    // adds body bytes to the buffer, never more than it has room for, the body lacks
    // or the limit allows
    virtual void pour() = 0;
    // pour builds at most maxBuilt body bytes in all; -1 lifts the limit
    void limit(int32_t maxBuilt) { theBuiltLimit = maxBuilt; }

    const ObjId &oid() const { return theOid; }
    void oid(const ObjId &anOid) { theOid = anOid; }
    int32_t contSize() const { return theContSize; }
    int32_t builtSize() const { return theBuiltSize; }

protected:
    // whether pour may add more now
    bool canPour() const;
    // the body bytes the limit lets pour add
    int32_t pourableSize() const;

    ObjId theOid;
    IOBuf *theBuf = nullptr;
    RndGen theRng;
    int32_t theContSize = -1;
    int32_t theBuiltSize = -1;
    int32_t theBuiltLimit = -1;
};

#endif
