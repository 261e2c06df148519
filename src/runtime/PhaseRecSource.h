// Where run-time counters find the statistics record of the current phase.
#ifndef TYXA_RUNTIME_PHASERECSOURCE_H
#define TYXA_RUNTIME_PHASERECSOURCE_H

class PhaseStatsRec;

// The phase manager installs itself as the source when its phases begin.
class PhaseRecSource {
public:
    // the source in force; null until one is installed
    static PhaseRecSource *TheSource;

    virtual ~PhaseRecSource();

    // the record of the log category in the current phase; null when there is none
    virtual PhaseStatsRec *curPhaseRec(int logCat) = 0;
};

// The current phase's record of the log category; null before the first phase,
// when callers count nowhere.
PhaseStatsRec *CurPhaseRec(int logCat);

#endif
