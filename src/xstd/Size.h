// A byte count or stream offset in one int32.
#ifndef TYXA_XSTD_SIZE_H
#define TYXA_XSTD_SIZE_H

#include <cstdint>
#include <iosfwd>

class Size {
public:
    Size(int aSize = 0) : theSize(aSize) {}

    operator int() const { return theSize; }
    int byte() const { return theSize; }

    Size &operator+=(const Size &s);
    Size &operator-=(const Size &s);
    Size &operator*=(const Size &s);

private:
    int32_t theSize;
};

// Sets precision 3 for the call: the bare integer below 1024 bytes, else KB, MB or GB.
// 64 bits wide so that sizes computed beyond 2 GB print right.
std::ostream &printSize(std::ostream &os, int64_t bytes);

std::ostream &operator<<(std::ostream &os, const Size &s);

#endif
