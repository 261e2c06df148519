#include "base/OidGenStat.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "base/reportLine.h"
#include "xstd/Assert.h"
#include "xstd/saturated.h"

#include <ostream>

OidGenStat::OidGenStat() {
    for (int32_t k = 0; k < TheKindCount; ++k)
        theNeed[k] = theLack[k] = theGen[k] = 0;
}

void OidGenStat::recordNeed(const bool repeated, const bool isPublic) {
    Assert(!waitForGen);
    theNeedRepeated = repeated;
    theNeedPublic = isPublic;
    waitForGen = true;
}

void OidGenStat::recordGen(const bool repeated, const bool isPublic) {
    Assert(waitForGen);
    const int32_t needed = Kind(theNeedRepeated, theNeedPublic);
    theNeed[needed] = SaturatedSum(theNeed[needed], 1);
    if (repeated != theNeedRepeated || isPublic != theNeedPublic)
        theLack[needed] = SaturatedSum(theLack[needed], 1);
    int32_t &gen = theGen[Kind(repeated, isPublic)];
    gen = SaturatedSum(gen, 1);
    waitForGen = false;
}

OidGenStat &OidGenStat::merge(const OidGenStat &s) {
    for (int32_t k = 0; k < TheKindCount; ++k) {
        theNeed[k] = SaturatedSum(theNeed[k], s.theNeed[k]);
        theLack[k] = SaturatedSum(theLack[k], s.theLack[k]);
        theGen[k] = SaturatedSum(theGen[k], s.theGen[k]);
    }
    return *this;
}

void OidGenStat::store(OLog &log) const {
    // Twelve integers go out, needs first, then lacks, then generations; load() relies on this
    // order.
    for (const int32_t *group : {theNeed, theLack, theGen}) {
        for (int32_t k = 0; k < TheKindCount; ++k)
            log.putInt(group[k]);
    }
}

void OidGenStat::load(ILog &log) {
    for (int32_t *group : {theNeed, theLack, theGen}) {
        for (int32_t k = 0; k < TheKindCount; ++k)
            group[k] = log.getInt();
    }
}

std::ostream &OidGenStat::report(std::ostream &os, const String &prefix) const {
    // The labels follow the numbering of Kind(), so k indexes both them and the counters.
    static const char *const KindLabels[TheKindCount] = {
        "new_prv.count:", "new_pub.count:", "rep_prv.count:", "rep_pub.count:"};
    reportLine(os, prefix, "categories.count:", 3);
    const struct {
        const char *name;
        const int32_t *counts;
    } groups[] = {{"need.", theNeed}, {"lack.", theLack}, {"gen.", theGen}};
    for (const auto &group : groups) {
        const String groupPrefix = prefix + group.name;
        for (int32_t k = 0; k < TheKindCount; ++k)
            reportLine(os, groupPrefix, KindLabels[k], group.counts[k]);
    }
    return os;
}
