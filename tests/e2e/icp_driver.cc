// Asks an ICP peer about one object and prints the opcode its transaction ends with:
//   icp_driver path <name>
//   icp_driver query <origin port> <peer address> <peer port> <name> <time-out ms>
// The object is of type 1 in a fixed world on the origin 127.0.0.1:<origin port>;
// "path" prints the URL path of object <name>. A query that gets no reply in time
// records 127, as a robot's ICP transaction does.
#include "base/ObjId.h"
#include "runtime/AddrMap.h"
#include "runtime/IcpClient.h"
#include "runtime/IcpClientUser.h"
#include "runtime/IcpMsg.h"
#include "runtime/IcpXaction.h"
#include "runtime/LogCat.h"
#include "runtime/PubWorlds.h"
#include "runtime/Viserv.h"
#include "runtime/oid2Url.h"
#include "xstd/AlarmUser.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/SelectScanner.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

namespace {

ObjId Oid(const int32_t viserv, const int32_t name) {
    ObjId oid;
    oid.world(UniqId(0x5a000001, 0x12, 0x34));
    oid.viserv(viserv);
    oid.type(1);
    oid.name(name);
    return oid;
}

class Query : public IcpXaction, public IcpClientUser, public AlarmUser {
public:
    Query(IcpClient &aClient, const NetAddr &aPeer, const ObjId &anOid) : theClient(aClient) {
        thePeer = aPeer;
        theOid = anOid;
        theLogCat = lgcCltSide;
    }

    void start(const Time &tout) {
        IcpXaction::start();
        theReserv = theClient.addUser(this, thePeer);
        IcpMsg msg;
        msg.theAddr = thePeer;
        msg.theOid = theOid;
        msg.theReqNum = theReserv;
        msg.theOpcode = IcpMsg::opQuery;
        if (!msg.sendTo(theClient.sock())) {
            done(Error::Last());
            return;
        }
        sleepFor(tout);
    }

    bool finished() const { return theFinished; }

    const ObjId &oid() const override { return theOid; }

    void noteIcpReply(const IcpMsg &msg) override {
        theRepOpcode = msg.theOpcode;
        theRepSize = msg.theSize;
        done(Error());
    }

    void wakeUp(const Alarm &) override {
        theRepOpcode = TheTimeoutOpcode;
        done(Error());
    }

private:
    void done(const Error &err) {
        finish(err);
        theClient.delUser(this);
        cancelAlarms();
        theFinished = true;
    }

    IcpClient &theClient;
    bool theFinished = false;
};

int usage() {
    std::cerr << "usage: icp_driver path <name>\n"
                 "       icp_driver query <origin port> <peer address> <peer port> <name> "
                 "<time-out ms>"
              << std::endl;
    return 2;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc == 3 && !std::strcmp(argv[1], "path")) {
        oid2UrlPath(Oid(-1, std::atoi(argv[2])), std::cout) << std::endl;
        return 0;
    }
    if (argc != 7 || std::strcmp(argv[1], "query"))
        return usage();

    Clock::Update(false);
    FileScanner::Install(std::make_unique<SelectScanner>());
    TheFileScanner->configure(64);
    TheAddrMap->add(NetAddr("127.0.0.1", std::atoi(argv[2])));
    const int32_t viserv = Viserv::add(TheAddrMap->count() - 1);
    ThePubWorlds->append(std::make_unique<PubWorld>());

    IcpClient client;
    client.addr(NetAddr("127.0.0.1", 0));
    client.configure();
    Query query(client, NetAddr(argv[3], std::atoi(argv[4])), Oid(viserv, std::atoi(argv[5])));
    query.start(Time::Msec(std::atoi(argv[6])));
    while (!query.finished()) {
        const Time wait = Time::Msec(50);
        if (TheFileScanner->scan(0, &wait) < 0) {
            std::cerr << "scan failed: " << Error::Last() << std::endl;
            return 1;
        }
        Clock::Update();
    }
    std::cout << "opcode " << query.repOpcode() << std::endl;
    return query.repOpcode() ? 0 : 1;
}
