/*
 * Does arithmetic on byte counts held as a chunk count and a signed rest. Sums and differences
 * combine the chunks, then pass the rests through one carry routine, while scaling goes through a
 * double and splits the result afresh. One count can have several splits, so comparisons use the
 * combined 64-bit value.
 */
#include "xstd/BigSize.h"

#include "xstd/Assert.h"

#include <climits>
#include <cmath>
#include <ostream>

static constexpr int64_t ChunkSize = 2147483647;
static constexpr double GB = 1073741824.0;

// chunk counts wrap as 32-bit counters would, without undefined behaviour
static int32_t wrap32(const int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

static int32_t fullChunks(const double fullCh) {
    // Checked before the cast, which is undefined out of range; a NaN fails too.
    Assert(INT_MIN <= fullCh && fullCh < INT_MAX);
    return static_cast<int32_t>(fullCh);
}

BigSize BigSize::MBy(const int m) {
    // 3000 megabytes give one chunk and a rest of 953 * 1048576 = 999292928. The remainder is at
    // most 2046 megabytes, so the product fits an int.
    return BigSize(m / 2047, (m % 2047) * 1048576);
}

BigSize BigSize::MBd(const double m) {
    double fullCh = 0;
    // modf gives both parts the sign of m, so a negative size gets a chunk count and a rest that
    // are both zero or below.
    const double fraction = std::modf(m / 2047, &fullCh);
    return BigSize(fullChunks(fullCh), static_cast<int32_t>(fraction * ChunkSize));
}

BigSize BigSize::Byd(const double b) {
    return MBd(b / 1048576);
}

int BigSize::byte() const {
    Assert(theCnt == 0);
    return theRest;
}

double BigSize::byted() const {
    return theCnt * static_cast<double>(ChunkSize) + theRest;
}

int64_t BigSize::value() const {
    return theCnt * ChunkSize + theRest;
}

// A chunk moves only when the rest would leave the int32 range.
void BigSize::addRest(const int64_t n) {
    // Summed in 64 bits: 2147483000 plus 1000 passes INT32_MAX, so the rest becomes 353 and one
    // chunk is added.
    int64_t rest = theRest + n;
    int64_t cnt = theCnt;
    // one step, except for an n of magnitude 2^31 at the very edge of the range
    while (rest > INT32_MAX) {
        rest -= ChunkSize;
        ++cnt;
    }
    while (rest < INT32_MIN) {
        rest += ChunkSize;
        --cnt;
    }
    theCnt = wrap32(cnt);
    theRest = static_cast<int32_t>(rest);
}

BigSize &BigSize::operator+=(const BigSize &s) {
    theCnt = wrap32(static_cast<int64_t>(theCnt) + s.theCnt);
    addRest(s.theRest);
    return *this;
}

BigSize &BigSize::operator-=(const BigSize &s) {
    theCnt = wrap32(static_cast<int64_t>(theCnt) - s.theCnt);
    // Widened before negating, since the lowest int32 has no positive counterpart.
    addRest(-static_cast<int64_t>(s.theRest));
    return *this;
}

void BigSize::subInt(const int n) {
    addRest(-static_cast<int64_t>(n));
}

BigSize &BigSize::operator*=(const double k) {
    const double b = byted() * k;
    // floor keeps the rest from going negative: -100 bytes times 1 become chunk -1 and rest
    // 2147483547.
    theCnt = fullChunks(std::floor(b / ChunkSize));
    theRest = static_cast<int32_t>(std::floor(b - theCnt * static_cast<double>(ChunkSize)));
    return *this;
}

std::ostream &BigSize::print(std::ostream &os) const {
    if (theCnt != 0)
        return os << byted() / GB << "GB";
    const int32_t r = theRest;
    if (r == 0)
        return os << 0;
    // Bytes are printed up to 102399, and 102400 is the first to print as KB. A negative rest also
    // lands here.
    if (r < 102400)
        return os << r << "Byte";
    if (r < 1048576)
        return os << r / 1024.0 << "KB";
    if (r < 1073741824)
        return os << r / 1048576.0 << "MB";
    return os << r / GB << "GB";
}

bool operator==(const BigSize &a, const BigSize &b) {
    // Chunk 1 with rest 0 equals chunk 0 with rest 2147483647, which comparing the fields would
    // miss.
    return a.value() == b.value();
}

bool operator<(const BigSize &a, const BigSize &b) {
    return a.value() < b.value();
}
