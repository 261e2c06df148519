/*
 * Keeps the state that body producers share: start seeds the generator from the oid and zeroes the
 * built count, then canPour and pourableSize bound what a subclass's pour may add.
 */
#include "runtime/BodyIter.h"

#include "runtime/IOBuf.h"
#include "xstd/Assert.h"
#include "xstd/RndPermut.h"

namespace {

// the key of the body content among the per-object choices
constexpr int32_t TheBodyKey = 5;

} // namespace

void BodyIter::reset() {
    theOid.clear();
    theBuf = nullptr;
    theContSize = -1;
    theBuiltSize = -1;
    theBuiltLimit = -1;
}

void BodyIter::start(IOBuf *aBuf, const int32_t aContSize) {
    Assert(theOid.name() > 0);
    Assert(aBuf && aContSize >= 0);
    theBuf = aBuf;
    theContSize = aContSize;
    theRng.seed(GlbPermut().permute(theOid.hash(), TheBodyKey));
    theBuiltSize = 0;
    theBuiltLimit = -1;
}

bool BodyIter::canPour() const {
    return pourableSize() > 0 && !theBuf->full();
}

int32_t BodyIter::pourableSize() const {
    const int32_t end =
        theBuiltLimit >= 0 && theBuiltLimit < theContSize ? theBuiltLimit : theContSize;
    // With a content size of 1000, a limit of 600 and 450 built, 150 remain.
    return end > theBuiltSize ? end - theBuiltSize : 0;
}
