#include "client/robotDiscipline.h"

#include "runtime/RobotCfg.h"
#include "xstd/cfgMessage.h"

#include <ostream>

RobotDiscipline ChooseDiscipline(const RobotCfg &cfg) {
    if (!cfg.timed) {
        if (cfg.agent.xactThink) {
            cfgMessage(cfg.loc) << "xact_think needs req_rate or req_inter_arrival (robot "
                                << cfg.agent.kind << ")";
            cfgExit();
        }
        return RobotDiscipline::sync;
    }
    return cfg.interArrival ? RobotDiscipline::async : RobotDiscipline::passive;
}
