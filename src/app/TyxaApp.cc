#include "app/TyxaApp.h"

#include "app/AgentAliases.h"
#include "app/ProcessStop.h"
#include "app/RunBinder.h"
#include "base/ContTypeStat.h"
#include "base/UniqId.h"
#include "runtime/Agent.h"
#include "runtime/BcastChannel.h"
#include "runtime/Comment.h"
#include "runtime/CommonOpts.h"
#include "runtime/ConsoleSetup.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/ErrorMgr.h"
#include "runtime/RepHttpHdr.h"
#include "runtime/ReqHttpHdr.h"
#include "runtime/StatCycle.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/StatsSampleMgr.h"
#include "runtime/TyxaOLog.h"
#include "runtime/globals.h"
#include "runtime/httpDate.h"
#include "wkx/AgentArrayHostsIter.h"
#include "wkx/AgentSym.h"
#include "wkx/HostRanges.h"
#include "wkx/WkxCtx.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "wkx/WkxNetAddrSym.h"
#include "wkx/WkxParser.h"
#include "wkx/WkxPp.h"
#include "wkx/WkxSemx.h"
#include "xstd/AlarmClock.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/Error.h"
#include "xstd/FdLimits.h"
#include "xstd/FileLoc.h"
#include "xstd/FileScanner.h"
#include "xstd/ResourceUsage.h"
#include "xstd/Rnd.h"
#include "xstd/RndPermut.h"
#include "xstd/Socket.h"
#include "xstd/gadgets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

// Lives as long as the process: the final report closes its sample log after the
// application is gone, and set-ups that bind hosts through a passing application keep them.
static RunBinder TheRunBinder;

int TyxaApp::SafeguardLimit(const int n, const int fdLimit) {
    const int s = SocketLimit(n);
    return fdLimit >= 0 && fdLimit < s ? fdLimit : s;
}

Time TyxaApp::StepWait(const Time &idleWait, const bool hasAlarm, const Time &alarmLeft) {
    // A negative idle wait means no limit, so an alarm then decides alone; otherwise the shorter
    // wait wins. An overdue alarm gives a negative result, which checkDrift() reads as lateness.
    Time w = idleWait;
    if (hasAlarm)
        w = (w < Time(0, 0) || alarmLeft < w) ? alarmLeft : w;
    // Rounds a tiny wait up so that the loop does not spin: Time(0, 300) becomes Time(0, 1000).
    // Zero and negative waits pass unchanged.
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
    // noteMsgStrEvent() asserts that its events come from this channel, so another channel with
    // string events needs a change there too.
    theChannels.append(ThePhasesEndChannel);
}

TyxaApp::~TyxaApp() {
    // Listening ends first, so no broadcast arrives while the agents are being taken apart.
    stopListen();
    // Resetting one at a time destroys the agents in the order they were created, which clear()
    // alone does not promise.
    for (auto &agent : theAgents)
        agent.reset();
    theAgents.clear();
}

int TyxaApp::ExitStatus(const int status) {
    if (status != 0)
        return status;
    FinalReport();
    const Error err = ProcessStop::LogWriteError();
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

    ProcessStop::InstallSignalHandlers();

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
    // Runs after the whole command line is parsed, so a check may compare options whatever order
    // they were given in.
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
    // The preprocessor's search directories are in place before it is given the file.
    for (int i = 0; i < TheOpts.cfgDirs.count(); ++i)
        WkxPp::TheDirs.append(TheOpts.cfgDirs.item(i));
    WkxPp pp(fname);
    WkxParser parser(pp, WkxSemx::TheSemantics);
    parser.parse();
    // Precedes the print below, so the logged text is taken after the substitution.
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
    TheRunBinder.bindStatCycle(TheOpts.statsCycle.value());
    TheRunBinder.bindPhases();
    TheRunBinder.bindStatsSamples();
    TheRunBinder.bindNotifier(TheOpts.label.value(), TheOpts.notify.value());
    ProcessStop::InstallExitHooks();
}

