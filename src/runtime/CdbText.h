// A content database entry whose text goes into the body as it is, cut at the body's end.
#ifndef TYXA_RUNTIME_CDBTEXT_H
#define TYXA_RUNTIME_CDBTEXT_H

#include "runtime/CdbEntry.h"

class CdbText : public CdbEntry {
public:
    static constexpr int32_t TheType = 1;

    int32_t type() const override { return TheType; }
    // a text longer than the room is cut; its rest is not produced later
    void putTo(IOBuf &buf, InjectIter *injector, int32_t limit) const override;
};

#endif
