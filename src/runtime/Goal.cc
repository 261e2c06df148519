/*
 * Tests a phase against the parts of the goal that are set; meeting one is enough.
 */
#include "runtime/Goal.h"

#include "runtime/StatPhase.h"

bool Goal::reached(const StatPhase &phase) const {
    if (durationSet() && theDuration <= phase.elapsed())
        return true;
    if (xactCountSet() && theXactCount <= phase.xactCount())
        return true;
    if (fillSizeSet() && theFillSize <= phase.fillSize())
        return true;
    if (theErrors.countSet() && theErrors.theCount <= phase.errCount())
        return true;
    // The 1000 applies to the goal's own count, not the phase's.
    return theXactCount >= 1000 && theErrors.ratioSet() && theErrors.theRatio <= phase.errRatio();
}
