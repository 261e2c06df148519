#include "app/RunBinder.h"

#include "app/AddrMapSymCfg.h"
#include "app/PhaseCfgFiller.h"
#include "app/ServerSymContentCfg.h"
#include "app/StatsSampleCfgFiller.h"
#include "runtime/AddrMap.h"
#include "runtime/AddrSubsts.h"
#include "runtime/ContentSel.h"
#include "runtime/HostCfg.h"
#include "runtime/HostMap.h"
#include "runtime/StatCycle.h"
#include "runtime/StatPhase.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/StatsSampleMgr.h"
#include "runtime/StatusNotifier.h"
#include "runtime/TyxaOLog.h"
#include "runtime/globals.h"
#include "wkx/AddrMapSym.h"
#include "wkx/AgentArrayHostsIter.h"
#include "wkx/AgentSym.h"
#include "wkx/ExpressionSym.h"
#include "wkx/PhaseSym.h"
#include "wkx/ServerSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/WkxSemx.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"
#include "xstd/FileLoc.h"
#include "xstd/cfgMessage.h"

#include <iostream>

RunBinder::RunBinder() = default;

RunBinder::~RunBinder() = default;

void RunBinder::bindHosts() {
    Array<const AddrMapCfg *> maps;
    for (int i = 0; i < WkxSemx::TheAddrMaps.count(); ++i) {
        theAddrMapCfgs.push_back(std::make_unique<AddrMapSymCfg>(
            *symAs<AddrMapSym>(WkxSemx::TheAddrMaps[i].get(), "AddrMap")));
        maps.append(theAddrMapCfgs.back().get());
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
    const size_t firstSel = theContentSels.size();
    const ServerSym *lastSym = nullptr;
    for (AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, "Server"); i; ++i) {
        const ServerSym *sym = symAs<ServerSym>(i.typedAgent(), "Server");
        if (sym == lastSym)
            continue;
        lastSym = sym;
        theSrvContentCfgs.push_back(std::make_unique<ServerSymContentCfg>(*sym));
        theContentSels.push_back(std::make_unique<ContentSel>());
        theContentSels.back()->configure(*theSrvContentCfgs.back());
        Assert(theContentSels.size() - firstSel <= static_cast<size_t>(srvCount));
    }

    lastSym = nullptr;
    size_t selIdx = firstSel;
    for (AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, "Server"); i; ++i) {
        const ServerSym *sym = symAs<ServerSym>(i.typedAgent(), "Server");
        if (lastSym && sym != lastSym)
            ++selIdx;
        lastSym = sym;
        const NetAddr &host = i.host();
        if (host.isDomainName()) {
            cfgMessage(SrcLoc()) << "server host address must be an IP, got: " << host;
            cfgExit();
        }
        int idx = -1;
        if (TheHostMap->find(host, idx)) {
            cfgMessage(SrcLoc()) << "server address " << host << " repeated twice!";
            cfgExit();
        }
        Assert(selIdx < theContentSels.size());
        HostCfg *cfg = TheHostMap->add(idx, host);
        cfg->theContent = theContentSels[selIdx].get();
        if (!TheAddrMap->hasAddr(host))
            TheAddrMap->add(host);
    }
}

void RunBinder::bindPhases() {
    Array<const PhaseSym *> syms;
    for (int i = 0; i < WkxSemx::ThePhases.count(); ++i)
        syms.append(symAs<PhaseSym>(WkxSemx::ThePhases[i].get(), "Phase"));
    // the phase takes a copy of its settings, so the default record may go afterwards
    PhaseSym dflt;
    if (syms.empty()) {
        std::cerr << *ThePrgName
                  << ": warning: no run phases were specified; generating and using default phase"
                  << std::endl;
        dflt.setLoc(FileLoc("-", 1));
        dflt.setName("dflt");
        syms.append(&dflt);
    }
    const StatPhase *prev = nullptr;
    for (int i = 0; i < syms.count(); ++i) {
        auto phase = std::make_unique<StatPhase>();
        phase->configure(PhaseCfgFiller::Fill(*syms[i]), prev);
        prev = phase.get();
        TheStatPhaseMgr.add(std::move(phase));
    }
}

void RunBinder::bindStatsSamples() {
    if (WkxSemx::TheStatsSamples.count())
        TheStatsSampleMgr.configure(StatsSampleCfgFiller::FillAll(WkxSemx::TheStatsSamples));
}

void RunBinder::bindStatCycle(const Time &period) {
    theStatCycle = std::make_unique<StatCycle>();
    theStatCycle->period(period);
}

void RunBinder::bindNotifier(const String &label, const NetAddr &addr) {
    Assert(theStatCycle);
    if (!addr)
        return;
    theNotifier = std::make_unique<StatusNotifier>(label, addr);
    if (theNotifier->active())
        theStatCycle->owner(theNotifier.get());
    else
        theNotifier.reset();
}

StatCycle &RunBinder::statCycle() {
    Assert(theStatCycle);
    return *theStatCycle;
}

TyxaOLog &RunBinder::ownSampleLog() {
    if (!theOwnSampleLog)
        theOwnSampleLog = std::make_unique<TyxaOLog>();
    return *theOwnSampleLog;
}
