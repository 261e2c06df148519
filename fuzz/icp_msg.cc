// Bytes read as one ICP datagram; a message that reads well must read the same once re-sent.
#include "base/ObjId.h"
#include "runtime/AddrMap.h"
#include "runtime/IcpMsg.h"
#include "runtime/LogCat.h"
#include "runtime/PubWorlds.h"
#include "runtime/Viserv.h"
#include "xstd/Clock.h"
#include "xstd/NetAddr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// Parses the input as a datagram, encodes the result and parses that again. Input the first parse
// refuses is dropped, while a second parse that fails or differs aborts. The setup runs once,
// before any input, and registers an address, its viserv and a public world for parsed messages to
// refer to.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    Clock::Update(false);
    // the origin the seeds name
    TheAddrMap->add(NetAddr("127.0.0.1", 8080));
    Viserv::add(TheAddrMap->count() - 1);
    ThePubWorlds->append(std::make_unique<PubWorld>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    if (size > IcpMsg::TheMaxRecvSize)
        return 0;
    IcpMsg msg;
    msg.theLogCat = lgcSrvSide;
    if (!msg.parse(reinterpret_cast<const char *>(data), static_cast<int>(size)))
        return 0;

    char buf[IcpMsg::TheBufSize];
    const int len = msg.encode(buf);
    IcpMsg again;
    again.theLogCat = lgcSrvSide;
    // A zero length from encode counts as a failure too: what parse accepted has to be encodable.
    if (!len || !again.parse(buf, len))
        std::abort();
    const ObjId &a = msg.theOid;
    const ObjId &b = again.theOid;
    if (!(a.world() == b.world()) || a.viserv() != b.viserv() || a.type() != b.type() ||
        a.name() != b.name() || msg.theReqNum != again.theReqNum ||
        msg.theOpcode != again.theOpcode)
        std::abort();
    return 0;
}
