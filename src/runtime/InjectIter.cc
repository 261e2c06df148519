#include "runtime/InjectIter.h"

#include "runtime/BodyIter.h"
#include "runtime/IOBuf.h"
#include "runtime/TextDbase.h"
#include "xstd/Assert.h"
#include "xstd/RndDistr.h"
#include "xstd/RndPermut.h"
#include "xstd/saturated.h"

#include <algorithm>

namespace {

// the keys of the line choice and of the gaps among the per-object choices
constexpr int32_t TheLineKey = 6;
constexpr int32_t TheGapKey = 7;

} // namespace

InjectIter::InjectIter(const TextDbase &aTdb, RndDistr &aGap) : theTdb(aTdb), theGap(aGap) {}

void InjectIter::start(const BodyIter *aBodyIter) {
    Assert(theTdb.count() > 0);
    Assert(aBodyIter && !theBodyIter);
    theBodyIter = aBodyIter;
    const int32_t hash = theBodyIter->oid().hash();
    theRng.seed(GlbPermut().permute(hash, TheLineKey));
    theGapRng.seed(GlbPermut().permute(hash, TheGapKey));
    theNextPos = 0;
}

void InjectIter::inject(IOBuf &buf, const int32_t offset, const int32_t n) {
    Assert(theBodyIter);
    const int64_t end = static_cast<int64_t>(theBodyIter->builtSize()) + offset + n;
    while (true) {
        if (needGap) {
            theNextPos = SaturatedSum(theNextPos, drawGap());
            needGap = false;
        }
        if (theLineIdx < 0)
            theLineIdx = theRng.trial() % theTdb.count();
        const int32_t len = theTdb.lineLen(theLineIdx);
        if (len > n || theNextPos > end - len)
            return;
        const int32_t k = static_cast<int32_t>(std::min<int64_t>(n, end - theNextPos));
        Assert(buf.contSize() >= k);
        buf.overwrite(buf.contSize() - k, theTdb.line(theLineIdx), len);
        theNextPos = static_cast<int32_t>(end - k + len);
        theLineIdx = -1;
        needGap = true;
    }
}

int32_t InjectIter::drawGap() {
    // the distribution is shared by every body of the kind: our own generator keeps
    // interleaved bodies from taking one another's draws
    const double gap = theGap.trialWith(theGapRng);
    // a gap that moved backwards could place the same line over and over
    return SaturatedInt32(std::max<int64_t>(0, ClampedInt64(gap + 0.5)));
}
