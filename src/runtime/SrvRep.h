// What robots keep about one real server: where it is, the viserv they reach it through
// and how many transactions went to it.
#ifndef TYXA_RUNTIME_SRVREP_H
#define TYXA_RUNTIME_SRVREP_H

#include "xstd/NetAddr.h"
#include "xstd/saturated.h"

#include <cstdint>

// Owned by the server's host-map entry; the robot configuration makes it.
class SrvRep {
public:
    SrvRep(const NetAddr &anAddr, int32_t aViserv);

    const NetAddr &addr() const { return theAddr; }
    int32_t viserv() const { return theViserv; }
    int32_t xactCount() const { return theXactCnt; }

    void noteXact() { theXactCnt = SaturatedSum(theXactCnt, 1); }

protected:
    int32_t theXactCnt = 0;

private:
    NetAddr theAddr;
    int32_t theViserv;
};

#endif
