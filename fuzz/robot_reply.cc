// Bytes a server or a proxy sends back to a robot, read by a robot's transaction as they
// arrive: the header checks, the body scan with its embedded objects, redirects and the
// end of the reply. The input's first byte tells how many read ends follow (HttpFuzz).
#include "FuzzSetup.h"
#include "HttpFuzz.h"
#include "client/Client.h"
#include "client/CltXact.h"
#include "runtime/AddrMap.h"
#include "runtime/Connection.h"
#include "runtime/ContentMgr.h"
#include "runtime/ContentSel.h"
#include "runtime/HostCfg.h"
#include "runtime/HostMap.h"
#include "runtime/PubWorlds.h"
#include "runtime/RepHttpHdr.h"
#include "runtime/SrvRep.h"
#include "runtime/Viserv.h"
#include "support/runtime/ContentTestUtil.h"
#include "xstd/Clock.h"
#include "xstd/ConstDistr.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class Robot : public Client {
public:
    void scheduleLaunch(const Time &) override {}
    void dropXact(CltXact *) override {}
    void wakeUp(const Alarm &) override {}
    void noteXactDone(CltXact *) override { ++ends; }
    void noteEmbedObj(const CltXact &, const ObjId &oid) override { checkOid(oid); }
    void noteRedirect(const CltXact &, const ObjId &oid) override { checkOid(oid); }

    static void checkOid(const ObjId &oid) {
        if (oid.name() <= 0 || !TheContentMgr->validId(oid.type()) || oid.target() < 0)
            __builtin_trap();
    }

    int ends = 0;
};

// reads the buffered bytes as a read would have added them
class FuzzXact : public CltXact {
public:
    // as though the request had just gone out on conn: the reply is read against it
    void sent(Connection &conn, const ObjId &anOid, Client &robot, SrvRep &rep) {
        oid(anOid);
        bind(&robot, &rep);
        theConn = &conn;
        theId = UniqId(0x11111111, 0x22222222, 5); // the id the seeds' replies echo
        theStartTime = TheClock.time();
        state(stHdrWaiting);
    }
    using CltXact::noteBytesRead;
    void checkSizes() const {
        if (recvSize() < 0 || (repSize() >= 0 && recvSize() > repSize()))
            __builtin_trap();
    }
};

int32_t TheViserv = -1;
int TheHostIdx = -1;
SrvRep *TheRep = nullptr; // the host map's

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    Clock::Update(false);
    RepHttpHdr::Configure();
    MuteStreams();
    static ConstDistr bodySize(1024);
    static FakeContentKindCfg kind;
    kind.printed = "plain";
    kind.theSize = &bodySize;
    TheContentMgr->get(kind);
    static OneKindServer srv(kind);
    static ContentSel sel;
    sel.configure(srv);
    const NetAddr addr("127.0.0.1", 8080);
    TheAddrMap->add(addr);
    TheViserv = Viserv::add(TheAddrMap->count() - 1);
    ThePubWorlds->append(std::make_unique<PubWorld>());
    ThePubWorlds->world(TheViserv).create(UniqId(0x0c2f1a90, 0x5e3a0b71, 2));
    TheAddrMap->add(NetAddr("127.0.0.2", 8080));
    Viserv::add(TheAddrMap->count() - 1);
    ThePubWorlds->append(std::make_unique<PubWorld>());
    TheHostMap->find(addr, TheHostIdx);
    HostCfg *const host = TheHostMap->add(TheHostIdx, addr);
    host->theServerRep = std::make_unique<SrvRep>(addr, TheViserv);
    TheRep = host->theServerRep.get();
    host->theContent = &sel;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    const HttpFuzz::Input in = HttpFuzz::Split(data, size);
    ObjId oid;
    oid.world(UniqId(0x5a000001, 0x12, 0x34));
    oid.viserv(TheViserv);
    oid.target(TheHostIdx);
    oid.type(1);
    oid.name(1);
    oid.rpt(size % 2 != 0);
    Robot robot;
    Connection conn;
    FuzzXact x;
    x.sent(conn, oid, robot, *TheRep);
    int32_t fed = 0;
    auto feed = [&](const int32_t end) {
        const int32_t n = std::min(end - fed, conn.rdBuf().spaceSize());
        if (n <= 0)
            return;
        conn.rdBuf().append(in.msg.get() + fed, n);
        fed += n;
        x.noteBytesRead();
        x.checkSizes();
    };
    for (const int32_t end : in.readEnds) {
        if (robot.ends)
            break;
        feed(end);
    }
    while (!robot.ends && fed < in.msgSize) {
        const int32_t before = fed;
        feed(in.msgSize);
        if (fed == before)
            break;
    }
    if (robot.ends > 1)
        __builtin_trap(); // a transaction ends once
    return 0;
}
