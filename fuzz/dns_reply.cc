// Bytes read as a DNS response by the DNS client's reply reader.
#include "runtime/DnsQuery.h"
#include "runtime/DnsResp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// the fewest bytes each part of a response takes; the root name, one byte, is the
// shortest owner a question or a record can have
constexpr int HeaderSize = 12;
constexpr int LeastQuestionSize = 1 + 4;
constexpr int LeastARecordSize = 1 + 10 + 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    DnsResp resp;
    resp.load(reinterpret_cast<const char *>(data), static_cast<int>(size));

    // a response taken as good has a question (the root name is one) and only numeric
    // answers, all within the bytes read
    if (!resp.error()) {
        if (!resp.question().host())
            std::abort();
        const int read = static_cast<int>(std::min<size_t>(size, DnsQuery::TheMaxSize));
        if (HeaderSize + LeastQuestionSize + resp.answers().count() * LeastARecordSize > read)
            std::abort();
        for (int i = 0; i < resp.answers().count(); ++i) {
            if (resp.answers()[i].host())
                std::abort();
        }
    }
    return 0;
}
