/*
 * Turns status datagrams into fixed-size relay records and passes them to TheRelayClients. The
 * constructor binds the socket and registers it with TheFileScanner, which must be installed by
 * then. From there noteReadReady() reads one datagram per call, and MakeRecord() converts it
 * without touching the socket.
 */
#include "monitor/UdpRelay.h"

#include "monitor/RelayClients.h"
#include "runtime/StatusMsg.h"
#include "runtime/StatusRelayRec.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/NetAddr.h"

#include <iostream>

UdpRelay::UdpRelay(const int port) {
    AssertExit(theSock.create(AF_INET, SOCK_DGRAM, 0));
    theSock.reuseAddr(true);
    if (!theSock.bind(NetAddr(String(), port))) {
        std::cerr << "cannot listen on UDP port " << port << ": " << Error::Last() << std::endl;
        exitOnFatalError();
    }
    AssertExit(theSock.blocking(false));
    theReserv = TheFileScanner->setFD(theSock.fd(), FileScanner::dirRead, this);
}

UdpRelay::~UdpRelay() {
    TheFileScanner->clearFD(theReserv.fd(), theReserv.dir());
}

void UdpRelay::noteReadReady(int) {
    char image[StatusMsg::TheSize];
    NetAddr sender;
    // with MSG_TRUNC the true length comes back, so a longer datagram is not taken for one
    const int size = theSock.recvFrom(image, sizeof(image), sender, MSG_TRUNC);
    char recImage[StatusRelayRec::TheSize];
    if (MakeRecord(image, size, sender, TheClock.time(), recImage))
        TheRelayClients->relay(recImage, sizeof(recImage));
}

bool UdpRelay::MakeRecord(const char *const datagram, const int size, const NetAddr &sender,
                          const Time &now, char (&recImage)[StatusRelayRec::TheSize]) {
    StatusMsg msg;
    if (!msg.load(datagram, size))
        return false;
    // The message arrives in network order and is handled in host order until rec.hton() converts
    // the finished record.
    msg.ntoh();
    StatusRelayRec rec;
    rec.set(msg, now.tv_sec, now.tv_usec, sender);
    // Must be filled in before hton(), or this field would go out in host order.
    rec.theListenerCount = RelayClient::TheListenerCount;
    rec.hton();
    rec.store(recImage);
    return true;
}
