#include "app/TyxaApp.h"

#include "app/AddrMapSymCfg.h"
#include "app/PhaseCfgFiller.h"
#include "app/ServerSymContentCfg.h"
#include "app/StatsSampleCfgFiller.h"
#include "base/ContTypeStat.h"
#include "base/OLogTimeStamp.h"
#include "runtime/AddrMap.h"
#include "runtime/AddrSubsts.h"
#include "runtime/Agent.h"
#include "runtime/BcastChannel.h"
#include "runtime/Comment.h"
#include "runtime/CommonOpts.h"
#include "runtime/ContentSel.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/ErrorMgr.h"
#include "runtime/HostCfg.h"
#include "runtime/HostMap.h"
#include "runtime/LogCat.h"
#include "runtime/RepHttpHdr.h"
#include "runtime/ReqHttpHdr.h"
#include "runtime/StatCycle.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/StatsSampleMgr.h"
#include "runtime/StatusNotifier.h"
#include "runtime/TyxaOLog.h"
#include "runtime/globals.h"
#include "runtime/httpDate.h"
#include "wkx/AddrMapSym.h"
#include "wkx/AgentArrayHostsIter.h"
#include "wkx/AgentSym.h"
#include "wkx/BenchSideSym.h"
#include "wkx/BenchSym.h"
#include "wkx/ExpressionSym.h"
#include "wkx/PhaseSym.h"
#include "wkx/ServerSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/WkxCtx.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "wkx/WkxNetAddrRange.h"
#include "wkx/WkxNetAddrSym.h"
#include "wkx/WkxParser.h"
#include "wkx/WkxPp.h"
#include "wkx/WkxSemx.h"
#include "wkx/recordMembers.h"
#include "xstd/AlarmClock.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/Error.h"
#include "xstd/FdLimits.h"
#include "xstd/FileLoc.h"
#include "xstd/FileScanner.h"
#include "xstd/NetIface.h"
#include "xstd/ResourceUsage.h"
#include "xstd/Rnd.h"
#include "xstd/RndPermut.h"
#include "xstd/Socket.h"
#include "xstd/gadgets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <new>
#include <sstream>

static String TheShutdownReason;
static bool TheStopping = false;
static volatile sig_atomic_t TheShutdownSignal = -1;
// the state the debug signals ask for (1: detailed) and the one in force
static volatile sig_atomic_t TheDebugWanted = 0;
static bool TheDebugApplied = false;
static DumpFlagsOpt::Flags TheSavedDumpFlags = {0, 0, 0, 0};
static int TheSavedVerbLevel = 0;
// the lines the handlers write, made before they are installed
static char TheShutdownLine[2][64];
static char TheDebugLine[2][96];
static constexpr int TheDebugSignal = SIGUSR1;
static bool TheFinalReportBusy = false;
static bool TheFinalReportDone = false;
static std::unique_ptr<char[]> TheMemoryReserve = std::make_unique<char[]>(16384);
static std::unique_ptr<StatCycle> TheStatCycle;
static std::unique_ptr<StatusNotifier> TheNotifier;
static std::unique_ptr<TyxaOLog> TheOwnSmplOLog;
// what the address and host maps point into, kept until the process ends
static std::vector<std::unique_ptr<AddrMapSymCfg>> TheAddrMapCfgs;
static std::vector<std::unique_ptr<ServerSymContentCfg>> TheSrvContentCfgs;
static std::vector<std::unique_ptr<ContentSel>> TheContentSels;

void ShutdownReason(const String &reason) {
    if (reason && !TheShutdownReason)
        TheShutdownReason = reason;
    TheStopping = true;
}

bool Stopping() {
    return TheStopping;
}

const String &TheShutdownReasonText() {
    return TheShutdownReason;
}

// the first write error of the program log, else of a sample log of its own
static Error LogWriteError() {
    if (TheOLog.writeError())
        return TheOLog.writeError();
    return TheSmplOLog ? TheSmplOLog->writeError() : Error();
}

