// Datagrams that a proxy's ICP agent reads while its robot's queries are pending, from the
// peer the queries went to and from a stranger: queries are answered from the cache, and a
// reply reaches a requester only from its peer, for its object, while it holds its number.
//
// The input is a list of steps. A step byte with its low two bits 0 adds a requester of the
// object its next bits name (its queries go to the peer when bit 6 is clear, else to the
// stranger), 1 removes one, 2 and 3 send the datagram that follows (a length byte, then that
// many bytes) from the peer or the stranger, with the newest requester's number in place of
// its request number when the step byte's high bit is set.
#include "FuzzSetup.h"
#include "base/ObjId.h"
#include "proxy/IcpPeerAgent.h"
#include "runtime/AddrMap.h"
#include "runtime/IcpCache.h"
#include "runtime/IcpClientUser.h"
#include "runtime/IcpMsg.h"
#include "runtime/PubWorlds.h"
#include "runtime/Viserv.h"
#include "support/xstd/UdpPeer.h"
#include "xstd/Clock.h"
#include "xstd/NetAddr.h"
#include "xstd/SelectScanner.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t TheUserLimit = 16;

int32_t TheViserv = -1;

// holds the objects with odd names
class OddCache : public IcpCache {
public:
    bool cached(const ObjId &oid) const override { return oid.name() % 2 != 0; }
};

// a requester that checks that each reply it hears is its own
class Requester : public IcpClientUser {
public:
    Requester(IcpClient &client, const int32_t name, const NetAddr &aPeer) : thePeer(aPeer) {
        theOid.world(UniqId(0x5a000001, 0x12, 0x34));
        theOid.viserv(TheViserv);
        theOid.type(1);
        theOid.name(name);
        theReserv = client.addUser(this, thePeer);
    }
    ~Requester() override { theReserv = -1; }

    const ObjId &oid() const override { return theOid; }
    void noteIcpReply(const IcpMsg &msg) override {
        if (msg.theAddr != thePeer || !(msg.theOid.world() == theOid.world()) ||
            msg.theOid.viserv() != theOid.viserv() || msg.theOid.name() != theOid.name())
            __builtin_trap();
    }

private:
    ObjId theOid;
    NetAddr thePeer;
};

// a peer that reads and drops what the agent sends it
class Peer : public UdpPeer {
public:
    void drain() {
        std::string datagram;
        while (recv(datagram)) {
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    Clock::Update(false);
    UseScanner<SelectScanner>();
    MuteStreams();
    // the origin the seeds' URLs name
    TheAddrMap->add(NetAddr("127.0.0.1", 8080));
    TheViserv = Viserv::add(TheAddrMap->count() - 1);
    ThePubWorlds->append(std::make_unique<PubWorld>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    Peer peers[2]; // the peer the queries go to, and a stranger
    OddCache cache;
    IcpPeerAgent agent;
    agent.addr(NetAddr("127.0.0.1", 0));
    agent.cache(&cache);
    agent.configure();
    const NetAddr agentAddr("127.0.0.1", agent.sock().lport());
    std::vector<std::unique_ptr<Requester>> users;

    size_t pos = 0;
    while (pos < size) {
        const uint8_t step = data[pos++];
        switch (step & 3) {
        case 0:
            if (users.size() < TheUserLimit)
                users.push_back(std::make_unique<Requester>(agent, (step >> 2) & 0xF,
                                                            peers[(step >> 6) & 1].addr()));
            break;
        case 1:
            if (!users.empty()) {
                const size_t idx = (step >> 2) % users.size();
                agent.delUser(users[idx].get());
                users.erase(users.begin() + static_cast<std::ptrdiff_t>(idx));
            }
            break;
        default: {
            if (pos >= size)
                break;
            const size_t len = std::min<size_t>(data[pos], size - pos - 1);
            ++pos;
            std::string datagram(reinterpret_cast<const char *>(data + pos), len);
            pos += len;
            if ((step & 0x80) && !users.empty() && datagram.size() >= 8) {
                const uint32_t reqNum = static_cast<uint32_t>(users.back()->reserv());
                for (int i = 0; i < 4; ++i)
                    datagram[4 + i] = static_cast<char>(reqNum >> (24 - 8 * i));
            }
            peers[(step & 3) - 2].send(datagram, agentAddr);
            agent.noteReadReady(agent.sock().fd());
            peers[0].drain();
            peers[1].drain();
        }
        }
    }
    for (auto &user : users)
        agent.delUser(user.get());
    return 0;
}
