/*
 * Maps value offsets to bin indexes and back, with exact bins below 512 and bin widths that double
 * with each power of two above.
 */
#include "base/Log2Hist.h"

#include "xstd/Assert.h"

#include <cstdint>

int32_t Log2Hist::ValIdx(const int32_t v) {
    Assert(v >= 0);
    if (v < 512)
        return v;
    // p with 2^(p+8) <= v < 2^(p+9)
    int32_t p = 1;
    while (static_cast<int64_t>(v) >> (p + 9))
        ++p;
    // For v = 1000, p is 1 and the index is 512 + (488 >> 1) = 756; IdxVal(756) leads back to 512
    // + 244 * 2 = 1000.
    return 256 * (p + 1) + ((v - (int32_t(1) << (p + 8))) >> p);
}

int32_t Log2Hist::IdxVal(const int32_t i) {
    Assert(i >= 0);
    if (i < 512)
        return i;
    const int32_t q = i / 256;
    const int32_t r = i % 256;
    // indexes past the last one give offsets beyond int32; stop at its top
    const int64_t v = (int64_t(1) << (q + 7)) + (int64_t(r) << (q - 1));
    return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

Log2Hist::Log2Hist() : Histogram(0, INT32_MAX, ValIdx(INT32_MAX)) {}

static int32_t Span(const int32_t aMin, const int32_t aMax) {
    // Subtracts in 64 bits, since a negative aMin could overflow 32.
    const int64_t span = static_cast<int64_t>(aMax) - aMin;
    Assert(0 <= span && span <= INT32_MAX);
    return static_cast<int32_t>(span);
}

Log2Hist::Log2Hist(const int32_t aMin, const int32_t aMax)
    : Histogram(aMin, aMax, ValIdx(Span(aMin, aMax))) {}
