/*
 * Appends random bytes, at most pourableSize(), and counts those actually added.
 */
#include "runtime/RndBodyIter.h"

#include "runtime/IOBuf.h"

void RndBodyIter::pour() {
    theBuiltSize += theBuf->appendRndUpTo(pourableSize());
}
