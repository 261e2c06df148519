#include "app/RobotCfgFiller.h"

#include "app/AgentSymCfg.h"
#include "app/PopModelCfgFiller.h"
#include "wkx/DnsResolverSym.h"
#include "wkx/RobotSym.h"
#include "wkx/WkxRec.h"
#include "wkx/recordMembers.h"

#include <sstream>

namespace {

const RobotSym &robotOf(const AgentSymCfg &cfg) {
    return *symAs<RobotSym>(&cfg.sym(), "Robot");
}

DnsResolverCfg dnsResolverCfg(const RobotSym &robot) {
    DnsResolverCfg cfg;
    if (const DnsResolverSym *sym = robot.dnsResolver()) {
        cfg.loc = sym->loc();
        sym->servers(cfg.servers);
        cfg.timeout = sym->timeout();
    }
    return cfg;
}

} // namespace

RobotCfg RobotCfgFiller::Fill(const AgentSymCfg &cfg) {
    const RobotSym &robot = robotOf(cfg);
    RobotCfg filled;
    filled.timed = robot.reqInterArrival(filled.interArrival);
    filled.agent = cfg.agentCfg();
    filled.loc = robot.loc();
    int n = -1;
    if (robot.privCacheCap(n))
        filled.privCacheCap = n;
    filled.pconnUseLmt = robot.pconnUseLmt();
    if (robot.openConnLimit(n))
        filled.openConnLmt = n;
    robot.minimizeNewConn(filled.minimizeNewConn);
    filled.idlePconnTout = robot.idlePconnTout();
    filled.dnsResolver = dnsResolverCfg(robot);
    return filled;
}

RobotGroupCfg RobotCfgFiller::FillGroup(const AgentSymCfg &cfg, const Array<String> &reqTypes) {
    const RobotSym &robot = robotOf(cfg);
    RobotGroupCfg filled;
    RobotGroupSettings &settings = filled.settings;
    settings.loc = robot.loc();
    settings.kind = robot.kind();
    double rate = 0;
    settings.active = !robot.reqRate(rate) || rate > 0;
    int n = -1;
    if (robot.waitXactLimit(n))
        settings.waitXactLmt = n;
    settings.peerHttp = robot.peerHttp();
    settings.peerIcp = robot.peerIcp();
    if (robot.icpPort(n))
        settings.icpPort = n;
    settings.launchWin = robot.launchWin();
    robot.publicInterest(settings.publicInterest);
    robot.recurrence(settings.recurrence);
    robot.embedRecur(settings.embedRecur);
    robot.uniqueUrls(settings.uniqueUrls);
    if (const PopModelSym *popSym = robot.popModel())
        filled.popModel = PopModelCfgFiller::Fill(popSym);
    filled.reqTypeSel = robot.reqTypes(reqTypes);
    if (!robot.originsSelector(filled.origins, filled.originSel))
        filled.origins = Array<NetAddr>();
    return filled;
}

std::string RobotCfgFiller::GroupKey(const AgentSymCfg &cfg) {
    std::ostringstream key;
    if (const WkxRec *rec = robotOf(cfg).rec()) {
        for (int i = 0; i < rec->count(); ++i) {
            const SymTblItem &member = *rec->value(i);
            if (member.name() == "addresses")
                continue;
            key << member.name() << '=';
            if (const SynSym *value = member.sym())
                value->print(key, String());
            key << ';';
        }
    }
    return key.str();
}
