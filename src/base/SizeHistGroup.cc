/*
 * Sorts sizes into groups; grpMax gives the highest size that grpIdx puts in a group.
 */
#include "base/SizeHistGroup.h"

SizeHistGroup::SizeHistGroup() : HistGroup(131071) {
    configure(grpIdx(theMaxSmth));
}

int32_t SizeHistGroup::grpMax(const int32_t g) const {
    if (g == 0)
        return 99;
    if (g == 1)
        return 1023;
    return 1024 * Exp2(g - 1) - 1;
}

int32_t SizeHistGroup::grpIdx(const int32_t q) const {
    if (q < 100)
        return 0;
    if (q < 1024)
        return 1;
    // 5000 / 1024 is 4, so group 4, which ends at 8191.
    return 2 + Log2(q / 1024);
}
