// Starts the statistics samples in start order, each adding its capacity to TheSampleLeft.
#ifndef TYXA_RUNTIME_STATSSAMPLEMGR_H
#define TYXA_RUNTIME_STATSSAMPLEMGR_H

#include "runtime/StatsSampleCfg.h"
#include "xstd/AlarmUser.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

class StatsSampleMgr : public AlarmUser {
public:
    // prints that the entry is malformed and exits with -2
    [[noreturn]] static void Malformed(const StatsSampleCfg &cfg);

    void configure(const std::vector<StatsSampleCfg> &cfgs);
    // a negative start or a capacity that is not positive ends the program with -2
    void add(const StatsSampleCfg &cfg);
    // a sample that a phase keeps until it starts
    void noteStaticSample() { ++theStaticCnt; }

    void wakeUp(const Alarm &alarm) override;

    // the lines of the configuration report
    std::ostream &report(std::ostream &os) const;

protected:
    void startSample();

    std::vector<StatsSampleCfg> theCfgs; // in start order; equal starts in the order added
    int32_t theStartCnt = 0;             // the entries before it have started
    int32_t theStaticCnt = 0;
};

// Every source file that includes this header holds a use of the manager.
extern GlobalLife &TheStatsSampleMgrLife;
static GlobalUse TheStatsSampleMgrUse(TheStatsSampleMgrLife);

extern StatsSampleMgr &TheStatsSampleMgr;

#endif