void TyxaApp::configureLogs() {
    RedirectConsoleTo(TheOpts.console.value());
    ConfigureConsoleStreams();
    if (TheOpts.log.value()) {
        createBinLog(TheOLog, TheOpts.log.value(), TheOpts.logBufSize);
        TheOLog.period(Time(5, 0));
    }
    if (TheOpts.sampleLog.value()) {
        TheSmplOLog = &TheRunBinder.ownSampleLog();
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
    // Both permutations are reseeded before the next line draws on the local one; in the other
    // order the default seed would not follow the configured seed.
    TheGlbPermut->reseed(TheOpts.globalRngSeed.value());
    TheLclPermut->reseed(TheOpts.localRngSeed.value());
    RndGen::TheDefSeed = TheLclPermut->permute(TheOpts.localRngSeed.value(), 0);
    TheGroupId = UniqId::Create();
}

void TyxaApp::configureFds() {
    const int n = InstallScanner(TheOpts.fileScan.make(), RaiseFdLimit());
    if (n < 1)
        TheErrorMgr.reportFatal(SrcLoc(), errZeroFdLimit, logCat());
    TheFileScanner->ticker(this);
    theSafeguard = SafeguardLimit(n, TheOpts.fdLimit.value());
    Socket::TheLimit = theSafeguard;
    TheOpts.fdLimit.set(theSafeguard);
}

void TyxaApp::configureHosts() {
    TheRunBinder.bindHosts();
}

void TyxaApp::createAgents() {
    createAliases();
    getLocalAddrs();

    const AgentSym *copied = nullptr;
    std::shared_ptr<const AgentSym> copy;
    for (AgentArrayHostsIter i(WkxSemx::TheAgents, &theLclAddrs.numbers(), theAgentType); i; ++i) {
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
        theLclAddrs.print(std::cerr) << std::endl;
        exitOnCfgError();
    }
}

void TyxaApp::createAliases() {
    AgentAliases aliases(sideName(), theAgentType);
    std::ostringstream reason;
    if (aliases.plan(reason)) {
        getLocalAddrs();
        aliases.make(theLclAddrs);
    }
    if (!reason.str().empty())
        Comment(5) << "fyi: " << reason.str() << "; will not attempt to create agent addresses"
                   << endc;
    // read again, new aliases included
    theLclAddrs.clear();
}

void TyxaApp::getLocalAddrs() {
    if (TheOpts.fakeHosts.count()) {
        Array<NetAddr> fakes;
        String bad;
        if (!ExpandHostRanges(TheOpts.fakeHosts, HostNames::refused, fakes, bad)) {
            std::cerr << ThePrgName << ": cannot convert fake host `" << bad
                      << "' to an IP address or range" << std::endl;
            exitOnCfgError();
        }
        theLclAddrs.add(fakes);
        return;
    }
    if (!theLclAddrs.addIfaces()) {
        std::cerr << ThePrgName
                  << ": cannot get a list of all available network interfaces: " << Error::Last()
                  << std::endl;
        exitOnCfgError();
    }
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
    // The identifier goes to the binary log as well as the console, so that readers of the log
    // have it too.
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
    // Needs theCfgText, which run() empties once this has returned.
    TheOLog.puts(theCfgText);
    TheOLog.endEntry();
    Comment(5) << "fyi: WKX configuration stored (" << theCfgText.len() << "bytes)" << endc;
    TheOLog.begEntry(lgContTypeKinds);
    ContTypeStat::StoreKinds(TheOLog);
    TheOLog.endEntry();
    Broadcast(TheLogCfgChannel, TheOLog);
}

void TyxaApp::storeState() {
    // Counted before logging, so the state stored ahead of the loop is number 1 and the one after
    // it is number 2.
    ++theLogStateCount;
    logState(TheOLog);
    Comment(5) << "fyi: current state (" << theLogStateCount << ") stored" << endc;
}

void TyxaApp::logState(OLog &log) {
    log.begEntry(lgAppState);
    log.putInt(theLogStateCount);
    log.endEntry();
    // Sent once the entry is closed, so that listeners can write entries of their own to the same
    // log.
    Broadcast(TheLogStateChannel, log);
}

void TyxaApp::startServices() {
    TheStatPhaseMgr.start();
    TheRunBinder.statCycle().start();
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
    if (Stopping())
        return;
    if (n < 0 && errno != EINTR)
        TheErrorMgr.reportFatal(SrcLoc(), Error::Last(), logCat());
    ProcessStop::ApplyDebugToggle();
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
    // Wraps to zero by hand because overflowing a signed integer is undefined.
    theScanCount = c == INT32_MAX ? 0 : c + 1;
    int n = 0;
    // Every prioritySched-th scan is a full one that may wait; the rest pass 2 and return at once.
    // With a value of 4, counts 0 and 4 are full while 1 to 3 are not. The option must not be
    // zero.
    if (c % TheOpts.prioritySched.value() == 0) {
        n = TheFileScanner->scan(0, limit);
    } else {
        const Time noWait(0, 0);
        n = TheFileScanner->scan(2, &noWait);
    }
    // An empty result makes the next scan a full one. Without this, a quiet program would run
    // through several scans that do not wait.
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
            if (TheErrorMgr.reportError(SrcLoc(), errTimingDrift, logCat()))
                Comment(1) << "record level of timing drift: " << lateness << "; last check was "
                           << (now - theLastDriftCheck) << " ago" << endc;
            theDriftLevel = lateness + lateness / 5.0;
        }
    }
    theLastDriftCheck = now;
}

void TyxaApp::checkIdle(const Time &idleTime) {
    const Time &idleTout = TheOpts.idleTout.value();
    // A negative time-out turns idle shutdown off.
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
    // The event's text becomes the reason shown in the final report, unless one was recorded
    // earlier.
    ShutdownReason(str);
}

bool TyxaApp::shouldStop() {
    if (Stopping())
        return true;
    if (Socket::TheOpenCount >= Socket::TheLimit) {
        Comment(0) << "active file descriptors: " << Socket::TheOpenCount
                   << "; limit: " << Socket::TheLimit << endc;
        ShutdownReason("dangerously low on file descriptors");
        return true;
    }
    return ProcessStop::NoticeStopSignal();
}

void TyxaApp::beginCycle(int) {
    Clock::Update(false);
    // Restarting the count places the first refresh at the eighth tick of each cycle.
    theTickCount = 0;
}

void TyxaApp::endCycle() {}

bool TyxaApp::tick() {
    if (++theTickCount % 8 == 0)
        Clock::Update(false);
    return !Stopping();
}