void FinalReport() {
    if (TheFinalReportDone || TheFinalReportBusy)
        return;
    TheFinalReportBusy = true;
    TheStopping = true;
    Clock::Update(false);
    Comment(2) << "got " << TheOLogTimeStamp.theXactCount << " xactions and "
               << TheOLogTimeStamp.theErrCount << " errors" << endc;
    if (TheShutdownReason)
        Comment(0) << "shutdown reason: " << TheShutdownReason << endc;
    TheStatPhaseMgr.reportAll();
    TheOLog.close();
    if (TheSmplOLog)
        TheSmplOLog->close();
    if (const Error err = LogWriteError()) {
        std::cerr << ThePrgName << ": binary log incomplete; "
                  << (TheOLog.writeError() ? TheOLog.name() : TheSmplOLog->name()) << ": " << err
                  << std::endl;
    }
    TheFinalReportDone = true;
    TheFinalReportBusy = false;
}

static void WriteLine(const char *line) {
    size_t left = strlen(line);
    while (left > 0) {
        const ssize_t n = ::write(2, line, left);
        if (n <= 0)
            return;
        line += n;
        left -= static_cast<size_t>(n);
    }
}

// Handlers keep errno: a failed write must not change what the interrupted call reported.
static void ShutdownSignalHandler(const int s) {
    const int savedErrno = errno;
    TheShutdownSignal = s;
    WriteLine(TheShutdownLine[s == SIGINT ? 0 : 1]);
    errno = savedErrno;
}

static void DebugSignalHandler(int) {
    const int savedErrno = errno;
    const int wanted = TheDebugWanted ? 0 : 1;
    WriteLine(TheDebugLine[wanted]);
    TheDebugWanted = wanted;
    errno = savedErrno;
}

static void OutOfMemoryHandler() {
    TheMemoryReserve.reset();
    std::clog << "ran out of memory" << std::endl;
    ShutdownReason("insufficient memory");
    FinalReport();
    exitOnCfgError();
}

static void ExitHook() {
    ShutdownReason("fatal error");
    FinalReport();
}

static void Install(const int signo, void (*handler)(int)) {
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // no restart: a blocked scan returns so that the loop notices
    sa.sa_flags = 0;
    sigaction(signo, &sa, nullptr);
}

static void InstallSignalHandlers() {
    snprintf(TheShutdownLine[0], sizeof(TheShutdownLine[0]), "got shutdown signal (%d)\n", SIGINT);
    snprintf(TheShutdownLine[1], sizeof(TheShutdownLine[1]), "got shutdown signal (%d)\n", SIGTERM);
    snprintf(TheDebugLine[0], sizeof(TheDebugLine[0]),
             "got debug signal (%d) reverting to configured debugging level\n", TheDebugSignal);
    snprintf(TheDebugLine[1], sizeof(TheDebugLine[1]),
             "got debug signal (%d) detailed debugging enabled\n", TheDebugSignal);
    Install(SIGINT, ShutdownSignalHandler);
    Install(SIGTERM, ShutdownSignalHandler);
    Install(TheDebugSignal, DebugSignalHandler);
}

int TyxaApp::SafeguardLimit(const int n, const int fdLimit) {
    const int s = SocketLimit(n);
    return fdLimit >= 0 && fdLimit < s ? fdLimit : s;
}

bool TyxaApp::FakeHostAddrs(const StrArrOpt &entries, Array<int32_t> &addrs, String &badEntry) {
    for (int i = 0; i < entries.count(); ++i) {
        WkxNetAddrRange range;
        Array<NetAddr> hosts;
        if (!range.parse(entries.item(i)) || !range.toAddrs(hosts)) {
            badEntry = entries.item(i);
            return false;
        }
        for (int h = 0; h < hosts.count(); ++h) {
            const int32_t addr = hosts[h].addrN();
            if (addr == -1) {
                badEntry = entries.item(i);
                return false;
            }
            addrs.append(addr);
        }
    }
    return true;
}

Time TyxaApp::StepWait(const Time &idleWait, const bool hasAlarm, const Time &alarmLeft) {
    Time w = idleWait;
    if (hasAlarm)
        w = (w < Time(0, 0) || alarmLeft < w) ? alarmLeft : w;
    if (w > Time(0, 0) && w < Time(0, 1000))
        w = Time(0, 1000);
    return w;
}

void TyxaApp::KeepServing(const bool force) {
    static const Time servingIdleTout(300, 0);
    if (force || TheOpts.idleTout.value() < Time(0, 0))
        TheOpts.idleTout.set(servingIdleTout);
}

