// The relay's datagram socket: each status message becomes one record for every listener.
#ifndef TYXA_MONITOR_UDPRELAY_H
#define TYXA_MONITOR_UDPRELAY_H

#include "runtime/StatusRelayRec.h"
#include "xstd/FileScanReserv.h"
#include "xstd/FileScanUser.h"
#include "xstd/Socket.h"

class NetAddr;
class Time;

class UdpRelay : public FileScanUser {
public:
    // exits with -2 when the port cannot be bound
    explicit UdpRelay(int port);
    ~UdpRelay() override;

    // The relay record image of a datagram from sender received now; false for a
    // datagram that is not exactly one status message.
    static bool MakeRecord(const char *datagram, int size, const NetAddr &sender, const Time &now,
                           char (&recImage)[StatusRelayRec::TheSize]);

    // relays a datagram of exactly the status message's size; drops any other
    void noteReadReady(int fd) override;

private:
    Socket theSock;
    FileScanReserv theReserv;
};

#endif
