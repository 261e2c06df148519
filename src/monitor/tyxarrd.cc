// tyxarrd: feeds the client side's status from the relay into a round-robin database.
#include "monitor/PidFile.h"
#include "monitor/RelayReader.h"
#include "monitor/RrdFeeder.h"
#include "monitor/RrdTicker.h"
#include "monitor/daemons.h"
#include "xstd/AlarmClock.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/FdLimits.h"
#include "xstd/FileScanner.h"
#include "xstd/NetAddr.h"
#include "xstd/SelectScanner.h"
#include "xstd/Socket.h"
#include "xstd/StopSignals.h"
#include "xstd/gadgets.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <utility>

// Hands the exit code back so that main() can print the usage and return in one statement.
static int Usage(const char *prgName, const int exitCode) {
    std::cerr << "usage: " << prgName << " [--help] [--database <filename>]"
              << " [dgrelayd_ip [dgrelayd_port]]" << std::endl;
    return exitCode;
}

int main(int argc, char *argv[]) {
    String database = "tyxar.rrd";
    String relayHost = "127.0.0.1";
    int relayPort = 18256;

    int arg = 1;
    if (arg < argc && !std::strcmp(argv[arg], "--help"))
        return Usage(argv[0], 0);
    if (arg < argc && !std::strcmp(argv[arg], "--database")) {
        if (arg + 1 >= argc)
            return Usage(argv[0], -1);
        database = argv[arg + 1];
        arg += 2;
    }
    if (arg < argc)
        relayHost = argv[arg++];
    if (arg < argc && !ParsePort(argv[arg++], relayPort))
        return Usage(argv[0], -1);

    StopSignals::Install();
    Clock::Update();
    // first, so that the relay's socket gets a descriptor the scanner can watch
    if (InstallScanner(std::make_unique<SelectScanner>(), getCurFdLimit()) < 1) {
        ExitWithSystemError();
    }

    NetAddr relayAddr;
    String unresolved;
    if (!ResolveHost(relayHost, relayPort, relayAddr, unresolved)) {
        std::cerr << "cannot resolve " << relayHost << ": " << unresolved << std::endl;
        return -2;
    }
    Socket sock;
    if (!sock.create()) {
        ExitWithSystemError();
    }
    if (!sock.connect(relayAddr)) {
        std::cerr << "failed to connect to dgrelay dispatcher at " << relayAddr << ": "
                  << Error::Last() << std::endl;
        return -2;
    }
    if (!sock.blocking(false))
        ReportError();

    RrdFeeder feeder(database);
    {
        RelayReader reader(std::move(sock), relayAddr, feeder);
        RrdTicker ticker(feeder);
        if (!feeder.createDatabase()) {
            ExitWithSystemError();
        }
        const PidFile pidFile("tyxarrd.pid");

        while (!reader.ended() && !StopSignals::Caught()) {
            Clock::Update();
            Time wait = TheStopCheckWait;
            if (TheAlarmClock.hasAlarms() && TheAlarmClock.timeLeft() < wait)
                wait = TheAlarmClock.timeLeft();
            TheFileScanner->scan(0, &wait);
        }
    }
    return 0;
}