TyxaApp::TyxaApp() {
    theChannels.append(ThePhasesEndChannel);
}

TyxaApp::~TyxaApp() {
    stopListen();
    for (auto &agent : theAgents)
        agent.reset();
    theAgents.clear();
}

int TyxaApp::ExitStatus(const int status) {
    if (status != 0)
        return status;
    FinalReport();
    const Error err = LogWriteError();
    return err ? err.no() : 0;
}

int TyxaApp::run(const int argc, const char *const argv[]) {
    ThePrgName = argc > 0 && argv[0] ? argv[0] : "?";
    Clock::Update();
    if (!handleCmdLine(argc, argv))
        return -1;
    configure(TheOpts.config.value());

    Clock::Update();
    begin();
    createAgents();
    reportCfg();
    logCfg();

    // the agents keep copies of their records; the texts go
    theCfgText = String();

    storeState();
    TheOLog.flush(TheOLog.size());
    if (TheSmplOLog && TheSmplOLog != &TheOLog)
        TheSmplOLog->flush(TheSmplOLog->size());

    InstallSignalHandlers();

    Clock::Update();
    startServices();
    Clock::Update();
    startAgents();
    Clock::Update();

    while (!shouldStop())
        step();

    reportRUsage();
    storeState();
    return 0;
}

bool TyxaApp::handleCmdLine(const int argc, const char *const argv[]) {
    Array<OptGrp *> groups;
    getOpts(groups);
    theCmdLine.configure(groups);
    if (!theCmdLine.parse(argc, argv))
        return false;
    for (int i = 0; i < groups.count(); ++i) {
        if (!groups[i]->validate())
            return false;
    }
    // identifiers: the space first, then every deferred "unique" value
    if (!TheOpts.uniqueWorld.value())
        UniqId::Space(TheOpts.localRngSeed.value());
    theCmdLine.substUniques();
    return true;
}

void TyxaApp::getOpts(Array<OptGrp *> &groups) {
    groups.append(&TheOpts);
}

void TyxaApp::configure(const String &fname) {
    Assert(fname);
    for (int i = 0; i < TheOpts.cfgDirs.count(); ++i)
        WkxPp::TheDirs.append(TheOpts.cfgDirs.item(i));
    WkxPp pp(fname);
    WkxParser parser(pp, WkxSemx::TheSemantics);
    parser.parse();
    WkxSemx::substUniques();
    Assert(TheRootCtx);
    std::ostringstream os;
    os << std::fixed << std::setprecision(2);
    TheRootCtx->print(os, "");
    theCfgText = os.str().c_str();
}

void TyxaApp::begin() {
    Socket::Configure();
    configureLogs();
    configureRndGens();
    ReqHttpHdr::Configure();
    RepHttpHdr::Configure();
    startListen();
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    configureFds();
    configureHosts();
    TheStatCycle = std::make_unique<StatCycle>();
    TheStatCycle->period(TheOpts.statsCycle.value());
    configurePhases();
    if (WkxSemx::TheStatsSamples.count())
        TheStatsSampleMgr.configure(StatsSampleCfgFiller::FillAll(WkxSemx::TheStatsSamples));
    configureNotifier();
    std::atexit(ExitHook);
    std::set_new_handler(OutOfMemoryHandler);
}

void TyxaApp::configureLogs() {
    const String &console = TheOpts.console.value();
    if (console && console != "-" && redirectConsole(console.cstr()) != ConsoleRedirect::done) {
        std::cerr << ThePrgName << ": cannot redirect console output to '" << console
                  << "': " << Error::Last() << std::endl;
        exitOnCfgError();
    }
    configureStream(std::cout, 2);
    configureStream(std::cerr, 2);
    configureStream(std::clog, 2);
    if (TheOpts.log.value()) {
        createBinLog(TheOLog, TheOpts.log.value(), TheOpts.logBufSize);
        TheOLog.period(Time(5, 0));
    }
    if (TheOpts.sampleLog.value()) {
        TheOwnSmplOLog = std::make_unique<TyxaOLog>();
        TheSmplOLog = TheOwnSmplOLog.get();
        createBinLog(*TheSmplOLog, TheOpts.sampleLog.value(), TheOpts.sampleLogBufSize);
    } else {
        TheSmplOLog = &TheOLog;
        TheOpts.sampleLog.set(TheOpts.log.value());
        TheOpts.sampleLogBufSize.set(TheOpts.logBufSize.value());
    }
    TheVerbLevel = TheOpts.verbLvl.value();
}

