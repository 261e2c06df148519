// A content database entry that goes into the body between angle brackets, or as random
// bytes where the whole tag does not fit.
#ifndef TYXA_RUNTIME_CDBTAG_H
#define TYXA_RUNTIME_CDBTAG_H

#include "runtime/CdbEntry.h"

class CdbTag : public CdbEntry {
public:
    static constexpr int32_t TheType = 2;

    int32_t type() const override { return TheType; }
    // never injected into
    void putTo(IOBuf &buf, InjectIter *injector, int32_t limit) const override;
};

#endif
