#include "client/robotDiscipline.h"

#include "wkx/RobotSym.h"
#include "xstd/RndDistr.h"
#include "xstd/cfgMessage.h"

#include <ostream>

RobotDiscipline ChooseDiscipline(const RobotSym &sym, RndDistr *&distr) {
    distr = nullptr;
    if (!sym.reqInterArrival(distr)) {
        if (sym.xactThink()) {
            cfgMessage(sym.loc()) << "xact_think needs req_rate or req_inter_arrival (robot "
                                  << sym.kind() << ")";
            cfgExit();
        }
        return RobotDiscipline::sync;
    }
    return distr ? RobotDiscipline::async : RobotDiscipline::passive;
}
