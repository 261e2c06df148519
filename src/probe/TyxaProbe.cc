#include "probe/TyxaProbe.h"

#include "probe/ProbeImageOLog.h"
#include "probe/ProbeOpts.h"
#include "probe/ProbeStatMgr.h"
#include "runtime/BcastChannel.h"
#include "runtime/ConsoleSetup.h"
#include "runtime/globals.h"
#include "wkx/HostRanges.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/FdLimits.h"
#include "xstd/FileLoc.h"
#include "xstd/FileScanner.h"
#include "xstd/LocalAddrs.h"
#include "xstd/Socket.h"
#include "xstd/StopSignals.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <iostream>
#include <vector>

TyxaProbe *TheTyxaProbe = nullptr;

// sends and receives on a blocking socket give up after tout
static bool SetIoTimeouts(const Socket &sock, const Time &tout) {
    timeval tv;
    tv.tv_sec = tout.tv_sec;
    tv.tv_usec = tout.tv_usec;
    return ::setsockopt(sock.fd(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv)) == 0 &&
           ::setsockopt(sock.fd(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv)) == 0;
}

// a non-blocking connect awaited for at most tout, leaving the socket blocking
static bool ConnectWithin(Socket &sock, const NetAddr &addr, const Time &tout) {
    if (!sock.blocking(false) || !sock.connect(addr))
        return false;
    pollfd pfd = {sock.fd(), POLLOUT, 0};
    const int64_t msec = tout.msec();
    // poll(2) takes its time-out as an int of milliseconds, so longer ones are capped at
    // INT32_MAX, about 24.8 days.
    const int ready = ::poll(&pfd, 1, msec > INT32_MAX ? INT32_MAX : static_cast<int>(msec));
    if (ready < 0)
        return false;
    if (ready == 0) {
        // A poll that times out sets no errno, so one is supplied for the message the caller
        // prints.
        Error::Last(ETIMEDOUT);
        return false;
    }
    // The socket also becomes ready when the connection attempt fails, so its own error decides.
    if (sock.error())
        return false;
    return sock.blocking(true);
}

void TyxaProbe::SendStats(Socket &s, const NetAddr &peer) {
    Assert(s.fd() >= 0);
    std::cerr << SrcLoc() << "sending stats to " << peer << std::endl;
    const std::string image =
        ProbeImageOLog::Image(TheProbeStatMgr, ProbeLink::AddrText(peer).c_str());
    const int size = static_cast<int>(image.size());
    if (image.size() >= static_cast<size_t>(TheImageCapacity)) {
        Error::Last(EMSGSIZE);
        ReportError();
    } else if (!s.blocking(true) || !SetIoTimeouts(s, TheProbeOpts.statsExchangeTout.value())) {
        ReportError();
    } else if (const int written = s.write(image.data(), size); written < size) {
        // a blocking send stops short only when its time-out ran out
        if (written >= 0)
            Error::Last(ETIMEDOUT);
        ReportError();
    }
    s.close();
}

bool TyxaProbe::ExpandHosts(const StrArrOpt &items, Array<NetAddr> &addrs) {
    String bad;
    if (ExpandHostRanges(items, HostNames::allowed, addrs, bad))
        return true;
    std::cerr << ThePrgName << ": malformed host address: `" << bad << std::endl;
    return false;
}

TyxaProbe::TyxaProbe() {
    Assert(!TheTyxaProbe);
    TheTyxaProbe = this;
    Array<OptGrp *> groups;
    groups.append(&TheProbeOpts);
    theCmdLine.configure(groups);
}

TyxaProbe::~TyxaProbe() {
    TheTyxaProbe = nullptr;
}

int TyxaProbe::run(const int argc, const char *const argv[]) {
    theProgName = argc > 0 && argv[0] ? argv[0] : "?";
    ThePrgName = theProgName;
    ConfigureConsoleStreams();
    if (!theCmdLine.parse(argc, argv) || !TheProbeOpts.validate())
        return -1;
    Clock::Update();
    configure();
    reportCfg();
    // interrupts end the phases as the duration would, and a blocked exchange read returns
    StopSignals::Install();
    start();
    while (!isOver) {
        step(nullptr);
        if (StopSignals::Caught()) {
            StopSignals::Clear();
            cancelAlarms();
            endPhases(false);
        }
    }
    TheProbeStatMgr.report(std::cout);
    std::cout.flush();
    return 0;
}

void TyxaProbe::configure() {
    RedirectConsoleTo(TheProbeOpts.console.value());
    configureFds();
    makeAgents();
}

