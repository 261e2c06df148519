// dgrelayd: relays the status datagrams of traffic programs to TCP listeners.
#include "monitor/RelayClients.h"
#include "monitor/TcpAcceptor.h"
#include "monitor/UdpRelay.h"
#include "monitor/daemons.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/FdLimits.h"
#include "xstd/FileScanner.h"
#include "xstd/PollScanner.h"
#include "xstd/StopSignals.h"
#include "xstd/gadgets.h"

#include <iostream>
#include <memory>

int main(int argc, char *argv[]) {
    int port = 18256;
    if (argc > 2 || (argc == 2 && !ParsePort(argv[1], port))) {
        std::cerr << "usage: " << argv[0] << " [udp_and_tcp_port]" << std::endl;
        return -1;
    }
    StopSignals::Install();
    std::cout << "Starting UDP to TCP dispatcher on port " << port << std::endl;

    // beyond the socket limit the acceptor pauses, so no listener outgrows the scanner
    if (InstallScanner(std::make_unique<PollScanner>(), getCurFdLimit()) < 1) {
        ExitWithSystemError();
    }
    Clock::Update();
    {
        TcpAcceptor acceptor(port);
        UdpRelay relay(port);
        while (TheFileScanner->reservCount() > 0 && !StopSignals::Caught()) {
            Clock::Update();
            TheFileScanner->scan(0, &TheStopCheckWait);
            acceptor.checkResume();
        }
        TheRelayClients->clear();
    }
    return 0;
}
