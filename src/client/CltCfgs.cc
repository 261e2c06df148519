#include "client/CltCfgs.h"

#include "client/CltCfg.h"
#include "wkx/RobotSym.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>

CltCfg *CltCfgs::get(const RobotSym *aRobot) {
    static std::map<std::string, std::unique_ptr<CltCfg>> cfgs;
    std::ostringstream key;
    aRobot->print(key, String());
    std::unique_ptr<CltCfg> &cfg = cfgs[key.str()];
    if (!cfg) {
        cfg = std::make_unique<CltCfg>();
        cfg->configure(aRobot);
    }
    return cfg.get();
}