void TyxaProbe::configureFds() {
    if (InstallScanner(TheProbeOpts.fileScan.make(), RaiseFdLimit()) < 1)
        ExitWithSystemError();
    TheFileScanner->ticker(this);
}

void TyxaProbe::makeAgents() {
    if (!theLclAddrs.addIfaces()) {
        std::cerr << theProgName
                  << ": cannot get a list of all available addresses: " << Error::Last()
                  << std::endl;
        exitOnCfgError();
    }
    if (!ExpandHosts(TheProbeOpts.clients, theCltHosts) ||
        !ExpandHosts(TheProbeOpts.servers, theSrvHosts))
        exitOnCfgError();
    theLclCltHosts = theLclAddrs.select(theCltHosts);
    theLclSrvHosts = theLclAddrs.select(theSrvHosts);

    if (theLclCltHosts.empty() && theLclSrvHosts.empty()) {
        std::cerr << theProgName << ": no specified host addresses match local addresses" << '\n';
        reportAddrs(std::cerr);
        exitOnSetupError();
    }

    for (int i = 0; i < theSrvHosts.count(); ++i) {
        if (theSrvHosts[i].port() < 0) {
            std::cerr << theSrvHosts[i] << ": server address lacks port number" << std::endl;
            exitOnCfgError();
        }
    }

    for (int s = 0; s < theLclSrvHosts.count(); ++s) {
        theSrvs.push_back(std::make_unique<ProbeSrv>(theLclSrvHosts[s]));
        theAgents.append(theSrvs.back().get());
    }
    const Time &contactTout = TheProbeOpts.contactTout.value();
    for (int c = 0; c < theLclCltHosts.count(); ++c) {
        for (int s = 0; s < theSrvHosts.count(); ++s) {
            theClts.push_back(
                std::make_unique<ProbeClt>(theLclCltHosts[c], theSrvHosts[s], contactTout));
            theAgents.append(theClts.back().get());
        }
    }

    if (!theLclSrvHosts.empty())
        TheProbeStatMgr.addLinks(theCltHosts, theLclSrvHosts);
    if (!theLclCltHosts.empty())
        TheProbeStatMgr.addLinks(theLclCltHosts, theSrvHosts);
}

static void PrintAddrs(std::ostream &os, const Array<NetAddr> &addrs) {
    for (int i = 0; i < addrs.count(); ++i)
        os << ' ' << addrs[i];
}

void TyxaProbe::reportAddrs(std::ostream &os) const {
    os << "all client host addresses:";
    TheProbeOpts.clients.report(os) << '\n';
    os << "local client addresses: ";
    PrintAddrs(os, theLclCltHosts);
    os << '\n' << '\n';
    os << "all server host addresses:";
    TheProbeOpts.servers.report(os) << '\n';
    os << "local server addresses: ";
    PrintAddrs(os, theLclSrvHosts);
    os << '\n' << '\n';
    os << "all local addresses: ";
    if (!theLclAddrs.empty())
        os << ' ';
    theLclAddrs.print(os);
    os << std::endl;
}

void TyxaProbe::reportCfg() const {
    std::clog << theProgName << ": ";
    theCmdLine.reportCommand(std::clog) << '\n';
    std::clog << theProgName << ": ";
    theCmdLine.reportConfiguration(std::clog) << '\n';
    std::clog.flush();
}

void TyxaProbe::start() {
    const Time &duration = TheProbeOpts.duration.value();
    // With no known duration no alarm is set here, and the phases last until an interrupt.
    if (duration.known())
        sleepFor(duration);
    for (int i = 0; i < theAgents.count(); ++i) {
        Clock::Update();
        theAgents[i]->start();
    }
}

void TyxaProbe::step(const Time *limit) {
    Clock::Update(false);
    Time wait;
    bool bounded = false;
    if (TheAlarmClock.hasAlarms()) {
        wait = TheAlarmClock.timeLeft();
        bounded = true;
    }
    // The wait is the shorter of the time to the next alarm and the caller's limit; with neither,
    // the scanner gets a null time-out.
    if (limit && (!bounded || *limit < wait)) {
        wait = *limit;
        bounded = true;
    }
    // A wait of 300 microseconds becomes 1000, while a wait of zero stays zero, so that
    // collectStats() can step without waiting.
    if (bounded && Time(0, 0) < wait && wait < Time(0, 1000))
        wait = Time(0, 1000);
    const int result = TheFileScanner->scan(0, bounded ? &wait : nullptr);
    if (isOver)
        return;
    // A scan cut short by a signal is no failure: the step completes and run() then sees the
    // interrupt flag.
    if (result < 0 && errno != EINTR) {
        std::cerr << theProgName << ": fatal error: " << Error::Last() << std::endl;
        exitOnCfgError();
    }
    // Transactions that finished during the scan have given up their descriptors, so paused
    // listeners get another try after each scan.
    for (auto &srv : theSrvs)
        srv->resumeAccepting();
    Clock::Update();
}

