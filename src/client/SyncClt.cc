#include "client/SyncClt.h"

#include "xstd/Assert.h"
#include "xstd/Clock.h"

void SyncClt::noteXactDone(CltXact *x) {
    // a retry runs in x's place; a pending alarm (a relaunch that failed at once) makes
    // the next launch
    if (endXact(x) || thePendAlarmCnt)
        return;
    if (!writeOffLaunch())
        scheduleLaunch(TheClock.time());
}

void SyncClt::scheduleLaunch(const Time &) {
    Assert(!thePendAlarmCnt);
    Assert(!theThinkDistr);
    launch(genOid());
}

void SyncClt::dropXact(CltXact *x) {
    abandonXact(x);
    // the loop of launches goes on from the alarm clock
    if (!thePendAlarmCnt && !theCcXactLvl)
        sleepTill(TheClock.time());
}

void SyncClt::wakeUp(const Alarm &) {
    launch(genOid());
}
