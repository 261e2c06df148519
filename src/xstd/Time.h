// A time of day or a duration in whole seconds and microseconds.
#ifndef TYXA_XSTD_TIME_H
#define TYXA_XSTD_TIME_H

#include <cstdint>
#include <ctime>
#include <iosfwd>

// Both fields are int32 because binary logs and status messages carry them so.
// The default value (-1, -1) is the unset time.
class Time {
public:
    static Time Now();
    // truncating toward zero, so negative values have both fields negative
    static Time Msec(int ms);
    static Time Secd(double dsec);
    // from a broken-down UTC time; unset for an impossible month or date
    static Time Tm(const struct tm &t);

    Time() = default;
    Time(int32_t aSec, int32_t aUsec) : tv_sec(aSec), tv_usec(aUsec) {}

    // not the unset value
    bool known() const { return tv_sec != -1 || tv_usec != -1; }
    // before (0, 0), the unset time included
    bool negative() const { return tv_sec < 0 || (tv_sec == 0 && tv_usec < 0); }

    struct tm gmtime() const;
    int64_t msec() const;
    double secd() const;

    bool operator<(const Time &t) const;
    bool operator<=(const Time &t) const { return !(t < *this); }
    bool operator>(const Time &t) const { return t < *this; }
    bool operator>=(const Time &t) const { return !(*this < t); }
    bool operator==(const Time &t) const { return tv_sec == t.tv_sec && tv_usec == t.tv_usec; }
    bool operator!=(const Time &t) const { return !(*this == t); }

    Time &operator+=(const Time &t);
    Time &operator-=(const Time &t);
    Time &operator*=(int k);
    // division by zero gives the unset time
    Time &operator/=(double x);

    std::ostream &print(std::ostream &os) const;

    int32_t tv_sec = -1;
    int32_t tv_usec = -1;
};

inline Time operator+(Time a, const Time &b) {
    return a += b;
}
inline Time operator-(Time a, const Time &b) {
    return a -= b;
}
inline Time operator*(Time a, int k) {
    return a *= k;
}
inline Time operator/(Time a, double x) {
    return a /= x;
}

inline std::ostream &operator<<(std::ostream &os, const Time &t) {
    return t.print(os);
}

// seconds since 1970-01-01 00:00:00 UTC, or -1 when the date is beyond the int32 range
int32_t utcSeconds(struct tm t);

#endif
