// Fills the runtime's robot settings from an agent's Robot record.
#ifndef TYXA_APP_ROBOTCFGFILLER_H
#define TYXA_APP_ROBOTCFGFILLER_H

#include "runtime/RobotCfg.h"
#include "runtime/RobotGroupCfg.h"
#include "xstd/Array.h"
#include "xstd/String.h"

#include <string>

class AgentSymCfg;

class RobotCfgFiller {
public:
    // What one robot reads. Both req_rate and req_inter_arrival, or a rate too low to
    // draw from, end the run with a configuration error.
    static RobotCfg Fill(const AgentSymCfg &cfg);
    // What the robots of the record share; reqTypes names the request kinds in order.
    // Warnings and errors about req_types and origins come from here.
    static RobotGroupCfg FillGroup(const AgentSymCfg &cfg, const Array<String> &reqTypes);
    // Every agent holds its own copy of its record, so records are told apart by their
    // printed members, the agents' addresses left out: copies of one record get one key.
    static std::string GroupKey(const AgentSymCfg &cfg);
};

#endif
