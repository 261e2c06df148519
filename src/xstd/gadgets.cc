#include "xstd/gadgets.h"

#include "xstd/Assert.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

double nearestMultiple(const double a, const double b) {
    // Weighs the rounded-up quotient against both neighbours, in case the division was off by a
    // rounding error. For a = 10 and b = 3, c is 4; lo = 3 is nearer, but 9 does not reach 10, so
    // the result is 4.
    const double c = std::ceil(a / b);
    const double lo = c - 1;
    const double hi = c + 1;
    const double dLo = std::fabs(a - lo * b);
    const double dC = std::fabs(a - c * b);
    const double dHi = std::fabs(a - hi * b);
    const bool hiFits = hi * b >= a;

    if (dLo <= dC && lo * b >= a)
        return dLo > dHi && hiFits ? hi : lo;
    return dC > dHi && hiFits ? hi : c;
}

const char *strnchr(const char *beg, const char c, const char *end) {
    for (; beg < end; ++beg) {
        if (*beg == c)
            return beg;
    }
    return nullptr;
}

const char *skipChar(const char *beg, const char *end, const char c) {
    return beg && beg < end && *beg == c ? beg + 1 : nullptr;
}

bool isSpace(const char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

const char *nextWord(const char *beg, const char *end) {
    if (!beg || beg >= end)
        return nullptr;
    // Leaves the current word first, then the white space after it; if no word follows, the result
    // is null.
    while (beg < end && !isSpace(*beg))
        ++beg;
    while (beg < end && isSpace(*beg))
        ++beg;
    return beg < end ? beg : nullptr;
}

bool beginsCaseless(const char *beg, const char *const end, const char *word) {
    // Text that ends before the word does is no match, while an empty word matches any text.
    for (; *word; ++beg, ++word) {
        if (beg >= end || std::tolower(static_cast<unsigned char>(*beg)) !=
                              std::tolower(static_cast<unsigned char>(*word)))
            return false;
    }
    return true;
}

// the value of c as a digit of the base, or -1
static int digitValue(const unsigned char c, const int base) {
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'z')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        d = c - 'A' + 10;
    return d < base ? d : -1;
}

bool isInt(const char *str, int &v, const char **p, const int base) {
    return str && isInt(str, str + std::strlen(str), v, p, base);
}

// strtol's reading of [beg, end): white space, a sign, a base prefix, then digits
bool isInt(const char *beg, const char *end, int &v, const char **p, int base) {
    if (!beg || beg >= end || base < 0 || base == 1 || base > 36)
        return false;
    const char *pos = beg;
    while (pos < end && isSpace(*pos))
        ++pos;
    bool negative = false;
    if (pos < end && (*pos == '+' || *pos == '-')) {
        negative = *pos == '-';
        ++pos;
    }
    const bool hexPrefix = end - pos >= 3 && pos[0] == '0' && (pos[1] == 'x' || pos[1] == 'X') &&
                           digitValue(pos[2], 16) >= 0;
    if ((base == 0 || base == 16) && hexPrefix) {
        base = 16;
        pos += 2;
    } else if (base == 0) {
        base = pos < end && *pos == '0' ? 8 : 10;
    }
    const char *digits = pos;
    uint64_t magnitude = 0;
    bool overflow = false;
    for (int d = 0; pos < end && (d = digitValue(*pos, base)) >= 0; ++pos) {
        if (overflow)
            continue; // consume the rest of the digits without wrapping around
        magnitude = magnitude * base + d;
        overflow = magnitude > uint64_t{1} << 32;
    }
    if (pos == digits)
        return false;
    const int64_t value =
        negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (overflow || !fitsInt32(value))
        return false;
    v = static_cast<int>(value);
    if (p)
        *p = pos;
    return true;
}

// The longest prefix (after white space) made of decimal-number characters only,
// so that the platform's hexadecimal, "inf" and "nan" forms are not taken as numbers.
static size_t decimalPrefix(const char *beg, const char *end) {
    const char *pos = beg;
    while (pos < end && isSpace(*pos))
        ++pos;
    // The test for NUL is needed because strchr also finds the terminator of its own set.
    while (pos < end && *pos && std::strchr("0123456789+-.eE", *pos))
        ++pos;
    return static_cast<size_t>(pos - beg);
}

