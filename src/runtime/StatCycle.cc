#include "runtime/StatCycle.h"

#include "base/OLogTimeStamp.h"
#include "runtime/Comment.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/StatusNotifier.h"
#include "runtime/TyxaOLog.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/Socket.h"

#include <iomanip>
#include <ostream>

StatCycle::~StatCycle() = default;

void StatCycle::start() {
    Assert(thePeriod > Time(0, 0));
    startListen();
    theIntvlStart = TheClock.time();
    sleepFor(thePeriod);
}

void StatCycle::wakeUp(const Alarm &alarm) {
    AlarmUser::wakeUp(alarm);
    checkpoint();
    // Read from the clock, not advanced by thePeriod, so a late alarm shifts the intervals that
    // follow.
    theIntvlStart = TheClock.time();
    sleepFor(thePeriod);
}

void StatCycle::checkpoint() {
    Assert(theIntvlStart > Time(0, 0));
    setDuration(theIntvlStart);
    storeRecs(TheOLog, lgStatIntvlRec);
    if (TheConsoleCat > 0)
        printLine(theRecs[TheConsoleCat]);
    for (int cat = 0; cat < lgcEnd; ++cat) {
        if (theOwner && TheCatUsed[cat])
            notifyOwner(cat);
        theRecs[cat].restart();
    }
    // written out now, so that a program that is killed loses at most the running interval
    TheOLog.flush(TheOLog.size());
    if (TheSmplOLog && TheSmplOLog != &TheOLog)
        TheSmplOLog->flush(TheSmplOLog->size());
}

const StatIntvlRec &StatCycle::rec(const int cat) const {
    Assert(0 < cat && cat < lgcEnd);
    return theRecs[cat];
}

StatIntvlRec &StatCycle::rec(const int cat) {
    Assert(0 < cat && cat < lgcEnd);
    return theRecs[cat];
}

void StatCycle::printLine(const StatIntvlRec &r) const {
    std::ostream &os = Comment(2) << "i-";
    if (const StatPhase *ph = TheStatPhaseMgr.phase())
        os << ph->name();
    os << ' ' << std::setw(6) << TheOLogTimeStamp.theXactCount;
    r.linePrint(os) << ' ' << std::setw(4) << Socket::TheOpenCount << endc;
}

void StatCycle::notifyOwner(const int cat) const {
    theOwner->send(theRecs[cat], cat);
}
