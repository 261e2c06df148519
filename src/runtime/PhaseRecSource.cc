/*
 * Holds the installed source and forgets it on its destruction, so CurPhaseRec then gives null.
 */
#include "runtime/PhaseRecSource.h"

PhaseRecSource *PhaseRecSource::TheSource = nullptr;

PhaseRecSource::~PhaseRecSource() {
    if (TheSource == this)
        TheSource = nullptr;
}

PhaseStatsRec *CurPhaseRec(const int logCat) {
    return PhaseRecSource::TheSource ? PhaseRecSource::TheSource->curPhaseRec(logCat) : nullptr;
}