void TyxaProbe::beginCycle(int) {
    Clock::Update(false);
}

void TyxaProbe::wakeUp(const Alarm &alarm) {
    AlarmUser::wakeUp(alarm);
    endPhases(true);
}

// A lingering run comes here twice: the first call starts the exchange and sets an alarm, and the
// second, from that alarm or an interrupt, takes the isExchanging branch and ends the run.
void TyxaProbe::endPhases(const bool mayLinger) {
    if (isExchanging) {
        std::clog << "stats exchange timeout" << std::endl;
        isOver = true;
        return;
    }
    if (!theCltHosts.empty())
        collectStats();
    else
        stopAgents();
    // remote clients may still ask this copy's servers
    const bool remoteClts = theLclCltHosts.count() < theCltHosts.count();
    // Lingering needs a local server and clients that may run elsewhere. With two clients listed
    // and one of them local, 1 < 2 and the copy waits; with both local it ends at once. An empty
    // client list says nothing about who may ask, so the copy waits then too.
    if (!mayLinger || theLclSrvHosts.empty() || (!theCltHosts.empty() && !remoteClts)) {
        isOver = true;
        return;
    }
    sleepFor(TheProbeOpts.statsExchangeTout.value());
}

void TyxaProbe::stopAgents() {
    // Set before the broadcast, so a further call of endPhases() from here on counts as the
    // exchange timing out.
    isExchanging = true;
    Broadcast(ThePhasesEndChannel, BcastRcver::ieNone);
}

bool TyxaProbe::isLocalSrv(const NetAddr &srv) const {
    for (int i = 0; i < theLclSrvHosts.count(); ++i) {
        if (theLclSrvHosts[i] == srv)
            return true;
    }
    return false;
}

void TyxaProbe::collectStats() {
    stopAgents();
    const Time noWait(0, 0);
    for (int i = 0; i < theSrvHosts.count() && !isOver; ++i) {
        // the statistics of local servers are here already
        if (isLocalSrv(theSrvHosts[i]))
            continue;
        collectFrom(theSrvHosts[i]);
        // Peers may be collecting from this copy at the same time. A step without waiting between
        // two servers lets the local listeners answer them, which they cannot do while
        // collectFrom() blocks.
        step(&noWait);
    }
}

void TyxaProbe::collectFrom(const NetAddr &srv) {
    const Time &tout = TheProbeOpts.statsExchangeTout.value();
    Socket sock;
    if (!sock.create())
        ExitWithSystemError();
    const auto skip = [&](const char *why) {
        std::cerr << SrcLoc() << srv << ": " << why << ": " << Error::Last() << "; skipped"
                  << std::endl;
        sock.close();
    };
    if (!ConnectWithin(sock, srv, tout) || !SetIoTimeouts(sock, tout))
        return skip("cannot connect to collect stats");

    static const char TheRequest[4] = {'\xFF', '\xFF', '\xFF', '\xFF'};
    if (sock.write(TheRequest, sizeof(TheRequest)) != sizeof(TheRequest))
        return skip("cannot send stats request");

    std::vector<char> buf(TheImageCapacity);
    int size = 0;
    const Time deadline = Time::Now() + tout;
    while (size < TheImageCapacity) {
        const int n = sock.read(buf.data() + size, TheImageCapacity - size);
        if (n < 0 && errno == EAGAIN)
            Error::Last(ETIMEDOUT); // the receive time-out ran out
        if (n < 0)
            return skip("cannot read stats");
        if (n == 0)
            break;
        size += n;
        if (deadline < Time::Now()) {
            Error::Last(ETIMEDOUT);
            return skip("stats take too long");
        }
    }
    sock.close();
    if (size >= TheImageCapacity) {
        std::cerr << SrcLoc() << srv << ": stats answer is too large; skipped" << std::endl;
        return;
    }

    const std::string image(buf.data(), static_cast<size_t>(size));
    if (!TheProbeStatMgr.loadImage(image, ProbeLink::AddrText(srv).c_str()))
        std::cerr << SrcLoc() << srv << ": unreadable stats; skipped" << std::endl;
}
