// Response-time histograms by use count: 1 to 5 one by one, then powers of two up to 131.
#ifndef TYXA_BASE_USEHISTGROUP_H
#define TYXA_BASE_USEHISTGROUP_H

#include "base/HistGroup.h"

#include <cstdint>

class UseHistGroup : public HistGroup {
public:
    UseHistGroup();

    int32_t grpMax(int32_t g) const override;
    int32_t grpIdx(int32_t q) const override;
};

#endif
