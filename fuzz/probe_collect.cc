// A peer's answer to the probe's statistics request, sent over loopback in the writes the
// input chooses and then closed: the collector reads it to its end, within its buffer and
// its time-out, and merges what reads into the links of the process.
// The input's first byte tells how many write ends follow (HttpFuzz); the answer is the rest.
#include "FuzzSetup.h"
#include "HttpFuzz.h"
#include "probe/ProbeStatMgr.h"
#include "probe/TyxaProbe.h"
#include "support/base/LogWalker.h"
#include "xstd/Clock.h"
#include "xstd/NetAddr.h"
#include "xstd/Socket.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace {

class Collector : public TyxaProbe {
public:
    using TyxaProbe::collectFrom;
};

std::unique_ptr<Collector> TheCollector;
Socket TheListener;
NetAddr TheListenAddr;

// the peer: takes the request, then writes the answer in its pieces and closes
void Answer(const HttpFuzz::Input &in) {
    Socket conn = TheListener.accept();
    if (!conn.isOpen())
        return;
    char request[4];
    if (conn.read(request, sizeof(request)) != sizeof(request))
        return;
    int32_t sent = 0;
    const auto sendTo = [&](const int32_t end) {
        if (end > sent && conn.write(in.msg.get() + sent, end - sent) != end - sent)
            return false;
        sent = std::max(sent, end);
        return true;
    };
    for (const int32_t end : in.readEnds) {
        if (!sendTo(end))
            return;
    }
    sendTo(in.msgSize);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    Clock::Update(false);
    MuteStreams();
    TheCollector = std::make_unique<Collector>();
    if (!TheListener.create() || !TheListener.reuseAddr(true) ||
        !TheListener.bind(NetAddr("127.0.0.1", 0)) || !TheListener.listen())
        __builtin_trap();
    // a collector that never connects leaves the peer waiting no longer than this
    const timeval tv = {2, 0};
    ::setsockopt(TheListener.fd(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    TheListenAddr = NetAddr("127.0.0.1", TheListener.lport());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    const HttpFuzz::Input in = HttpFuzz::Split(data, size);
    std::thread peer(Answer, std::cref(in));
    TheCollector->collectFrom(TheListenAddr);
    peer.join();
    std::ostream out(LogWalker::Sink());
    TheProbeStatMgr.report(out);
    TheProbeStatMgr.clear();
    return 0;
}
