// Fakes shared by the ICP tests: transactions with the outcome a test chooses, the
// origin server that objects belong to, and datagrams laid out byte by byte.
#ifndef TYXA_TESTS_SUPPORT_RUNTIME_ICPTESTUTIL_H
#define TYXA_TESTS_SUPPORT_RUNTIME_ICPTESTUTIL_H

#include "base/ObjId.h"
#include "runtime/AddrMap.h"
#include "runtime/IcpClient.h"
#include "runtime/IcpClientUser.h"
#include "runtime/IcpMsg.h"
#include "runtime/IcpXaction.h"
#include "runtime/LogCat.h"
#include "runtime/PubWorlds.h"
#include "runtime/Viserv.h"
#include "xstd/NetAddr.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// a requester of one object that keeps the opcodes of its replies
class FakeUser : public IcpClientUser {
public:
    explicit FakeUser(const ObjId &anOid) : theOid(anOid) {}
    ~FakeUser() override { theReserv = -1; }

    void take(IcpClient &client, const NetAddr &peer) { theReserv = client.addUser(this, peer); }
    const ObjId &oid() const override { return theOid; }
    void noteIcpReply(const IcpMsg &msg) override { replies.push_back(msg.theOpcode); }

    ObjId theOid;
    std::vector<int32_t> replies;
};

class FakeIcpXact : public IcpXaction {
public:
    explicit FakeIcpXact(const int32_t opcode, const int32_t size = 100,
                         const int logCat = lgcCltSide) {
        theRepOpcode = opcode;
        theRepSize = size;
        theLogCat = logCat;
    }
};

// "127.0.0.1:8080" as an address-map name and a viserv, registered once per process
inline int32_t IcpOriginViserv() {
    static const int32_t viserv = [] {
        TheAddrMap->add(NetAddr("127.0.0.1", 8080));
        const int32_t v = Viserv::add(TheAddrMap->count() - 1);
        ThePubWorlds->append(std::make_unique<PubWorld>());
        return v;
    }();
    return viserv;
}

// object name of type 1 in a fixed world, on the origin's viserv
inline ObjId IcpOid(const int32_t name) {
    ObjId oid;
    oid.world(UniqId(0x5a000001, 0x12, 0x34));
    oid.viserv(IcpOriginViserv());
    oid.type(1);
    oid.name(name);
    return oid;
}

// the URL that IcpOid(name) has while no content kind is configured; its host is mapped
inline std::string IcpUrl(const int32_t name) {
    IcpOriginViserv();
    char digits[9];
    std::snprintf(digits, sizeof(digits), "%08x", static_cast<unsigned>(name));
    return std::string("http://127.0.0.1:8080/w5a000001.00000012:00000034/t01/_") + digits;
}

// A datagram with the given header fields and payload; the length field is the
// datagram's size plus lenDelta. Queries get the requester address before the payload.
inline std::string IcpDatagram(const int opcode, const uint32_t reqNum, const std::string &payload,
                               const int lenDelta = 0, const int version = IcpMsg::TheVersion) {
    std::string d(IcpMsg::TheHdrSize + (opcode == IcpMsg::opQuery ? 4 : 0), '\0');
    d += payload;
    const uint32_t len = static_cast<uint32_t>(static_cast<int>(d.size()) + lenDelta);
    d[0] = static_cast<char>(opcode);
    d[1] = static_cast<char>(version);
    d[2] = static_cast<char>(len >> 8);
    d[3] = static_cast<char>(len);
    for (int i = 0; i < 4; ++i)
        d[4 + i] = static_cast<char>(reqNum >> (24 - 8 * i));
    return d;
}

#endif