void TyxaApp::createBinLog(TyxaOLog &log, const String &fname, SizeOpt &bufSize) {
    // the buffer doubles past the size asked for and must stay within 32 bits
    if (bufSize.value() >= (1 << 30)) {
        std::cerr << ThePrgName
                  << ": binary log buffer size must be below 1GB; got: " << bufSize.value()
                  << " bytes for " << fname << std::endl;
        exitOnCfgError();
    }
    // Created and emptied without following a link, and without waiting for a reader of
    // a FIFO; the stream then opens the same file without creating or emptying anything,
    // which the inode comparison proves. Devices such as /dev/null take a log too.
    const int fd = ::open(fname.cstr(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK, 0644);
    auto os = std::make_unique<std::fstream>();
    bool same = false;
    struct stat byFd, byName;
    if (fd >= 0 && ::fstat(fd, &byFd) == 0 && !S_ISREG(byFd.st_mode) && !S_ISCHR(byFd.st_mode)) {
        ::close(fd);
        std::cerr << ThePrgName << ": cannot create binary log; " << fname
                  << ": not a regular file or character device" << std::endl;
        exitOnCfgError();
    }
    if (fd >= 0) {
        os->open(fname.cstr(), std::ios::binary | std::ios::in | std::ios::out);
        same = *os && ::fstat(fd, &byFd) == 0 && ::lstat(fname.cstr(), &byName) == 0 &&
               (S_ISREG(byName.st_mode) || S_ISCHR(byName.st_mode)) &&
               byFd.st_dev == byName.st_dev && byFd.st_ino == byName.st_ino;
        if (!same && *os)
            Error::Last(ELOOP);
        ::close(fd);
    }
    if (!same) {
        std::cerr << ThePrgName << ": cannot create binary log; " << fname << ": " << Error::Last()
                  << std::endl;
        exitOnCfgError();
    }
    log.stream(fname, std::move(os));
    if (bufSize.value() > log.capacity())
        log.capacity(bufSize.value());
    bufSize.set(log.capacity());
}

void TyxaApp::configureRndGens() {
    TheGlbPermut->reseed(TheOpts.globalRngSeed.value());
    TheLclPermut->reseed(TheOpts.localRngSeed.value());
    RndGen::TheDefSeed = TheLclPermut->permute(TheOpts.localRngSeed.value(), 0);
    TheGroupId = UniqId::Create();
}

void TyxaApp::configureFds() {
    const int limit = UsableFdLimit(setFdLimit(getMaxFdLimit()));
    const int n = InstallScanner(TheOpts.fileScan.make(), limit);
    if (n < 1)
        TheErrorMgr.reportFatal(FileLoc(__FILE__, __LINE__), errZeroFdLimit, logCat());
    TheFileScanner->ticker(this);
    theSafeguard = SafeguardLimit(n, TheOpts.fdLimit.value());
    Socket::TheLimit = theSafeguard;
    TheOpts.fdLimit.set(theSafeguard);
}

void TyxaApp::configureHosts() {
    Array<const AddrMapCfg *> maps;
    for (int i = 0; i < WkxSemx::TheAddrMaps.count(); ++i) {
        TheAddrMapCfgs.push_back(std::make_unique<AddrMapSymCfg>(
            *symAs<AddrMapSym>(WkxSemx::TheAddrMaps[i].get(), "AddrMap")));
        maps.append(TheAddrMapCfgs.back().get());
    }
    TheAddrMap->configure(maps);

    Array<Array<NetAddr>> groups;
    for (int i = 0; i < WkxSemx::TheSubstGroups.count(); ++i) {
        const WkxArraySym &group = symAs<WkxArraySym>(*WkxSemx::TheSubstGroups[i], "Array");
        Array<NetAddr> addrs;
        for (int a = 0; a < group.count(); ++a)
            addrs.append(symAs<ExpressionSym>(*group.item(a), "Expression").netAddr());
        groups.append(std::move(addrs));
    }
    TheAddrSubsts->configure(groups);

    int srvCount = 0;
    for (AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, "Server"); i; ++i)
        ++srvCount;
    *TheHostMap = HostMap(srvCount);

    // one selection per server record, in record order
    const ServerSym *lastSym = nullptr;
    for (AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, "Server"); i; ++i) {
        const ServerSym *sym = symAs<ServerSym>(i.typedAgent(), "Server");
        if (sym == lastSym)
            continue;
        lastSym = sym;
        TheSrvContentCfgs.push_back(std::make_unique<ServerSymContentCfg>(*sym));
        TheContentSels.push_back(std::make_unique<ContentSel>());
        TheContentSels.back()->configure(*TheSrvContentCfgs.back());
        Assert(TheContentSels.size() <= static_cast<size_t>(srvCount));
    }

    lastSym = nullptr;
    size_t selIdx = 0;
    for (AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, "Server"); i; ++i) {
        const ServerSym *sym = symAs<ServerSym>(i.typedAgent(), "Server");
        if (lastSym && sym != lastSym)
            ++selIdx;
        lastSym = sym;
        const NetAddr &host = i.host();
        if (host.isDomainName()) {
            std::cerr << FileLoc(__FILE__, __LINE__)
                      << "server host address must be an IP, got: " << host << std::endl;
            exitOnCfgError();
        }
        int idx = -1;
        if (TheHostMap->find(host, idx)) {
            std::cerr << FileLoc(__FILE__, __LINE__) << "server address " << host
                      << " repeated twice!" << std::endl;
            exitOnCfgError();
        }
        Assert(selIdx < TheContentSels.size());
        HostCfg *cfg = TheHostMap->add(idx, host);
        cfg->theContent = TheContentSels[selIdx].get();
        if (!TheAddrMap->hasAddr(host))
            TheAddrMap->add(host);
    }
}

