#include "xstd/GlobalLife.h"

#include "xstd/Assert.h"

void GlobalLife::use() {
    // a use from the object's own construction or destruction would rebuild it
    Assert(theState == State::none || theState == State::alive);
    if (theUseCount++ > 0)
        return;
    theState = State::building;
    theBuild(*this);
    theState = State::alive;
}

void GlobalLife::release() {
    Assert(theUseCount > 0);
    if (--theUseCount > 0)
        return;
    theState = State::destroying;
    theDestroy(*this);
    theState = State::none;
}
