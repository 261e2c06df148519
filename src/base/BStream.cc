/*
 * Supports the binary streams with a wrapping byte counter, big-endian packing of int32 values and
 * a read that grows its buffer step by step.
 */
#include "base/BStream.h"

#include <algorithm>
#include <istream>

void BStream::advance(const int32_t n) {
    // Unsigned addition wraps past INT32_MAX, where signed overflow would be undefined.
    theOffset = static_cast<int32_t>(static_cast<uint32_t>(theOffset) + static_cast<uint32_t>(n));
}

void packInt32(const int32_t v, char *buf) {
    const uint32_t u = static_cast<uint32_t>(v);
    buf[0] = static_cast<char>(u >> 24);
    buf[1] = static_cast<char>(u >> 16);
    buf[2] = static_cast<char>(u >> 8);
    buf[3] = static_cast<char>(u);
}

int32_t unpackInt32(const char *buf) {
    const auto byte = [buf](const int i) {
        // Without uint8_t, a signed char such as 0xFF would sign-extend over the higher bytes.
        return static_cast<uint32_t>(static_cast<uint8_t>(buf[i]));
    };
    return static_cast<int32_t>(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
}

bool readChunked(std::istream &is, const int32_t n, std::string &bytes) {
    static constexpr int32_t ChunkSize = 65536;
    bytes.clear();
    while (static_cast<int32_t>(bytes.size()) < n) {
        const int32_t have = static_cast<int32_t>(bytes.size());
        // An n of 100000 is read as 65536 and then 34464 bytes.
        const int32_t step = std::min(ChunkSize, n - have);
        bytes.resize(static_cast<size_t>(have + step));
        if (!is.read(&bytes[static_cast<size_t>(have)], step)) {
            // Drops the unfilled tail, leaving just the bytes that arrived.
            bytes.resize(static_cast<size_t>(have + is.gcount()));
            return false;
        }
    }
    return true;
}