void TyxaApp::configurePhases() {
    if (!WkxSemx::ThePhases.count()) {
        std::cerr << ThePrgName
                  << ": warning: no run phases were specified; generating and using default phase"
                  << std::endl;
        auto dflt = std::make_unique<PhaseSym>();
        dflt->setLoc(FileLoc("-", 1));
        dflt->setName("dflt");
        WkxSemx::ThePhases.append(std::move(dflt));
    }
    const StatPhase *prev = nullptr;
    for (int i = 0; i < WkxSemx::ThePhases.count(); ++i) {
        const PhaseSym *sym = symAs<PhaseSym>(WkxSemx::ThePhases[i].get(), "Phase");
        auto phase = std::make_unique<StatPhase>();
        phase->configure(PhaseCfgFiller::Fill(*sym), prev);
        prev = phase.get();
        TheStatPhaseMgr.add(std::move(phase));
    }
}

void TyxaApp::configureNotifier() {
    const NetAddr &addr = TheOpts.notify.value();
    if (!addr)
        return;
    TheNotifier = std::make_unique<StatusNotifier>(TheOpts.label.value(), addr);
    if (TheNotifier->active())
        TheStatCycle->owner(TheNotifier.get());
    else
        TheNotifier.reset();
}

void TyxaApp::createAgents() {
    createAliases();
    getLocalAddrs();

    const AgentSym *copied = nullptr;
    std::shared_ptr<const AgentSym> copy;
    for (AgentArrayHostsIter i(WkxSemx::TheAgents, &theLclAddrs, theAgentType); i; ++i) {
        if (i.typedAgent() != copied) {
            copied = i.typedAgent();
            copy = AgentSymCfg::Copy(*copied);
        }
        theAgentCfgs.emplace_back(copy, i.host());
    }

    const Time start = TheClock.time();
    Time lastReport = start;
    for (size_t a = 0; a < theAgentCfgs.size(); ++a) {
        makeAgent(theAgentCfgs[a]);
        Clock::Update(false);
        if (TheClock.time() - lastReport >= Time(5, 0)) {
            lastReport = TheClock.time();
            Comment(5) << "created " << std::setw(6) << theAgents.size() << " out of "
                       << theAgentCfgs.size() << " agents so far" << endc;
        }
    }

    if (theAgents.empty()) {
        std::cerr << ThePrgName << ": no " << theAgentType << " matches local interface addresses"
                  << '\n';
        WkxNetAddrArraySym all;
        for (AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, theAgentType); i; ++i) {
            Assert(i.hostSym());
            all.add(*i.hostSym(), -1);
        }
        std::cerr << theAgentType << " addresses:";
        all.print(std::cerr, "") << '\n';
        std::cerr << "local addresses: ";
        printAddrs(std::cerr, theLclAddrs) << std::endl;
        exitOnCfgError();
    }
}

