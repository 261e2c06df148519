/*
 * Fills a body by cycling through database entries. The start call picks the first entry, pour
 * appends entries while there is room, and stop must drop the injector before reset.
 */
#include "runtime/CdbBodyIter.h"

#include "runtime/ContentDbase.h"
#include "runtime/IOBuf.h"
#include "xstd/Assert.h"

void CdbBodyIter::cdb(const ContentDbase *aCdb) {
    Assert(!theCdb && aCdb);
    theCdb = aCdb;
}

void CdbBodyIter::injector(std::unique_ptr<InjectIter> anInjector) {
    Assert(!theInjector && anInjector);
    theInjector = std::move(anInjector);
}

void CdbBodyIter::reset() {
    Assert(!theInjector);
    BodyIter::reset();
    theCdb = nullptr;
    thePos = -1;
}

void CdbBodyIter::start(IOBuf *aBuf, const int32_t aContSize) {
    BodyIter::start(aBuf, aContSize);
    Assert(theCdb && theCdb->count() > 0);
    Assert(thePos < 0);
    // The base start must run first, because it seeds theRng.
    thePos = theRng.trial() % theCdb->count();
    if (theInjector)
        theInjector->start(this);
}

void CdbBodyIter::stop() {
    theInjector.reset();
}

void CdbBodyIter::pour() {
    while (canPour()) {
        const int32_t before = theBuf->contSize();
        theCdb->entry(thePos).putTo(*theBuf, theInjector.get(), pourableSize());
        // An entry may be cut short, so the buffer's growth is counted, not the text's length.
        theBuiltSize += theBuf->contSize() - before;
        thePos = (thePos + 1) % theCdb->count();
    }
}
