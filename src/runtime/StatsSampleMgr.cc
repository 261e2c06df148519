/*
 * Keeps the samples sorted by start, those already started in front, with theStartCnt marking the
 * border. add() inserts a sample and sets an alarm for it, also during the run when a phase hands
 * over its own; wakeUp() then starts whatever is due. Starting a sample raises the shared
 * TheSampleLeft and writes a marker to the sample log, which must exist by then.
 */
#include "runtime/StatsSampleMgr.h"

#include "runtime/Comment.h"
#include "runtime/TyxaOLog.h"
#include "runtime/Xaction.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/Global.h"
#include "xstd/saturated.h"

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

static Global<StatsSampleMgr> TheStatsSampleMgrStore;
GlobalLife &TheStatsSampleMgrLife = TheStatsSampleMgrStore;
StatsSampleMgr &TheStatsSampleMgr = TheStatsSampleMgrStore.place();

// a time as one piece in the format of target, so that a field width applies to all of it
static std::string Printed(const std::ostream &target, const Time &t) {
    std::ostringstream os;
    os.copyfmt(target);
    // copyfmt() copies the pending field width too, which would pad only the first piece of the
    // time.
    os.width(0);
    os << t;
    return os.str();
}

void StatsSampleMgr::configure(const std::vector<StatsSampleCfg> &cfgs) {
    for (const StatsSampleCfg &cfg : cfgs)
        add(cfg);
}

void StatsSampleMgr::Malformed(const StatsSampleCfg &cfg) {
    std::cerr << "malformed StatsSample entry ";
    if (cfg.name)
        std::cerr << " named " << cfg.name;
    std::cerr << std::endl;
    exitOnFatalError();
}

void StatsSampleMgr::add(const StatsSampleCfg &cfg) {
    if (cfg.start.negative() || cfg.capacity <= 0)
        Malformed(cfg);
    // The search skips the samples that have started, so a late addition cannot land among them.
    // With 20 and 30 waiting, another 20 goes between the two.
    const auto later =
        std::find_if(theCfgs.begin() + theStartCnt, theCfgs.end(),
                     [&cfg](const StatsSampleCfg &c) { return c.start > cfg.start; });
    theCfgs.insert(later, cfg);
    sleepTill(TheStartTime + cfg.start);
}

void StatsSampleMgr::wakeUp(const Alarm &alarm) {
    AlarmUser::wakeUp(alarm);
    // If the clock is behind the alarm, the alarm's time counts; otherwise the sample would miss
    // the alarm set for it. One alarm may start several samples, and their own alarms then find
    // nothing due.
    const Time t = std::max(TheClock.time(), alarm.time());
    while (theStartCnt < static_cast<int32_t>(theCfgs.size()) &&
           TheStartTime + theCfgs[theStartCnt].start <= t)
        startSample();
}

void StatsSampleMgr::startSample() {
    Assert(theStartCnt < static_cast<int32_t>(theCfgs.size()));
    const StatsSampleCfg &cfg = theCfgs[theStartCnt];
    if (TheSampleLeft > 0)
        Comment(3) << "warning: stats samples overlap; " << TheSampleLeft
                   << " entries still uncollected" << endc;
    // An overlap keeps the old remainder: 30 left and a capacity of 100 make 130.
    TheSampleLeft = SaturatedSum(TheSampleLeft, cfg.capacity);
    std::ostream &os = Comment(3) << "fyi: started sampling ";
    if (cfg.name)
        os << '`' << cfg.name << "' ";
    os << '(' << cfg.capacity << " entries)" << endc;
    ++theStartCnt;

    Assert(TheSmplOLog);
    TheSmplOLog->begEntry(lgStatsSample);
    TheSmplOLog->puts(cfg.name);
    TheSmplOLog->putInt(cfg.start.tv_sec);
    TheSmplOLog->putInt(cfg.start.tv_usec);
    TheSmplOLog->putInt(cfg.capacity);
    TheSmplOLog->endEntry();
}

std::ostream &StatsSampleMgr::report(std::ostream &os) const {
    // Once its phase has started, a static sample is in theCfgs too and counts in both lines.
    os << "\tstatic stats samples:  " << std::setw(2) << theStaticCnt << '\n';
    os << "\tdynamic stats samples: " << std::setw(2) << theCfgs.size() << '\n';
    if (theCfgs.empty())
        return os;
    os << '\t' << std::setw(16) << "sample" << ' ' << std::setw(8) << "capacity" << ' '
       << std::setw(8) << "start" << '\n';
    for (const StatsSampleCfg &cfg : theCfgs) {
        os << '\t' << std::setw(16) << (cfg.name ? cfg.name.cstr() : "<anonymous>") << ' '
           << std::setw(8) << cfg.capacity << ' ' << std::setw(8) << Printed(os, cfg.start) << '\n';
    }
    return os;
}
