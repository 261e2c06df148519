// A byte buffer over a pooled storage block that it holds only while it has content.
#ifndef TYXA_RUNTIME_IOBUF_H
#define TYXA_RUNTIME_IOBUF_H

#include "runtime/BufPool.h"

#include <cstdint>

// Content is [theOutOff, theInOff) of the block; without a block both offsets
// are 0. Consuming the last unread byte gives the block back, so pointers into
// the content do not survive consumed() or pack().
class IOBuf {
public:
    IOBuf();
    ~IOBuf();
    IOBuf(const IOBuf &) = delete;
    IOBuf &operator=(const IOBuf &) = delete;

    int32_t capacity() const { return theCapacity; }
    int32_t contSize() const { return theInOff - theOutOff; }
    int32_t spaceSize() const { return theCapacity - theInOff; }
    bool empty() const { return contSize() == 0; }
    bool full() const { return spaceSize() == 0; }

    // the first unread byte; null without a block
    const char *content() const;
    // the first free byte, taking a block first
    char *space();

    // n bytes were written at space()
    void appended(int32_t n);
    // n bytes were taken from content()
    void consumed(int32_t n);
    void append(const char *bytes, int32_t sz);
    // sz bytes of TheRndBuf, from a start that moves on with every call
    void appendRndContent(int32_t sz);
    // as many random bytes as fit, up to size; gives the count appended
    int32_t appendRndUpTo(int32_t size);
    // moves the content to the start of the block, or gives back an empty block
    void pack();
    // drops the content and gives the block back
    void reset();
    // copies len bytes over the buffer, offset bytes into the content
    void overwrite(int32_t offset, const char *bytes, int32_t len);

private:
    void allocStorage();
    void releaseStorage();

    char *theBuf = nullptr;
    int32_t theCapacity;
    int32_t theOutOff = 0;
    int32_t theInOff = 0;
};

// where the next random append starts reading TheRndBuf, modulo TheBufPoolCap;
// wraps at 2^32, a multiple of TheBufPoolCap, so the start never jumps
extern uint32_t theRndOffset;

#endif
