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

static bool isSpace(const char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

const char *nextWord(const char *beg, const char *end) {
    if (!beg || beg >= end)
        return nullptr;
    while (beg < end && !isSpace(*beg))
        ++beg;
    while (beg < end && isSpace(*beg))
        ++beg;
    return beg < end ? beg : nullptr;
}

bool isInt(const char *str, int &v, const char **p, const int base) {
    if (!str)
        return false;
    char *end = nullptr;
    const int savedErrno = errno;
    errno = 0;
    const long l = std::strtol(str, &end, base);
    const bool overflow = errno == ERANGE;
    errno = savedErrno;
    if (end == str)
        return false;
    // long is wider than int here: refuse what would be truncated
    if (overflow || !fitsInt32(l))
        return false;
    v = static_cast<int>(l);
    if (p)
        *p = end;
    return true;
}

// The longest prefix (after white space) made of decimal-number characters only,
// so that the platform's hexadecimal, "inf" and "nan" forms are not taken as numbers.
static size_t decimalPrefix(const char *str) {
    size_t n = 0;
    while (isSpace(str[n]))
        ++n;
    while (str[n] && std::strchr("0123456789+-.eE", str[n]))
        ++n;
    return n;
}

bool isNum(const char *str, double &v, const char **p) {
    if (!str)
        return false;
    const std::string digits(str, decimalPrefix(str));
    char *end = nullptr;
    const double d = std::strtod(digits.c_str(), &end);
    if (end == digits.c_str())
        return false;
    v = d;
    if (p)
        *p = str + (end - digits.c_str());
    return true;
}

bool isDbl(const char *str, double &v, const char **p) {
    const char *pp = nullptr;
    double d = 0;
    if (!isNum(str, d, &pp))
        return false;
    Assert(pp);
    if (!strnchr(str, '.', pp) && !strnchr(str, 'e', pp))
        return false;
    v = d;
    if (p)
        *p = pp;
    return true;
}

int xatoi(const char *str, const int def) {
    int v = 0;
    return isInt(str, v, nullptr, 0) ? v : def;
}

double Percent(const double part, const double whole) {
    if (whole == 0)
        return -1;
    return part ? part / (whole * 0.01) : 0;
}

void configureStream(std::ostream &os, const int prec) {
    os.precision(prec);
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::dec, std::ios::basefield);
}

static int clampLimit(const rlim_t lim) {
    return lim == RLIM_INFINITY || lim > static_cast<rlim_t>(INT_MAX) ? INT_MAX
                                                                      : static_cast<int>(lim);
}

int getCurFdLimit() {
    struct rlimit rl;
    return getrlimit(RLIMIT_NOFILE, &rl) == 0 ? clampLimit(rl.rlim_cur) : -1;
}

int getMaxFdLimit() {
    struct rlimit rl;
    return getrlimit(RLIMIT_NOFILE, &rl) == 0 ? clampLimit(rl.rlim_max) : INT_MAX;
}

int setFdLimit(const int n) {
    struct rlimit rl;
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && n >= 0) {
        rl.rlim_cur = static_cast<rlim_t>(n);
        setrlimit(RLIMIT_NOFILE, &rl);
    }
    return getCurFdLimit();
}

ConsoleRedirect redirectConsole(const char *fileName) {
    const int fd = ::open(fileName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return ConsoleRedirect::cannotCreate;
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);
    // both descriptors share one file offset, so the streams never overwrite each other
    const bool ok = ::dup2(fd, STDOUT_FILENO) >= 0 && ::dup2(fd, STDERR_FILENO) >= 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok ? ConsoleRedirect::done : ConsoleRedirect::cannotRedirect;
}
