#include "runtime/ContainerBodyIter.h"

#include "runtime/EmbedContMdl.h"
#include "runtime/IOBuf.h"
#include "runtime/oid2Url.h"
#include "xstd/Assert.h"
#include "xstd/SpaceBuf.h"

#include <algorithm>
#include <ostream>

void ContainerBodyIter::model(const EmbedContMdl *aModel) {
    Assert(!theModel && aModel);
    theModel = aModel;
}

void ContainerBodyIter::reset() {
    BodyIter::reset();
    theModel = nullptr;
    theEmbedGoal = -1;
    theEmbedCount = 0;
    theEmbedUsed = 0;
    theSpacing = -1;
}

void ContainerBodyIter::start(IOBuf *aBuf, const int32_t aContSize) {
    BodyIter::start(aBuf, aContSize);
    Assert(theModel && theEmbedCount == 0);
    const int goal = theModel->embedCount(theRng);
    Assert(goal >= 0);
    theEmbedGoal = std::min(goal, EmbedContMdl::TheMaxEmbedCount);
    theSpacing = theContSize / (theEmbedGoal + 1);
}

// Numbers can run out before the goal when tags that outgrew the body gave way to
// filler, each with a number of its own.
bool ContainerBodyIter::tagsRemain() const {
    return theEmbedCount < theEmbedGoal && theEmbedUsed < EmbedContMdl::TheMaxEmbedCount;
}

void ContainerBodyIter::pour() {
    while (canPour()) {
        const int64_t target =
            tagsRemain() ? std::max<int64_t>(theBuiltSize,
                                             static_cast<int64_t>(theSpacing) * (theEmbedCount + 1))
                         : theContSize;
        if (target != theBuiltSize) {
            const int32_t filler =
                static_cast<int32_t>(std::min<int64_t>(target - theBuiltSize, pourableSize()));
            theBuiltSize += theBuf->appendRndUpTo(filler);
            // a tag goes only where the filler ends
            if (theBuiltSize != target)
                return;
        }
        if (tagsRemain()) {
            const int32_t written = writeTag();
            if (!written)
                return;
            theBuiltSize += written;
        }
    }
}

int32_t ContainerBodyIter::writeTag() {
    if (theBuf->full())
        return 0;
    // an attempt that writes nothing takes back its number and its draws, so that
    // the embedded objects do not depend on how fast the peer reads
    const RndGen savedRng = theRng;
    const int savedUsed = theEmbedUsed;
    const ObjId embedded = theModel->embedOid(theRng, theOid, theEmbedUsed);

    const int32_t space = theBuf->spaceSize();
    SpaceBuf composer(theBuf->space(), space);
    std::ostream os(&composer);
    os << "<embed src=\"";
    oid2Url(embedded, os);
    os << "\">";
    const int64_t tagLen = composer.wanted();

    const int32_t bodyLeft = theContSize - theBuiltSize;
    if (tagLen > bodyLeft) {
        const int32_t filled = theBuf->appendRndUpTo(std::min(bodyLeft, pourableSize()));
        // the rest of the filler draws this tag again, which still does not fit
        if (filled < bodyLeft) {
            theRng = savedRng;
            theEmbedUsed = savedUsed;
        }
        return filled;
    }
    // a tag is poured whole, once the limit admits all of it
    if (tagLen > pourableSize()) {
        theRng = savedRng;
        theEmbedUsed = savedUsed;
        return 0;
    }
    if (tagLen > space) {
        if (!theBuf->empty()) {
            theRng = savedRng;
            theEmbedUsed = savedUsed;
            return 0;
        }
        return theBuf->appendRndUpTo(bodyLeft);
    }
    theBuf->appended(static_cast<int32_t>(tagLen));
    Assert(theBuf->content()[theBuf->contSize() - 1] == '>');
    ++theEmbedCount;
    return static_cast<int32_t>(tagLen);
}
