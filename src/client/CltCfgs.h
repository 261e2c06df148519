// The robot configurations of the process, one per distinct Robot record.
#ifndef TYXA_CLIENT_CLTCFGS_H
#define TYXA_CLIENT_CLTCFGS_H

class CltCfg;
class RobotSym;

// Every agent holds its own copy of its record, so records are told apart by their
// printed members, the agents' addresses left out: copies of one record share one
// configuration.
class CltCfgs {
public:
    // the configuration of the record, made and configured on first use
    static CltCfg *get(const RobotSym *aRobot);
};

#endif
