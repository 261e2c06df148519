// The program log: the binary log with the magic words, time stamps and a periodic flush.
#ifndef TYXA_RUNTIME_TYXAOLOG_H
#define TYXA_RUNTIME_TYXAOLOG_H

#include "base/OLog.h"
#include "xstd/AlarmUser.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"
#include "xstd/Time.h"

#include <cstdint>

// Entry tags in the low 16 bits of a tag word; writers of per-side records put the
// log category in the bits above. Tags not listed here are never written.
enum LogEntryTag : int32_t {
    lgTimeStamp = 1,
    lgComment = 2,
    lgGroupId = 3,
    lgStatIntvlRec = 256,
    lgStatPhaseBeg = 257,
    lgStatPhaseEnd = 258,
    lgStatPhaseRec = 259,
    lgCltCfg = 263,
    lgSrvCfg = 264,
    lgAppState = 266,
    lgCltState = 267,
    lgSrvState = 268,
    lgPubWorlds = 269,
    lgStatsSample = 270,
    lgContTypeKinds = 272,
    lgXactSample = 273,
    lgCfgText = 274,
    lgEntryTagEnd = 276 // the directory's preset size
};

class TyxaOLog : public OLog, public AlarmUser {
public:
    // flushed when 4096 or more bytes wait, this many when 8192 or more do
    static constexpr int32_t TheFlushUnit = 4096;

public:
    TyxaOLog();
    // cancels the flush alarm, then closes the log so that the trailer is written
    ~TyxaOLog() override;

    // precedes the entry with a time stamp whenever the clock moved since the last one
    void begEntry(int32_t tag) override;

    // sets the flush period and arms the first flush one period from now
    void period(const Time &aPeriod);
    const Time &period() const { return thePeriod; }

    void wakeUp(const Alarm &alarm) override;

protected:
    void putHeader() override;
    void putTrailer() override;

    Time thePeriod;          // unset until period() is called
    Time theLastStamp;       // the clock time of the last time stamp
    bool theStampDue = true; // the log has had no entry since its header
};

// Every source file that includes this header holds a use of TheOLog, so messages
// composed by static objects while they are built or destroyed always find the log.
extern GlobalLife &TheOLogLife;
static GlobalUse TheOLogUse(TheOLogLife);

// the program log; stays closed unless the log option names a file
extern TyxaOLog &TheOLog;
// where transaction and statistics samples go: a separate log or TheOLog
extern TyxaOLog *TheSmplOLog;

#endif
