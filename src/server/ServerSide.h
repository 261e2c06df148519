// The servers of a program: the farm of their transactions and the configurations that
// the servers of one record share, both kept for the run.
#ifndef TYXA_SERVER_SERVERSIDE_H
#define TYXA_SERVER_SERVERSIDE_H

#include "base/ObjFarm.h"
#include "runtime/CfgRegistry.h"
#include "server/SrvCfg.h"
#include "server/SrvXact.h"

#include <memory>

class AgentSymCfg;
class Server;

class ServerSide {
public:
    explicit ServerSide(std::unique_ptr<Farm<SrvXact>> xactFarm);

    // installs the farm as every server's and enables the servers' statistics; once
    void begin();
    // Reads cfg's record into server, which listens on cfg's address. The servers of one
    // copy of a record share its configuration. Refused settings end the program.
    void configure(Server &server, const AgentSymCfg &cfg);

private:
    ObjFarm<SrvXact> theXacts;
    CfgRegistry<const void *, SrvCfg> theCfgs; // by the copy of the record
};

#endif