std::ostream &TyxaApp::printAddrs(std::ostream &os, const Array<int32_t> &addrs) const {
    for (int i = 0; i < addrs.count(); ++i) {
        in_addr a;
        a.s_addr = static_cast<in_addr_t>(addrs[i]);
        os << (i ? " " : "") << NetAddr(a, -1);
    }
    return os;
}

void TyxaApp::createAliases() {
    std::ostringstream reason;
    makeAliases(reason);
    if (!reason.str().empty())
        Comment(5) << "fyi: " << reason.str() << "; will not attempt to create agent addresses"
                   << endc;
    // read again, new aliases included
    theLclAddrs.count(0);
}

void TyxaApp::makeAliases(std::ostream &reason) {
    const BenchSym *bench = symAs<BenchSym>(WkxSemx::TheBench.get(), "Bench");
    if (!bench) {
        reason << "no bench selected with use()";
        return;
    }
    const BenchSideSym *side = bench->side(sideName());
    Array<NetAddr> hostAddrs;
    if (side && !side->hostAddrs(hostAddrs))
        hostAddrs.count(0);
    if (hostAddrs.empty()) {
        reason << "no real host addresses for " << theAgentType << " side specified";
        return;
    }
    Array<const WkxNetAddrSym *> agentAddrs;
    for (AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, theAgentType); i; ++i) {
        Assert(i.hostSym());
        agentAddrs.append(i.hostSym());
    }
    if (agentAddrs.empty()) {
        reason << "no " << theAgentType << " agents found";
        return;
    }
    theAgentAddrMask = side->addrMaskSym();
    if (!theAgentAddrMask) {
        reason << "no address mask for " << theAgentType << " agents";
        return;
    }
    if (!theAgentAddrMask->ifName()) {
        reason << "no interface name for address mask for " << theAgentType << " agents";
        return;
    }
    if (agentAddrs.count() % hostAddrs.count() != 0) {
        reason << "the number of virtual agent addresses (" << agentAddrs.count()
               << ") is not divisible by the number of "
               << "real host addresess (" << hostAddrs.count() << ")";
        return;
    }

    const int agentsPerHost = agentAddrs.count() / hostAddrs.count();
    getLocalAddrs();
    int made = 0;
    for (int k = 0; k < hostAddrs.count(); ++k) {
        if (isLocal(hostAddrs[k].addrN()))
            made += makeHostAliases(k, agentsPerHost, agentAddrs);
    }
    if (made > 0) {
        Comment(6) << "fyi: created " << made << " agent addresses total" << endc;
        return;
    }
    std::cerr << ThePrgName << ": no specified host addresses match local addresses" << '\n'
              << "host addresses:";
    for (int k = 0; k < hostAddrs.count(); ++k)
        std::cerr << ' ' << hostAddrs[k];
    std::cerr << '\n' << "local addresses: ";
    printAddrs(std::cerr, theLclAddrs) << std::endl;
    exitOnCfgError();
}

int TyxaApp::makeHostAliases(const int k, const int agentsPerHost,
                             const Array<const WkxNetAddrSym *> &agentAddrs) {
    Assert(theAgentAddrMask);
    const String ifName = theAgentAddrMask->ifName();
    Assert(ifName);
    int dfltSubnet = agentAddrs.count() <= 255 ? 24 : 16;
    theAgentAddrMask->subnet(dfltSubnet);

    NetIface iface;
    iface.name(ifName);
    if (iface.delAliases() < 0) {
        ReportError();
        std::cerr << ifName << ": error: failed to delete old aliases" << std::endl;
    }
    int aliasCount = 0;
    for (int i = 0; i < agentsPerHost && k * agentsPerHost + i < agentAddrs.count(); ++i) {
        const WkxNetAddrSym &sym = *agentAddrs[k * agentsPerHost + i];
        int bits = dfltSubnet;
        sym.subnet(bits);
        in_addr mask;
        mask.s_addr = htonl(bits <= 0 ? 0 : bits >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> bits));
        const NetAddr addr = sym.val();
        if (!iface.addAlias(addr, i, mask)) {
            ReportError();
            std::cerr << ifName << ": error: failed to create new alias (" << addr << "/" << bits
                      << ")" << std::endl;
            exitOnCfgError();
        }
        ++aliasCount;
    }
    AssertExit(aliasCount == agentsPerHost);
    return aliasCount;
}

