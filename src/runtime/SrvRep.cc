/*
 * Records a server's address and viserv; its transaction count starts at zero.
 */
#include "runtime/SrvRep.h"

SrvRep::SrvRep(const NetAddr &anAddr, const int32_t aViserv)
    : theAddr(anAddr), theViserv(aViserv) {}
