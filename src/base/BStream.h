// Shared base of the binary streams: their name and the count of bytes moved.
#ifndef TYXA_BASE_BSTREAM_H
#define TYXA_BASE_BSTREAM_H

#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class BStream {
public:
    virtual ~BStream() = default;

    const String &name() const { return theName; }
    // bytes read or written so far
    int32_t offset() const { return theOffset; }

protected:
    BStream() = default;
    BStream(const BStream &) = delete;
    BStream &operator=(const BStream &) = delete;

    void advance(int32_t n);

    String theName;
    int32_t theOffset = 0;
};

// Network-order packing of the 32-bit integers that both binary formats use.
void packInt32(int32_t v, char *buf);
int32_t unpackInt32(const char *buf);

// Reads n bytes in bounded steps, so that a length taken from untrusted bytes
// allocates no more than the stream actually holds; false on a short read.
bool readChunked(std::istream &is, int32_t n, std::string &bytes);

#endif
