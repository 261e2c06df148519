// A body of random printable bytes.
#ifndef TYXA_RUNTIME_RNDBODYITER_H
#define TYXA_RUNTIME_RNDBODYITER_H

#include "runtime/BodyIter.h"

class RndBodyIter : public BodyIter {
public:
    void pour() override;
};

#endif
