// Bytes a server or a proxy sends as a reply header, parsed as a robot parses them.
#include "HttpFuzz.h"
#include "runtime/RepHttpHdr.h"
#include "xstd/Clock.h"

#include <cstddef>
#include <cstdint>

namespace {

bool same(const RepHttpHdr &a, const RepHttpHdr &b) {
    return HttpFuzz::SameBase(a, b) && HttpFuzz::SameUri(a.theLocation, b.theLocation) &&
           a.theLmt == b.theLmt && a.theExpires == b.theExpires && a.theStatus == b.theStatus &&
           a.expectBody() == b.expectBody() && a.isRedirect() == b.isRedirect() &&
           a.lmt() == b.lmt();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    Clock::Update(false);
    RepHttpHdr::Configure();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    HttpFuzz::Run<RepHttpHdr>(data, size, &same);
    return 0;
}
