/*
 * Does byte-count arithmetic in 64 bits before cutting it to int32, and prints counts in a unit
 * chosen by magnitude.
 */
#include "xstd/Size.h"

#include <ostream>

// int32 arithmetic that wraps instead of being undefined
static int32_t wrap32(const int64_t v) {
    // Only the low 32 bits survive: 2147483647 + 1 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

Size &Size::operator+=(const Size &s) {
    theSize = wrap32(static_cast<int64_t>(theSize) + s.theSize);
    return *this;
}

Size &Size::operator-=(const Size &s) {
    theSize = wrap32(static_cast<int64_t>(theSize) - s.theSize);
    return *this;
}

Size &Size::operator*=(const Size &s) {
    theSize = wrap32(static_cast<int64_t>(theSize) * s.theSize);
    return *this;
}

std::ostream &printSize(std::ostream &os, const int64_t bytes) {
    // The caller's precision is saved here and put back at the end. 1536 prints as 1.5KB; negative
    // counts take the first branch and print as plain bytes.
    const std::streamsize prec = os.precision(3);
    if (bytes < 1024)
        os << bytes;
    else if (bytes < 1048576)
        os << bytes / 1024.0 << "KB";
    else if (bytes < 1073741824)
        os << bytes / 1048576.0 << "MB";
    else
        os << bytes / 1073741824.0 << "GB";
    os.precision(prec);
    return os;
}

std::ostream &operator<<(std::ostream &os, const Size &s) {
    return printSize(os, s.byte());
}
