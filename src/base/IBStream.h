// Binary input stream: big-endian 32-bit integers and length-prefixed strings.
#ifndef TYXA_BASE_IBSTREAM_H
#define TYXA_BASE_IBSTREAM_H

#include "base/BStream.h"

#include <cstdint>
#include <iosfwd>

class IBStream : virtual public BStream {
public:
    IBStream() = default;

    // the stream is not owned
    void configure(std::istream *aStream, const String &aName);

    // true while every read so far got all its bytes
    bool good() const;

    void read(void *buf, int32_t n);
    void skip(int32_t n);

    int32_t getInt();
    // the length without a NUL, then the bytes
    String gets();

protected:
    std::istream *theStream = nullptr;
};

#endif
