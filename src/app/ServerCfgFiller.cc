#include "app/ServerCfgFiller.h"

#include "app/AgentSymCfg.h"
#include "app/PopModelCfgFiller.h"
#include "app/ServerSymContentCfg.h"
#include "wkx/ServerSym.h"
#include "wkx/StringSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/recordMembers.h"

namespace {

const ServerSym &serverOf(const AgentSymCfg &cfg) {
    return *symAs<ServerSym>(&cfg.sym(), "Server");
}

// whether rep_types names the type at all
bool namesType(const ServerSym &sym, const String &type) {
    const WkxArraySym *items = sym.getArraySym("rep_types");
    if (!items)
        return false;
    for (int i = 0; i < items->count(); ++i) {
        if (symAs<StringSym>(items->item(i), "string")->value() == type)
            return true;
    }
    return false;
}

} // namespace

ServerCfg ServerCfgFiller::Fill(const AgentSymCfg &cfg) {
    const ServerSym &server = serverOf(cfg);
    ServerCfg filled;
    filled.agent = cfg.agentCfg();
    filled.addr = cfg.addr();
    filled.pconnUseLmt = server.pconnUseLmt();
    int lmt = -1;
    if (server.acceptLmt(lmt))
        filled.acceptLmt = lmt;
    filled.idlePconnTout = server.idlePconnTout();
    return filled;
}

ServerGroupCfg ServerCfgFiller::FillGroup(const AgentSymCfg &cfg, const Array<String> &repTypes,
                                          const String &redirect) {
    const ServerSym &server = serverOf(cfg);
    ServerGroupCfg filled;
    filled.loc = server.loc();
    filled.kind = server.kind();
    filled.namesRedirects = namesType(server, redirect);
    if (const PopModelSym *pm = server.popModel())
        filled.popModel = PopModelCfgFiller::Fill(pm);
    filled.repTypeSel = server.repTypes(repTypes);
    filled.contents = std::make_unique<ServerSymContentCfg>(server);
    return filled;
}
