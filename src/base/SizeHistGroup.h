// Response-time histograms by size: 0-99, 100-1023, then powers of two up to 131071.
#ifndef TYXA_BASE_SIZEHISTGROUP_H
#define TYXA_BASE_SIZEHISTGROUP_H

#include "base/HistGroup.h"

#include <cstdint>

class SizeHistGroup : public HistGroup {
public:
    SizeHistGroup();

    int32_t grpMax(int32_t g) const override;
    int32_t grpIdx(int32_t q) const override;
};

#endif
