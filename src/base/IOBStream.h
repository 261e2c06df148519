// Binary stream that reads and writes one two-way stream, sharing one offset.
#ifndef TYXA_BASE_IOBSTREAM_H
#define TYXA_BASE_IOBSTREAM_H

#include "base/IBStream.h"
#include "base/OBStream.h"

#include <iosfwd>

class IOBStream : public IBStream, public OBStream {
public:
    IOBStream() = default;

    // the stream is not owned
    void configure(std::iostream *aStream, const String &aName);

    bool good() const { return IBStream::good(); }
};

#endif
