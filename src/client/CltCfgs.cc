/*
 * Builds a text key from a robot's record and keeps one configured CltCfg per key in a static map,
 * which owns it.
 */
#include "client/CltCfgs.h"

#include "client/CltCfg.h"
#include "wkx/RobotSym.h"
#include "wkx/WkxRec.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

// the printed members but the agents' addresses, which robots of one record split
std::string keyOf(const RobotSym &robot) {
    std::ostringstream key;
    // Robots without a record get an empty key and so share one configuration.
    if (const WkxRec *rec = robot.rec()) {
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

} // namespace

CltCfg *CltCfgs::get(const RobotSym *aRobot) {
    static std::map<std::string, std::unique_ptr<CltCfg>> cfgs;
    // A new key inserts a null pointer, the sign that configuring is still due. The robot that
    // comes first stays the configuration's theRobot.
    std::unique_ptr<CltCfg> &cfg = cfgs[keyOf(*aRobot)];
    if (!cfg) {
        cfg = std::make_unique<CltCfg>();
        cfg->configure(aRobot);
    }
    return cfg.get();
}