bool TyxaApp::isLocal(const int32_t addr) const {
    for (int i = 0; i < theLclAddrs.count(); ++i) {
        if (theLclAddrs[i] == addr)
            return true;
    }
    return false;
}

void TyxaApp::getLocalAddrs() {
    if (TheOpts.fakeHosts.count()) {
        String bad;
        if (!FakeHostAddrs(TheOpts.fakeHosts, theLclAddrs, bad)) {
            std::cerr << ThePrgName << ": cannot convert fake host `" << bad
                      << "' to an IP address or range" << std::endl;
            exitOnCfgError();
        }
        return;
    }
    Array<NetAddr> addrs;
    if (!getIfaceAddrs(addrs, String())) {
        std::cerr << ThePrgName
                  << ": cannot get a list of all available network interfaces: " << Error::Last()
                  << std::endl;
        exitOnCfgError();
    }
    for (int i = 0; i < addrs.count(); ++i)
        theLclAddrs.append(addrs[i].addrN());
}

void TyxaApp::reportCfg() {
    theCmdLine.reportCommand(Comment(1)) << endc;
    theCmdLine.reportConfiguration(Comment(2)) << endc;
    TheStatPhaseMgr.reportCfgHeader(Comment(2) << "Phases:" << '\n') << endc;
    TheStatsSampleMgr.report(Comment(2) << "StatsSamples:" << '\n') << endc;
    Comment(2) << "FDs: " << getCurFdLimit() << " out of " << getMaxFdLimit()
               << " FDs can be used; safeguard limit: " << theSafeguard << endc;
    reportRUsage();
    Comment(1) << "group-id: " << TheGroupId << " pid: " << getpid() << endc;
    TheOLog.begEntry(lgGroupId);
    TheGroupId.store(TheOLog);
    TheOLog.endEntry();
    const Time now = TheClock.time();
    HttpDatePrint(Comment(0) << "current time: " << now << " or ", now) << endc;
}

void TyxaApp::reportRUsage() const {
    ResourceUsage::Current().print(Comment(5) << "resource usage: " << '\n', "\t") << endc;
}

void TyxaApp::logCfg() {
    TheOLog.begEntry(lgCfgText);
    TheOLog.puts(theCfgText);
    TheOLog.endEntry();
    Comment(5) << "fyi: WKX configuration stored (" << theCfgText.len() << "bytes)" << endc;
    TheOLog.begEntry(lgContTypeKinds);
    ContTypeStat::StoreKinds(TheOLog);
    TheOLog.endEntry();
    Broadcast(TheLogCfgChannel, TheOLog);
}

void TyxaApp::storeState() {
    ++theLogStateCount;
    logState(TheOLog);
    Comment(5) << "fyi: current state (" << theLogStateCount << ") stored" << endc;
}

void TyxaApp::logState(OLog &log) {
    log.begEntry(lgAppState);
    log.putInt(theLogStateCount);
    log.endEntry();
    Broadcast(TheLogStateChannel, log);
}

void TyxaApp::startServices() {
    TheStatPhaseMgr.start();
    TheStatCycle->start();
}

void TyxaApp::startAgents() {
    Comment(1) << "starting " << theAgents.size() << " HTTP agents..." << endc;
    for (auto &agent : theAgents)
        agent->start();
}

void TyxaApp::addAgent(std::unique_ptr<Agent> agent) {
    Assert(agent);
    theAgents.push_back(std::move(agent));
}

