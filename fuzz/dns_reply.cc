// Bytes read as a DNS response by the DNS client's reply reader.
#include "runtime/DnsResp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    DnsResp resp;
    resp.load(reinterpret_cast<const char *>(data), static_cast<int>(size));

    // a response taken as good has a question (the root name is one) and only
    // numeric answers, each A record at least a pointer, ten fixed bytes and four long
    if (!resp.error()) {
        if (!resp.question().host())
            std::abort();
        if (resp.answers().count() * 16 > static_cast<int>(size))
            std::abort();
        for (int i = 0; i < resp.answers().count(); ++i) {
            if (resp.answers()[i].host())
                std::abort();
        }
    }
    return 0;
}
