#include "server/ServerSide.h"

#include "app/AgentSymCfg.h"
#include "app/ServerCfgFiller.h"
#include "runtime/LogCat.h"
#include "runtime/ServerGroupCfg.h"
#include "runtime/StatIntvl.h"
#include "server/Server.h"
#include "server/SrvRepTypes.h"

#include <utility>

ServerSide::ServerSide(std::unique_ptr<Farm<SrvXact>> xactFarm) : theXacts(std::move(xactFarm)) {}

void ServerSide::begin() {
    Server::SetXactFarm(&theXacts);
    StatIntvl::enableCat(lgcSrvSide);
}

void ServerSide::configure(Server &server, const AgentSymCfg &cfg) {
    // made after the server's own settings, so named random streams keep their order
    const auto shared = [this, &cfg] {
        return theCfgs.get(cfg.recordId(), [&cfg] {
            auto made = std::make_unique<SrvCfg>();
            made->configure(ServerCfgFiller::FillGroup(cfg, TheSrvRepTypes->names(),
                                                       TheSrvRepTypes->name(rpt302Found)));
            return made;
        });
    };
    server.configure(ServerCfgFiller::Fill(cfg), shared);
}