void TyxaApp::step() {
    const Time &idleTout = TheOpts.idleTout.value();
    const Time idleWait = theIdle ? theIdleDeadline - TheClock.time() : idleTout;
    Clock::Update(false);
    const bool hasAlarm = TheAlarmClock.hasAlarms();
    const Time w = StepWait(idleWait, hasAlarm, hasAlarm ? TheAlarmClock.timeLeft() : Time());
    // without an alarm a negative wait means no limit, which no drift stands behind
    const bool unlimited = !hasAlarm && w < Time(0, 0);
    if (!unlimited)
        checkDrift(w);
    const int n = scan(unlimited ? nullptr : &w);
    if (TheStopping)
        return;
    if (n < 0 && errno != EINTR)
        TheErrorMgr.reportFatal(FileLoc(__FILE__, __LINE__), Error::Last(), logCat());
    applyDebugToggle();
    if (n != 0) {
        theIdle = false;
    } else if (!theIdle && idleTout >= Time(0, 0)) {
        theIdle = true;
        theIdleStart = TheClock.time();
        theIdleDeadline = theIdleStart + idleTout;
    }
    Clock::Update();
    if (n == 0 && theIdle && TheClock.time() >= theIdleDeadline)
        checkIdle(TheClock.time() - theIdleStart);
}

int TyxaApp::scan(const Time *limit) {
    const int32_t c = theScanCount;
    theScanCount = c == INT32_MAX ? 0 : c + 1;
    int n = 0;
    if (c % TheOpts.prioritySched.value() == 0) {
        n = TheFileScanner->scan(0, limit);
    } else {
        const Time noWait(0, 0);
        n = TheFileScanner->scan(2, &noWait);
    }
    if (n == 0)
        theScanCount = 0;
    return n;
}

void TyxaApp::checkDrift(const Time &wait) {
    const Time now = TheClock.time();
    if (!theDriftChecked) {
        theDriftChecked = true;
        theDriftLevel = Time::Msec(100);
        theLastDriftCheck = now;
    }
    if (wait < Time(0, 0)) {
        const Time lateness = Time(0, 0) - wait;
        if (lateness >= theDriftLevel) {
            if (TheErrorMgr.reportError(FileLoc(__FILE__, __LINE__), errTimingDrift, logCat()))
                Comment(1) << "record level of timing drift: " << lateness << "; last check was "
                           << (now - theLastDriftCheck) << " ago" << endc;
            theDriftLevel = lateness + lateness / 5.0;
        }
    }
    theLastDriftCheck = now;
}

void TyxaApp::applyDebugToggle() {
    const bool wanted = TheDebugWanted != 0;
    if (wanted == TheDebugApplied)
        return;
    if (wanted) {
        TheSavedDumpFlags = TheOpts.dump.flags();
        TheSavedVerbLevel = TheVerbLevel;
        TheOpts.dump.reset();
        TheVerbLevel = 2147483647;
    } else {
        TheOpts.dump.flags(TheSavedDumpFlags);
        TheVerbLevel = TheSavedVerbLevel;
    }
    TheDebugApplied = wanted;
}

void TyxaApp::checkIdle(const Time &idleTime) {
    const Time &idleTout = TheOpts.idleTout.value();
    if (idleTout >= Time(0, 0) && idleTime >= idleTout) {
        Comment(0) << "was idle for at least " << idleTime << endc;
        ShutdownReason("inactivity timeout");
    }
}

void TyxaApp::noteMsgStrEvent(BcastChannel *ch, const char *str) {
    Assert(ch == ThePhasesEndChannel);
    // with an idle time-out the cold phase runs until the program is idle
    if (TheOpts.idleTout.value() >= Time(0, 0))
        return;
    ShutdownReason(str);
}

bool TyxaApp::shouldStop() {
    if (TheStopping)
        return true;
    if (Socket::TheOpenCount >= Socket::TheLimit) {
        Comment(0) << "active file descriptors: " << Socket::TheOpenCount
                   << "; limit: " << Socket::TheLimit << endc;
        ShutdownReason("dangerously low on file descriptors");
        return true;
    }
    if (TheShutdownSignal >= 0) {
        Comment(0) << "noticed shutdown signal (" << TheShutdownSignal << ")" << endc;
        ShutdownReason("got shutdown signal");
        return true;
    }
    return false;
}

void TyxaApp::beginCycle(int) {
    Clock::Update(false);
    theTickCount = 0;
}

void TyxaApp::endCycle() {}

bool TyxaApp::tick() {
    if (++theTickCount % 8 == 0)
        Clock::Update(false);
    return !TheStopping;
}
