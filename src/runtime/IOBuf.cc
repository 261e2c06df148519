/*
 * Queues bytes between two offsets in a block borrowed from TheBufPool. Writers use append(), or
 * fill space() and then report the count to appended(); readers look at content() and then call
 * consumed(). Space freed at the front becomes writable again only through pack() or once the
 * buffer is emptied.
 */
#include "runtime/IOBuf.h"

#include "xstd/Assert.h"

#include <algorithm>
#include <cstring>

namespace {

// odd, so that successive random copies spread over the text
constexpr uint32_t TheRndStep = 3989;

} // namespace

uint32_t theRndOffset = 0;

// The capacity is read before the body runs, so the null test there lets the Assert report a
// missing pool.
IOBuf::IOBuf() : theCapacity(TheBufPool ? TheBufPool->bufCap() : 0) {
    Assert(TheBufPool);
    Assert(theCapacity > 0);
}

IOBuf::~IOBuf() {
    releaseStorage();
}

const char *IOBuf::content() const {
    if (!theBuf) {
        Assert(empty());
        return nullptr;
    }
    return theBuf + theOutOff;
}

// The block stays held even if nothing is written; reset() or pack() returns it.
char *IOBuf::space() {
    allocStorage();
    return theBuf + theInOff;
}

void IOBuf::appended(const int32_t n) {
    Assert(n >= 0);
    allocStorage();
    theInOff += n;
    Assert(theInOff <= theCapacity);
}

// After 10 bytes in and 4 out, the offsets are 4 and 10 and spaceSize() has not grown; pack()
// would make them 0 and 6 and gain 4 bytes of space.
void IOBuf::consumed(const int32_t n) {
    Assert(n >= 0);
    theOutOff += n;
    if (theOutOff == theInOff) {
        theOutOff = theInOff = 0;
        releaseStorage();
    } else {
        Assert(theOutOff < theInOff);
    }
}

void IOBuf::append(const char *bytes, const int32_t sz) {
    Assert(sz >= 0);
    Assert(spaceSize() >= sz);
    allocStorage();
    std::memcpy(theBuf + theInOff, bytes, static_cast<size_t>(sz));
    theInOff += sz;
}

void IOBuf::appendRndContent(const int32_t sz) {
    Assert(sz >= 0);
    Assert(spaceSize() >= sz);
    allocStorage();
    const int32_t start = static_cast<int32_t>(theRndOffset % TheBufPoolCap);
    // holds while blocks are not larger than TheBufPoolCap
    Assert(start + sz <= TheRndBufSize);
    std::memcpy(theBuf + theInOff, TheRndBuf + start, static_cast<size_t>(sz));
    theRndOffset += TheRndStep;
    theInOff += sz;
}

int32_t IOBuf::appendRndUpTo(const int32_t size) {
    Assert(size >= 0);
    const int32_t n = std::min(size, spaceSize());
    appendRndContent(n);
    return n;
}

void IOBuf::pack() {
    if (theOutOff >= theInOff) {
        reset();
        return;
    }
    if (theOutOff > 0) {
        // The old and new ranges can overlap, which memcpy does not allow.
        std::memmove(theBuf, theBuf + theOutOff, static_cast<size_t>(contSize()));
        theInOff -= theOutOff;
        theOutOff = 0;
    }
}

void IOBuf::reset() {
    releaseStorage();
    theOutOff = theInOff = 0;
}

// Neither offset moves, so contSize() is the same afterwards.
void IOBuf::overwrite(const int32_t offset, const char *bytes, const int32_t len) {
    Assert(0 <= offset && offset <= contSize());
    // the copy must stay inside a block that is there
    Assert(len >= 0 && theOutOff + offset + len <= theCapacity);
    if (!len)
        return;
    Assert(theBuf);
    std::memcpy(theBuf + theOutOff + offset, bytes, static_cast<size_t>(len));
}

void IOBuf::allocStorage() {
    if (theBuf)
        return;
    theBuf = TheBufPool->get();
    Assert(theBuf);
}

void IOBuf::releaseStorage() {
    if (!theBuf)
        return;
    TheBufPool->put(theBuf);
    theBuf = nullptr;
}