bool isNum(const char *str, double &v, const char **p) {
    return str && isNum(str, str + std::strlen(str), v, p);
}

bool isNum(const char *beg, const char *end, double &v, const char **p) {
    if (!beg || beg >= end)
        return false;
    // strtod wants a NUL: it reads a copy of the number's characters
    const std::string digits(beg, decimalPrefix(beg, end));
    char *numEnd = nullptr;
    const double d = std::strtod(digits.c_str(), &numEnd);
    if (numEnd == digits.c_str())
        return false;
    v = d;
    // The copy starts at beg, white space included, so an offset in it is the same offset in the
    // original text.
    if (p)
        *p = beg + (numEnd - digits.c_str());
    return true;
}

bool isDbl(const char *str, double &v, const char **p) {
    return str && isDbl(str, str + std::strlen(str), v, p);
}

bool isDbl(const char *beg, const char *end, double &v, const char **p) {
    const char *pp = nullptr;
    double d = 0;
    if (!isNum(beg, end, d, &pp))
        return false;
    Assert(pp);
    // Searches only the characters that were consumed, so the "e" in "12sec" does not make it a
    // double.
    if (!strnchr(beg, '.', pp) && !strnchr(beg, 'e', pp))
        return false;
    v = d;
    if (p)
        *p = pp;
    return true;
}

int xatoi(const char *str, const int def) {
    int v = 0;
    // Text after the number is ignored: "12abc" gives 12, not def.
    return isInt(str, v, nullptr, 0) ? v : def;
}

int xatoi(const char *beg, const char *end, const int def) {
    int v = 0;
    return isInt(beg, end, v, nullptr, 0) ? v : def;
}

double Percent(const double part, const double whole) {
    if (whole == 0)
        return -1;
    // 5 of 20 is 5 / 0.2 = 25.
    return part ? part / (whole * 0.01) : 0;
}

void configureStream(std::ostream &os, const int prec) {
    os.precision(prec);
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::dec, std::ios::basefield);
}

static int clampLimit(const rlim_t lim) {
    // Unlimited, or anything too large for an int, is reported as INT_MAX.
    return lim == RLIM_INFINITY || lim > static_cast<rlim_t>(INT_MAX) ? INT_MAX
                                                                      : static_cast<int>(lim);
}

int getCurFdLimit() {
    struct rlimit rl;
    return getrlimit(RLIMIT_NOFILE, &rl) == 0 ? clampLimit(rl.rlim_cur) : -1;
}

int getMaxFdLimit() {
    struct rlimit rl;
    // A failed query counts as no known ceiling here, whereas getCurFdLimit gives -1.
    return getrlimit(RLIMIT_NOFILE, &rl) == 0 ? clampLimit(rl.rlim_max) : INT_MAX;
}

int setFdLimit(const int n) {
    struct rlimit rl;
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && n >= 0) {
        // Only the soft limit changes; the hard one keeps the value just read. If setrlimit
        // refuses, for instance because n is above the hard limit, the limit read back below shows
        // it.
        rl.rlim_cur = static_cast<rlim_t>(n);
        setrlimit(RLIMIT_NOFILE, &rl);
    }
    return getCurFdLimit();
}

ConsoleRedirect redirectConsole(const char *fileName) {
    const int fd = ::open(fileName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return ConsoleRedirect::cannotCreate;
    // Flushed before the descriptors move, so text already buffered goes to the old destination
    // and not into the file.
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);
    // both descriptors share one file offset, so the streams never overwrite each other
    const bool ok = ::dup2(fd, STDOUT_FILENO) >= 0 && ::dup2(fd, STDERR_FILENO) >= 0;
    // Saved because close may overwrite the error that dup2 left for the caller.
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok ? ConsoleRedirect::done : ConsoleRedirect::cannotRedirect;
}
