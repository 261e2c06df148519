// Binds the interpreter's results to the runtime for a run: the address maps and their
// substitutes, the server hosts with their content selections, the phases, the statistics
// samples and cycle, the status notifier, and the run's own sample log.
#ifndef TYXA_APP_RUNBINDER_H
#define TYXA_APP_RUNBINDER_H

#include "xstd/NetAddr.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <memory>
#include <vector>

class AddrMapSymCfg;
class ContentSel;
class ServerSymContentCfg;
class StatCycle;
class StatusNotifier;
class TyxaOLog;

// Owns what the global maps and managers point into (the address map adapters, the
// content adapters and selections hung on the host map's entries), and keeps it until
// it goes. What a binding builds adds to what earlier ones built, which stays.
class RunBinder {
public:
    RunBinder();
    RunBinder(const RunBinder &) = delete;
    RunBinder &operator=(const RunBinder &) = delete;
    ~RunBinder();

    // the address maps, the address substitutes, and one host entry for each server
    // address with the content selection of its record; a configuration error ends the run
    void bindHosts();
    // one phase for each record, in order; a default one, with a warning, when none is given
    void bindPhases();
    void bindStatsSamples();
    void bindStatCycle(const Time &period);
    // a notifier at addr, when one is set and can be reached, becomes the cycle's owner
    void bindNotifier(const String &label, const NetAddr &addr);

    // after bindStatCycle
    StatCycle &statCycle();
    // a sample log of the run's own, apart from the program log; made on the first call
    TyxaOLog &ownSampleLog();

private:
    std::unique_ptr<StatCycle> theStatCycle;
    std::unique_ptr<StatusNotifier> theNotifier;
    std::unique_ptr<TyxaOLog> theOwnSampleLog;
    std::vector<std::unique_ptr<AddrMapSymCfg>> theAddrMapCfgs;
    std::vector<std::unique_ptr<ServerSymContentCfg>> theSrvContentCfgs;
    std::vector<std::unique_ptr<ContentSel>> theContentSels;
};

#endif
