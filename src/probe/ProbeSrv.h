// A probe server agent: listens on one local server address and serves every connection.
#ifndef TYXA_PROBE_PROBESRV_H
#define TYXA_PROBE_PROBESRV_H

#include "probe/ProbeAgent.h"
#include "probe/ProbeSrvXact.h"

#include <memory>
#include <vector>

// The listener stays open after the phases end, so that peers can still ask
// for statistics; connections accepted then serve nothing else.
class ProbeSrv : public ProbeAgent {
public:
    explicit ProbeSrv(const NetAddr &aLclHost);
    ~ProbeSrv() override;

    void start() override;
    void noteXactDone(ProbeXact *x) override;
    void noteReadReady(int fd) override;
    void noteInfoEvent(BcastChannel *ch, InfoEvent ev) override;

    // watches the listener again after the descriptor limit stopped it, once a
    // descriptor is free
    void resumeAccepting();

    int xactCount() const { return static_cast<int>(theXacts.size()); }
    bool paused() const { return isPaused; }

protected:
    // reports an accept failure that a peer or a busy host can cause; false for others
    bool survivable(const Error &err);

    std::vector<std::unique_ptr<ProbeSrvXact>> theXacts;
    // not watching the listener until a descriptor is freed
    bool isPaused = false;
};

#endif
