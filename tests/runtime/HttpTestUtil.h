// Parses a message the way connections do: from a buffer that holds only its bytes,
// so that a read past them shows under the sanitizers.
#ifndef TYXA_TESTS_RUNTIME_HTTPTESTUTIL_H
#define TYXA_TESTS_RUNTIME_HTTPTESTUTIL_H

#include "runtime/HttpHdr.h"

#include <memory>
#include <string>

class MsgBuf {
public:
    explicit MsgBuf(const std::string &bytes)
        : theSize(static_cast<int32_t>(bytes.size())),
          theBuf(std::make_unique<char[]>(bytes.size() ? bytes.size() : 1)) {
        bytes.copy(theBuf.get(), bytes.size());
    }

    const char *data() const { return theBuf.get(); }
    int32_t size() const { return theSize; }

    // the result of the last call; a first call of split bytes (none when split is 0)
    bool parse(HttpHdr &hdr, const int32_t split = 0) const {
        if (split > 0 && split < theSize && hdr.parse(data(), split))
            return true;
        return hdr.parse(data(), theSize);
    }

private:
    int32_t theSize;
    std::unique_ptr<char[]> theBuf;
};

#endif
