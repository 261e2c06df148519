// Sums and conversions that stop at the limits of a 32-bit field instead of wrapping.
#ifndef TYXA_XSTD_SATURATED_H
#define TYXA_XSTD_SATURATED_H

#include "xstd/Time.h"
#include "xstd/gadgets.h"

#include <cmath>
#include <cstdint>

inline int32_t SaturatedInt32(const int64_t v) {
    if (fitsInt32(v))
        return static_cast<int32_t>(v);
    return v > 0 ? INT32_MAX : INT32_MIN;
}

inline int32_t SaturatedSum(const int32_t a, const int32_t b) {
    return SaturatedInt32(static_cast<int64_t>(a) + b);
}

// NaN gives 0; the conversion of a value beyond int64 would be undefined
inline int64_t ClampedInt64(const double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 9223372036854775807.0)
        return INT64_MAX;
    if (v <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(v);
}

// durations that are not negative: the sum stops at the largest Time
inline Time SaturatedSum(const Time &a, const Time &b) {
    const Time sum = a + b;
    return sum < a ? Time(INT32_MAX, 999999) : sum;
}

#endif
