// A level that goes up and down, with its changes counted and its integral over time.
#ifndef TYXA_BASE_LEVELSTAT_H
#define TYXA_BASE_LEVELSTAT_H

#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>

class ILog;
class OLog;

// Changes are timed by TheClock.
class LevelStat {
public:
    LevelStat() { reset(); }

    void reset();
    // a new interval from now on, keeping the level
    void restart();

    void incr();
    void decr();
    void copyLevel(const LevelStat &s) { theLevel = s.theLevel; }

    // a record of the same period from elsewhere: the levels add
    LevelStat &merge(const LevelStat &s);
    LevelStat &operator+=(const LevelStat &s) { return merge(s); }
    // the record of the next period: its level is the current one
    LevelStat &join(const LevelStat &s);

    int32_t started() const { return theStarted; }
    int32_t finished() const { return theFinished; }
    int32_t level() const { return theLevel; }
    // a positive start time
    bool active() const { return theStart > Time(0, 0); }

    // -1 when no time has passed between the start and the last change
    double meanLevel() const;
    // seconds
    double duration() const;

    bool sane() const;

    // nine integers; the merged values stay in memory; a loaded record that
    // is not sane breaks the entry and loads as reset
    void store(OLog &log) const;
    void load(ILog &log);

    // started, finished and level.mean lines
    std::ostream &report(std::ostream &os, const String &prefix) const;

    int32_t theStarted;
    int32_t theFinished;
    int32_t theLevel;
    Time theStart;             // unset when unknown
    Time theLastChange;        // of the level, or the interval start
    Time theLevelTime;         // level times seconds
    double theMergedLevelTime; // seconds; set by merging only, -1 otherwise
    double theMergedDuration;  // seconds; set by merging only, -1 otherwise

protected:
    // brings the level time up to now before a change
    void update();
    void combine(const LevelStat &s);
    // the merged level time when positive, else the level time in seconds
    double levelTimeSecd() const;
};

#endif
