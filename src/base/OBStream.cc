/*
 * Writes integers and texts to a borrowed stream, which configure() must set exactly once before
 * the first write; advance() is told of the bytes put.
 */
#include "base/OBStream.h"

#include "xstd/Assert.h"

#include <ostream>

void OBStream::configure(std::ostream *aStream, const String &aName) {
    Assert(!theStream && aStream);
    theStream = aStream;
    theName = aName;
}

bool OBStream::good() const {
    return theStream && theStream->good();
}

void OBStream::write(const void *buf, const int32_t n) {
    Assert(theStream);
    if (n <= 0)
        return;
    theStream->write(static_cast<const char *>(buf), n);
    advance(n);
}

void OBStream::putInt(const int32_t v) {
    char buf[4];
    packInt32(v, buf);
    write(buf, sizeof(buf));
}

// The text "abc" takes seven bytes: four for the length 3, then the three characters.
void OBStream::puts(const String &text) {
    const int32_t len = text.len();
    putInt(len);
    write(text.cstr(), len);
}
