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
}

void BodyIter::start(IOBuf *aBuf, const int32_t aContSize) {
    Assert(theOid.name() > 0);
    Assert(aBuf && aContSize >= 0);
    theBuf = aBuf;
    theContSize = aContSize;
    theRng.seed(GlbPermut().permute(theOid.hash(), TheBodyKey));
    theBuiltSize = 0;
}

bool BodyIter::canPour() const {
    return theBuiltSize < theContSize && !theBuf->full();
}
