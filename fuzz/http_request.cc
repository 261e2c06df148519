// Bytes a robot or a proxy sends as a request header, parsed as a server parses them.
#include "HttpFuzz.h"
#include "runtime/ReqHttpHdr.h"

#include <cstddef>
#include <cstdint>

namespace {

bool same(const ReqHttpHdr &a, const ReqHttpHdr &b) {
    return HttpFuzz::SameBase(a, b) && HttpFuzz::SameUri(a.theUri, b.theUri) &&
           a.theIms == b.theIms && HttpFuzz::SameWorld(a.theLocWorld, b.theLocWorld) &&
           a.theHealthCheck == b.theHealthCheck;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    ReqHttpHdr::Configure();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    HttpFuzz::Run<ReqHttpHdr>(data, size, &same);
    return 0;
}
