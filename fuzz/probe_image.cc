// Bytes a peer sends as its statistics image: read and merged into this copy's links, then
// the report is printed.
#include "FuzzSetup.h"
#include "probe/ProbeStatMgr.h"
#include "support/base/LogWalker.h"
#include "xstd/NetAddr.h"
#include "xstd/String.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    MuteStreams();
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
    std::ostream out(LogWalker::Sink());
    mgr.report(out);
    return 0;
}
