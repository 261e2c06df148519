// Datagrams that the DNS client reads while lookups are pending, from its two name servers
// and from a stranger: each is matched to a lookup by its id and source, a bad answer moves
// the lookup to the next server, and every lookup ends once with the reason it was asked with.
//
// The input is a list of steps. A step byte with its low two bits 0 starts a lookup; any
// other step sends the datagram that follows it (a length byte, then that many bytes) from
// server 0, server 1 or the stranger, with its first two bytes replaced by the id of the
// last query that server got when the step byte's high bit is set.
#include "FuzzSetup.h"
#include "runtime/Agent.h"
#include "runtime/DnsMgr.h"
#include "runtime/DnsResolverCfg.h"
#include "runtime/DnsUser.h"
#include "runtime/LogCat.h"
#include "support/xstd/UdpPeer.h"
#include "xstd/Clock.h"
#include "xstd/NetAddr.h"
#include "xstd/SelectScanner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int ThePendingLimit = 8;

// a robot that checks every lookup ends once, with a reason it asked with
class Robot : public Agent, public DnsUser {
public:
    Robot() { theAddr = NetAddr("127.0.0.1", -1); }
    void start() override {}
    int logCat() const override { return lgcCltSide; }
    void noteDnsDone(const NetAddr &, void *reason) override {
        const auto r = std::find(pending.begin(), pending.end(), reason);
        if (r == pending.end())
            __builtin_trap();
        pending.erase(r);
    }

    std::vector<void *> pending;
};

// a name server that keeps the id of the last query it got
class Peer : public UdpPeer {
public:
    void takeQueries() {
        std::string query;
        while (recv(query)) {
            if (query.size() >= 2)
                theLastId = query.substr(0, 2);
        }
    }

    void send(std::string datagram, const bool withLastId, const NetAddr &to) {
        if (withLastId && datagram.size() >= 2)
            datagram.replace(0, 2, theLastId);
        UdpPeer::send(datagram, to);
    }

private:
    std::string theLastId = std::string(2, '\0');
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    Clock::Update(false);
    UseScanner<SelectScanner>();
    MuteStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    Peer peers[3]; // two name servers and a stranger
    Robot robot;
    DnsResolverCfg cfg;
    cfg.servers.append(peers[0].addr());
    cfg.servers.append(peers[1].addr());
    cfg.timeout = Time(60, 0);
    auto mgr = std::make_unique<DnsMgr>(&robot, &robot);
    mgr->configure(cfg);

    intptr_t lookups = 0;
    size_t pos = 0;
    while (pos < size) {
        const uint8_t step = data[pos++];
        if ((step & 3) == 0) {
            if (robot.pending.size() >= ThePendingLimit)
                continue;
            void *const reason = reinterpret_cast<void *>(++lookups);
            robot.pending.push_back(reason);
            const std::string name = "h" + std::to_string(lookups) + ".bench.test";
            mgr->resolve(NetAddr(name.c_str(), 8080), reason);
        } else {
            if (pos >= size)
                break;
            const size_t len = std::min<size_t>(data[pos], size - pos - 1);
            ++pos;
            const std::string datagram(reinterpret_cast<const char *>(data + pos), len);
            pos += len;
            if (!mgr->socket().isOpen())
                continue;
            peers[(step & 3) - 1].send(datagram, (step & 0x80) != 0,
                                       NetAddr("127.0.0.1", mgr->socket().lport()));
            mgr->noteReadReady(mgr->socket().fd());
        }
        // retries go out from within the reads: the servers learn their ids
        peers[0].takeQueries();
        peers[1].takeQueries();
    }
    // what is still pending ends without an answer, and without a call back
    mgr.reset();
    return 0;
}
