// Bytes a peer sends as its statistics image: read and merged into this copy's links, then
// the report is printed.
#include "probe/ProbeStatMgr.h"
#include "xstd/NetAddr.h"
#include "xstd/String.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// drops what it is given
class Discard : public std::streambuf {
protected:
    int_type overflow(const int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char *, const std::streamsize n) override { return n; }
};

Discard TheSink;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // the reader's warnings would drown the fuzzer's own lines
    std::clog.rdbuf(&TheSink);
    std::cerr.rdbuf(&TheSink);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    ProbeStatMgr mgr;
    // links of a client copy that loaded links may match and merge into
    ProbeLinkStat &own = mgr.linkStats(NetAddr("10.0.0.1", -1), NetAddr("10.0.0.2", 8080));
    own.readSizes.record(16384);
    own.writeSizes.record(16384);
    own.writeSizes.record(100);
    mgr.linkStats(NetAddr("10.0.0.3", -1), NetAddr("10.0.0.2", 8080));

    mgr.loadImage(std::string(reinterpret_cast<const char *>(data), size), "peer");
    std::ostream out(&TheSink);
    mgr.report(out);
    return 0;
}
