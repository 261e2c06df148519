// A probe client agent: one connection from a local client address to one server address.
#ifndef TYXA_PROBE_PROBECLT_H
#define TYXA_PROBE_PROBECLT_H

#include "probe/ProbeAgent.h"
#include "probe/ProbeCltXact.h"
#include "xstd/AlarmUser.h"
#include "xstd/Time.h"

#include <memory>

class ProbeLinkStat;

// A connection that ends after carrying traffic is replaced at once; a failed
// attempt, or a connection that carried nothing, waits the contact time-out.
class ProbeClt : public ProbeAgent, public AlarmUser {
public:
    ProbeClt(const NetAddr &aLclHost, const NetAddr &aRmtHost, const Time &aContactTout);
    ~ProbeClt() override;

    void start() override;
    void noteXactDone(ProbeXact *x) override;
    void noteWriteReady(int fd) override;
    void wakeUp(const Alarm &alarm) override;

    // the current connection; null while connecting or waiting
    const ProbeCltXact *xact() const { return theXact.get(); }

protected:
    void connect();
    void retryLater();
    ProbeLinkStat &stats() const;

    Time theContactTout;
    std::unique_ptr<ProbeCltXact> theXact;
};

#endif
