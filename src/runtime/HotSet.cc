#include "runtime/HotSet.h"

#include "xstd/Assert.h"
#include "xstd/Rnd.h"
#include "xstd/RndPermut.h"

void HotSet::syncPos(const int32_t size, const int32_t wss) {
    if (size == 0 || wss == 0)
        return;

    if (wss < 0) {
        thePos = size / 2;
    } else if (thePos <= size - wss) {
        Assert(wss <= size);
        // the per-process table, so that a process repeats its own choices
        RndGen gen(LclPermut().permute(thePos, 9));
        thePos = size - gen.trial() % wss;
    }
    Assert(0 <= thePos && thePos <= size);
}
