// What the robots of one Robot record share: origins, selectors, popularity model,
// warm-up plan and the record's scalar settings.
#ifndef TYXA_CLIENT_CLTCFG_H
#define TYXA_CLIENT_CLTCFG_H

#include "runtime/RobotGroupCfg.h"
#include "runtime/ServerScan.h"
#include "xstd/Array.h"
#include "xstd/FileLoc.h"
#include "xstd/NetAddr.h"
#include "xstd/String.h"

#include <cstdint>
#include <memory>

class HostCfg;
class ObjId;
class ObjWorld;
class OidGenStat;
class PopModel;
class PubWorld;
class RndDistr;
class RndGen;
class SrvRep;

class CltCfg {
public:
    // The robots' representative of a host-map entry, made for the viserv the first time: a
    // proxy's robot fetches from servers other than its origins too.
    static SrvRep *ServerRep(HostCfg &host, int32_t viserv);
    // the request kinds a record's req_types names, in their order
    static Array<String> ReqTypeNames();

    CltCfg();
    CltCfg(const CltCfg &) = delete;
    CltCfg &operator=(const CltCfg &) = delete;
    ~CltCfg();

    // Once, taking the settings' selectors; unusable ones end the program.
    void configure(RobotGroupCfg cfg);

    // the warm-up plan's next viserv while it lasts, then one drawn by the origin selector
    int32_t genViserv();
    // makes the warm-up plan unless one was made or finished
    void startWarmup();

    // Fills the object's world and name: new or repeated, public or private.
    // u1 < public_interest asks for a public object, u2 < recurFactor * recurrence
    // for a repeat; stat (when set) counts the intent and the outcome.
    void chooseObj(ObjId &oid, ObjWorld &priv, PubWorld &pub, double recurFactor, RndGen &gen,
                   OidGenStat *stat) const;
    // Sets the IMS or reload flag, or neither: a special kind is drawn when u < specReqFactor.
    void chooseReqType(ObjId &oid, double specReqFactor, RndGen &gen) const;

    // robots of this record may make public objects
    bool wantsPublic() const { return theSettings.publicInterest > 0; }
    // robots of this record launch transactions by themselves
    bool active() const { return theSettings.active; }
    // of the record, where refused settings are reported
    const FileLoc &loc() const { return theSettings.loc; }
    const String &kind() const { return theSettings.kind; }

    Array<int32_t> theOrigins; // viservs, in configuration order
    std::unique_ptr<RndDistr> theOriginSel;
    std::unique_ptr<RndDistr> theReqTypeSel;
    std::unique_ptr<PopModel> thePopModel;
    std::unique_ptr<ServerScan> theWarmupPlan;
    RobotGroupSettings theSettings;
    bool didWarmup = false;

private:
    void configureOrigins(const Array<NetAddr> &names);
};

#endif
