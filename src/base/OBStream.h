// Binary output stream: big-endian 32-bit integers and length-prefixed strings.
#ifndef TYXA_BASE_OBSTREAM_H
#define TYXA_BASE_OBSTREAM_H

#include "base/BStream.h"

#include <cstdint>
#include <iosfwd>

class OBStream : virtual public BStream {
public:
    OBStream() = default;

    // the stream is not owned
    void configure(std::ostream *aStream, const String &aName);

    // true while every write so far succeeded
    bool good() const;

    void write(const void *buf, int32_t n);

    void putInt(int32_t v);
    // the length without a NUL, then the bytes; an unset text is the length 0
    void puts(const String &text);

protected:
    std::ostream *theStream = nullptr;
};

#endif
