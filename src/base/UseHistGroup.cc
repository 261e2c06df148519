/*
 * Converts between use counts and histogram groups: 6 and 7 share group 5, whose maximum is 4 + 3
 * = 7.
 */
#include "base/UseHistGroup.h"

UseHistGroup::UseHistGroup() : HistGroup(127) {
    configure(grpIdx(theMaxSmth));
}

int32_t UseHistGroup::grpMax(const int32_t g) const {
    if (g <= 3)
        return g + 1;
    return Exp2(g - 3) + 3;
}

int32_t UseHistGroup::grpIdx(const int32_t q) const {
    if (q <= 4)
        return q - 1;
    return 4 + Log2(q - 4);
}
