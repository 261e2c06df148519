// A byte count that may exceed 2^31: whole chunks of 2147483647 bytes plus a rest.
#ifndef TYXA_XSTD_BIGSIZE_H
#define TYXA_XSTD_BIGSIZE_H

#include <cstdint>
#include <iosfwd>

// The rest may be negative and is not kept below a chunk: a chunk moves
// only when the rest would overflow an int32.
class BigSize {
public:
    // m megabytes, counting 2047 megabytes per chunk
    static BigSize MBy(int m);
    static BigSize MBd(double m);
    static BigSize Byd(double b);

    BigSize(int n = 0) : theRest(n) {}
    BigSize(int32_t aCnt, int32_t aRest) : theCnt(aCnt), theRest(aRest) {}

    int32_t cnt() const { return theCnt; }
    int32_t rest() const { return theRest; }

    // the byte count of a size below one chunk
    int byte() const;
    double byted() const;

    BigSize &operator+=(const BigSize &s);
    BigSize &operator-=(const BigSize &s);
    BigSize &operator*=(double k);
    void subInt(int n);

    std::ostream &print(std::ostream &os) const;

private:
    void addRest(int64_t n);
    int64_t value() const;

    friend bool operator==(const BigSize &a, const BigSize &b);
    friend bool operator<(const BigSize &a, const BigSize &b);

    int32_t theCnt = 0;
    int32_t theRest = 0;
};

inline BigSize operator+(BigSize a, const BigSize &b) {
    return a += b;
}
inline BigSize operator-(BigSize a, const BigSize &b) {
    return a -= b;
}
inline BigSize operator*(BigSize a, double k) {
    return a *= k;
}
// the ratio of the two byte counts
inline double operator/(const BigSize &a, const BigSize &b) {
    return a.byted() / b.byted();
}

bool operator==(const BigSize &a, const BigSize &b);
bool operator<(const BigSize &a, const BigSize &b);
inline bool operator!=(const BigSize &a, const BigSize &b) {
    return !(a == b);
}
inline bool operator>(const BigSize &a, const BigSize &b) {
    return b < a;
}
inline bool operator<=(const BigSize &a, const BigSize &b) {
    return !(b < a);
}
inline bool operator>=(const BigSize &a, const BigSize &b) {
    return !(a < b);
}

inline std::ostream &operator<<(std::ostream &os, const BigSize &s) {
    return s.print(os);
}

#endif
