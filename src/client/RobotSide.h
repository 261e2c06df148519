// The robots of a program: the farms of their transactions, the configurations that the
// robots of one record share, and the robot a record's launch discipline asks for.
#ifndef TYXA_CLIENT_ROBOTSIDE_H
#define TYXA_CLIENT_ROBOTSIDE_H

#include "base/ObjFarm.h"
#include "client/CltCfg.h"
#include "client/CltXact.h"
#include "client/IcpCltXact.h"
#include "runtime/CfgRegistry.h"

#include <memory>
#include <string>

class AgentSymCfg;
class Client;
struct RobotCfg;

class RobotSide {
public:
    explicit RobotSide(std::unique_ptr<Farm<CltXact>> xactFarm);

    // installs the farms as every robot's, the ICP time-out and the robots' statistics
    // and console category; once
    void begin();
    // A robot for cfg's record, sync, async or passive by its request timing, configured
    // to run on cfg's address. Refused settings end the program.
    std::unique_ptr<Client> make(const AgentSymCfg &cfg);
    // Reads cfg's record into robot, which runs on cfg's address. Robots whose records
    // print alike but for their addresses share one configuration.
    void configure(Client &robot, const AgentSymCfg &cfg);

private:
    void configure(Client &robot, const RobotCfg &robotCfg, const AgentSymCfg &cfg);
    // the configuration of cfg's record, made by the first of its robots
    CltCfg *sharedCfg(const AgentSymCfg &cfg);

    ObjFarm<CltXact> theXacts;
    ObjFarm<IcpCltXact> theIcpXacts;
    CfgRegistry<std::string, CltCfg> theCfgs; // by the printed record
};

#endif
