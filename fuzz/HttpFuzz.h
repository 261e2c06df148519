// Feeds a message to a header parser the way a connection does: in reads that end where
// the input chooses, from one buffer that holds just the message (at most a full I/O
// buffer), so a read past the message's end is caught; the bytes after a partial read's
// end are the message's own. The input's first byte tells how many read ends follow, two
// bytes each; the message is the rest. A second parse of the whole message in one read
// must agree.
#ifndef TYXA_FUZZ_HTTPFUZZ_H
#define TYXA_FUZZ_HTTPFUZZ_H

#include "base/OLog.h"
#include "runtime/HttpHdr.h"
#include "runtime/HttpUri.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace HttpFuzz {

constexpr size_t TheBufSize = 16384;

struct Input {
    std::vector<int32_t> readEnds;
    std::unique_ptr<char[]> msg;
    int32_t msgSize = 0;
};

inline Input Split(const uint8_t *data, size_t size) {
    Input in;
    if (!size)
        return in;
    const size_t reads = data[0] % 4;
    size_t pos = 1;
    std::vector<uint16_t> raw;
    for (size_t i = 0; i < reads && pos + 2 <= size; ++i, pos += 2)
        raw.push_back(static_cast<uint16_t>(data[pos] << 8 | data[pos + 1]));
    const size_t msgSize = std::min(size - pos, TheBufSize);
    in.msgSize = static_cast<int32_t>(msgSize);
    in.msg = std::make_unique<char[]>(msgSize ? msgSize : 1);
    std::memcpy(in.msg.get(), data + pos, msgSize);
    for (const uint16_t r : raw)
        in.readEnds.push_back(static_cast<int32_t>(r % (msgSize + 1)));
    std::sort(in.readEnds.begin(), in.readEnds.end());
    return in;
}

// the header's summary as the sample log would keep it, through a log without a file
inline void Use(const HttpHdr &hdr) {
    static OLog log;
    log.begEntry(1);
    hdr.store(log);
    log.endEntry();
    (void)hdr.persistent();
}

// parses in the input's reads, then in one; both must find the same end
template <class Hdr>
void Run(const uint8_t *data, size_t size, bool (*same)(const Hdr &, const Hdr &)) {
    const Input in = Split(data, size);
    Hdr pieces;
    bool found = false;
    for (const int32_t end : in.readEnds) {
        if ((found = pieces.parse(in.msg.get(), end)))
            break;
    }
    if (!found)
        found = pieces.parse(in.msg.get(), in.msgSize);

    Hdr whole;
    const bool foundWhole = whole.parse(in.msg.get(), in.msgSize);
    if (found != foundWhole || !same(pieces, whole))
        __builtin_trap();
    if (!found)
        return;
    Use(pieces);
    pieces.reset();
    if (!pieces.parse(in.msg.get(), in.msgSize) || !same(pieces, whole))
        __builtin_trap();
}

// host text, number and port alike; unset texts are alike too
inline bool SameAddr(const NetAddr &a, const NetAddr &b) {
    const bool sameText = a.host() ? b.host() && a.host() == b.host() : !b.host();
    return sameText && a.addrN() == b.addrN() && a.port() == b.port();
}

inline bool SameWorld(const ObjWorld &a, const ObjWorld &b) {
    return a.id() == b.id() && a.size() == b.size() && a.wss() == b.wss() &&
           a.hotPos() == b.hotPos();
}

inline bool SameBase(const HttpHdr &a, const HttpHdr &b) {
    return a.theHdrSize == b.theHdrSize && a.theDate == b.theDate &&
           a.theContSize == b.theContSize && a.theXactGroupId == b.theXactGroupId &&
           a.theXactId == b.theXactId && SameAddr(a.theTarget, b.theTarget) &&
           SameWorld(a.theRemWorld, b.theRemWorld) && a.thePhaseSyncPos == b.thePhaseSyncPos &&
           std::memcmp(&a.theProtoVersion, &b.theProtoVersion, sizeof(double)) == 0 &&
           a.theConnValue == b.theConnValue && a.theCachable == b.theCachable;
}

inline bool SameUri(const HttpUri &a, const HttpUri &b) {
    return a.theOid.world() == b.theOid.world() && a.theOid.type() == b.theOid.type() &&
           a.theOid.name() == b.theOid.name() && a.theOid.foreign() == b.theOid.foreign() &&
           SameAddr(a.theHost, b.theHost) && a.thePathBuf == b.thePathBuf &&
           a.thePathLen == b.thePathLen;
}

} // namespace HttpFuzz

#endif
