#include "base/IBStream.h"

#include "xstd/Assert.h"

#include <istream>
#include <string>

void IBStream::configure(std::istream *aStream, const String &aName) {
    Assert(!theStream && aStream);
    theStream = aStream;
    theName = aName;
}

bool IBStream::good() const {
    return theStream && theStream->good();
}

void IBStream::read(void *buf, const int32_t n) {
    Assert(theStream);
    if (n <= 0)
        return;
    theStream->read(static_cast<char *>(buf), n);
    advance(n);
}

void IBStream::skip(const int32_t n) {
    Assert(theStream);
    if (n <= 0)
        return;
    theStream->ignore(n);
    advance(n);
}

int32_t IBStream::getInt() {
    char buf[4] = {0, 0, 0, 0};
    read(buf, sizeof(buf));
    // After a short read buf may be partly filled, so 0 is returned instead.
    return good() ? unpackInt32(buf) : 0;
}

String IBStream::gets() {
    const int32_t len = getInt();
    if (len < 0) {
        ExitWithSystemError();
    }
    if (!good())
        return String();
    std::string bytes;
    const bool complete = readChunked(*theStream, len, bytes);
    advance(len);
    if (!complete)
        return String();
    String text;
    bytes.push_back('\0');
    text.append(bytes.data(), len + 1);
    return text;
}
