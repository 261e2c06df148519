/*
 * Does arithmetic, comparison, conversion and printing on times held as int32 seconds and
 * microseconds. Sums and products are formed in 64 bits and then narrowed to the fields, while
 * values coming from a double are range-checked before the cast. The pair (-1, -1) stands for
 * unset, and is also what a refused date or quotient yields.
 */
#include "xstd/Time.h"

#include "xstd/Assert.h"
#include "xstd/gadgets.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <ostream>
#include <sys/time.h>

static constexpr int64_t UsecPerSec = 1000000;
static constexpr int32_t SecPerYear = 31536000;

// int32 fields wrap as they would in 32-bit arithmetic, without undefined behaviour
static int32_t wrap32(const int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

Time Time::Now() {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return Time(wrap32(tv.tv_sec), static_cast<int32_t>(tv.tv_usec));
}

Time Time::Msec(const int ms) {
    return Time(ms / 1000, (ms % 1000) * 1000);
}

Time Time::Secd(const double dsec) {
    // the bounds are the int32 ones; the text is the one the assertion has always printed
    if (!fitsInt32(dsec))
        assertFailed(__FILE__, __LINE__, "dsec <= LONG_MAX && dsec >= LONG_MIN");
    const int32_t sec = static_cast<int32_t>(dsec);
    // The cast drops the fraction toward zero, so 1.5 gives (1, 500000) and -1.5 gives (-1,
    // -500000).
    return Time(sec, static_cast<int32_t>((dsec - sec) * 1e6));
}

Time Time::Tm(const struct tm &t) {
    struct tm copy = t;
    // Years below 70 count as 2000 and later: tm_year 5 becomes 105, the year 2005.
    if (copy.tm_year < 70)
        copy.tm_year += 100;
    // timegm would carry a month outside 0 to 11 into the year instead of failing, so it is
    // refused first.
    if (copy.tm_mon < 0 || copy.tm_mon > 11)
        return Time();
    const int32_t secs = utcSeconds(copy);
    return secs == -1 ? Time() : Time(secs, 0);
}

struct tm Time::gmtime() const {
    const time_t secs = tv_sec;
    struct tm t = {};
    gmtime_r(&secs, &t);
    return t;
}

int64_t Time::msec() const {
    // Widened before multiplying, since 3000000 seconds times 1000 already exceeds int32.
    return static_cast<int64_t>(tv_sec) * 1000 + tv_usec / 1000;
}

double Time::secd() const {
    return tv_sec + tv_usec * 0.000001;
}

bool Time::operator<(const Time &t) const {
    return tv_sec == t.tv_sec ? tv_usec < t.tv_usec : tv_sec < t.tv_sec;
}

Time &Time::operator+=(const Time &t) {
    int64_t sec = static_cast<int64_t>(tv_sec) + t.tv_sec;
    int64_t usec = static_cast<int64_t>(tv_usec) + t.tv_usec;
    // One carry is enough while both microsecond fields lie in 0 to 999999: (1, 700000) plus (2,
    // 600000) gives (4, 300000).
    if (usec > 999999) {
        usec -= UsecPerSec;
        ++sec;
    }
    tv_sec = wrap32(sec);
    tv_usec = wrap32(usec);
    return *this;
}

Time &Time::operator-=(const Time &t) {
    int64_t sec = static_cast<int64_t>(tv_sec) - t.tv_sec;
    int64_t usec = static_cast<int64_t>(tv_usec) - t.tv_usec;
    // Borrows one second: (5, 200000) minus (2, 700000) gives (2, 500000).
    if (usec < 0) {
        usec += UsecPerSec;
        --sec;
    }
    tv_sec = wrap32(sec);
    tv_usec = wrap32(usec);
    return *this;
}

Time &Time::operator*=(const int k) {
    // 64-bit products, so a large factor carries its microseconds into seconds exactly
    const int64_t s = static_cast<int64_t>(k) * tv_sec;
    const int64_t u = static_cast<int64_t>(k) * tv_usec;
    if (u > 999999) {
        tv_sec = wrap32(s + u / UsecPerSec);
        tv_usec = static_cast<int32_t>(u % UsecPerSec);
    } else if (u < 0) {
        // Rounds up to whole seconds so that the microseconds end in 0 to 999999: (1, 500000)
        // times -1 has u = -500000, borrows 1 and becomes (-2, 500000).
        const int64_t borrow = (-u + UsecPerSec - 1) / UsecPerSec;
        tv_sec = wrap32(s - borrow);
        tv_usec = static_cast<int32_t>(u + UsecPerSec * borrow);
    } else {
        tv_sec = wrap32(s);
        tv_usec = static_cast<int32_t>(u);
    }
    return *this;
}

Time &Time::operator/=(const double x) {
    // NaN fails fitsInt32, so a zero divisor takes the same path to the unset time as a quotient
    // out of range.
    const double v = x == 0 ? NAN : (tv_usec * 0.000001 + tv_sec) / x;
    // a quotient beyond the int32 seconds has no Time either
    if (!fitsInt32(v))
        return *this = Time();
    tv_sec = static_cast<int32_t>(v);
    tv_usec = static_cast<int32_t>((v - tv_sec) * 1e6);
    return *this;
}

// "sec.usec" with six digits, as sign and magnitude so that negative times read right
static void printSecUsec(std::ostream &os, const Time &t) {
    // Joining the fields first gives the true sign and size: (-1, 500000) is -500000 microseconds
    // and prints as -0.500000.
    int64_t usecs = static_cast<int64_t>(t.tv_sec) * UsecPerSec + t.tv_usec;
    if (usecs < 0) {
        os << '-';
        usecs = -usecs;
    }
    const char fill = os.fill('0');
    os << (usecs / UsecPerSec) << '.' << std::setw(6) << (usecs % UsecPerSec);
    os.fill(fill);
}

std::ostream &Time::print(std::ostream &os) const {
    if (tv_sec >= SecPerYear || tv_usec < 0) {
        if (tv_sec == -1 && tv_usec == -1)
            os << "<none>";
        else
            printSecUsec(os, *this);
        return os;
    }

    // In default notation this means two significant digits, so 90 seconds print as 1.5min. The
    // caller's precision is put back at the end.
    const std::streamsize prec = os.precision(2);
    if (tv_sec < 0) {
        printSecUsec(os, *this);
        os << "sec";
    } else if (tv_sec == 0) {
        if (tv_usec >= 1000)
            os << tv_usec / 1000 << "msec";
        else
            os << tv_usec << "usec";
    } else {
        const double v = tv_sec + tv_usec * 0.000001;
        if (tv_sec < 60)
            os << v << "sec";
        else if (tv_sec < 3600)
            os << v / 60 << "min";
        else if (tv_sec < 86400)
            os << v / 3600 << "hour";
        else
            os << v / 86400 << "day";
    }
    os.precision(prec);
    return os;
}

// Takes a copy because timegm normalises the struct it is given. A result of -1 is ambiguous: the
// last second before 1970 gives it too.
int32_t utcSeconds(struct tm t) {
    const time_t secs = timegm(&t);
    if (secs == static_cast<time_t>(-1) || !fitsInt32(secs))
        return -1;
    return static_cast<int32_t>(secs);
}
