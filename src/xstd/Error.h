// An error number: a system one, or a custom one with a text registered at run time.
#ifndef TYXA_XSTD_ERROR_H
#define TYXA_XSTD_ERROR_H

#include <cstdint>
#include <iosfwd>

// Numbers above 0x0FFFFFFF are custom; they are handed out from 0x10000001 up.
class Error {
public:
    // the calling thread's last system error
    static Error Last();
    static void Last(const Error &e);
    // the last system error, or no error when it is e
    static Error LastExcept(const Error &e);
    // registers a custom error text
    static Error Add(const char *str);

    constexpr Error(int aNo = 0) : theNo(aNo) {}

    constexpr int no() const { return theNo; }
    bool custom() const { return theNo > 0x0FFFFFFF; }
    explicit operator bool() const { return theNo != 0; }

    // a system text is kept in one static buffer that the next call overwrites
    const char *str() const;

    // "(s<no>) <str>" or "(c<no - 0x10000000>) <str>"
    std::ostream &print(std::ostream &os, const char *str) const;
    std::ostream &print(std::ostream &os) const { return print(os, str()); }

private:
    int32_t theNo;
};

inline bool operator==(const Error &a, const Error &b) {
    return a.no() == b.no();
}
inline bool operator!=(const Error &a, const Error &b) {
    return a.no() != b.no();
}

inline std::ostream &operator<<(std::ostream &os, const Error &e) {
    return e.print(os);
}

#endif
