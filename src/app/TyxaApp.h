// The application of every traffic program: options, configuration, logs, agents and
// the main loop. How it stops is ProcessStop's; what the run binds is RunBinder's.
#ifndef TYXA_APP_TYXAAPP_H
#define TYXA_APP_TYXAAPP_H

#include "app/AgentSymCfg.h"
#include "base/CmdLine.h"
#include "runtime/BcastRcver.h"
#include "xstd/Array.h"
#include "xstd/FileScanTicker.h"
#include "xstd/LocalAddrs.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class Agent;
class OLog;
class OptGrp;
class TyxaOLog;

// A program derives from it, names its agents' record type and makes its agents.
// run() goes through start-up once, then steps until the first stop reason.
class TyxaApp : public FileScanTicker, public BcastRcver {
public:
    // the open sockets allowed: SocketLimit of n, lowered to a non-negative fdLimit
    static int SafeguardLimit(int n, int fdLimit);
    // the positive wait of a step is at least 1 ms
    static Time StepWait(const Time &idleWait, bool hasAlarm, const Time &alarmLeft);
    // For a program that serves others: the end of its phases does not stop it, 300 s
    // without traffic do. The idle_tout option becomes 300 s; unless forced, only when the
    // command line left it unset. Call before begin.
    static void KeepServing(bool force);

public:
    TyxaApp();
    TyxaApp(const TyxaApp &) = delete;
    TyxaApp &operator=(const TyxaApp &) = delete;
    ~TyxaApp() override;

    // 0 after an orderly stop, -1 for a rejected command line
    int run(int argc, const char *const argv[]);
    // After run, with the application gone: the final report, then the program's exit
    // status, which is the log's write error when an orderly run could not write its logs.
    static int ExitStatus(int status);

    void beginCycle(int readyCount) override;
    void endCycle() override;
    bool tick() override;

    void noteMsgStrEvent(BcastChannel *ch, const char *str) override;

    // for makeAgent: takes the agent
    void addAgent(std::unique_ptr<Agent> agent);

protected:
    virtual void begin();
    virtual void reportCfg();
    virtual void logCfg();
    virtual void step();
    virtual void startServices();
    virtual void startAgents();
    // the base appends the common options
    virtual void getOpts(Array<OptGrp *> &groups);
    virtual void checkIdle(const Time &idleTime);
    // builds one agent from cfg and gives it to addAgent
    virtual void makeAgent(const AgentSymCfg &cfg) = 0;
    virtual void logState(OLog &log);
    // "client", "server" or "proxy"
    virtual String sideName() const = 0;
    virtual int logCat() const = 0;

    bool handleCmdLine(int argc, const char *const argv[]);
    void configure(const String &fname);
    void createAgents();
    void storeState();

    void configureLogs();
    void createBinLog(TyxaOLog &log, const String &fname, class SizeOpt &bufSize);
    void configureRndGens();
    void configureFds();
    // the hosts of the run's binding, for set-ups that need them alone
    void configureHosts();
    void createAliases();
    void getLocalAddrs();
    void reportRUsage() const;
    bool shouldStop();
    int scan(const Time *limit);
    void checkDrift(const Time &wait);

    CmdLine theCmdLine;
    String theCfgText;
    LocalAddrs theLclAddrs;
    std::vector<AgentSymCfg> theAgentCfgs;
    std::vector<std::unique_ptr<Agent>> theAgents;
    String theAgentType;
    Time theIdleStart;
    Time theIdleDeadline;
    bool theIdle = false;
    uint32_t theTickCount = 0; // wraps: only its remainder is used
    int32_t theLogStateCount = 0;
    int32_t theScanCount = 0;
    int32_t theSafeguard = 0;
    bool theDriftChecked = false;
    Time theDriftLevel;
    Time theLastDriftCheck;
};

#endif
