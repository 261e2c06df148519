// Small parsing, arithmetic and process-limit helpers.
#ifndef TYXA_XSTD_GADGETS_H
#define TYXA_XSTD_GADGETS_H

#include <cstdint>
#include <iosfwd>

// the smallest whole k with k * b >= a (for b > 0), guarded against rounding
double nearestMultiple(double a, double b);

// white space as isspace tells it, the byte read as unsigned
bool isSpace(char c);

// the first c in [beg, end), or null
const char *strnchr(const char *beg, char c, const char *end);
// the position after c when [beg, end) starts with it; null then, or when beg is null
const char *skipChar(const char *beg, const char *end, char c);
// the start of the word after the first white space in [beg, end), or null
const char *nextWord(const char *beg, const char *end);

// whether [beg, end) begins with the NUL-terminated word, ignoring the case of ASCII letters
bool beginsCaseless(const char *beg, const char *end, const char *word);

// An integer in the given base (0: decimal, "0x" hexadecimal, leading "0" octal);
// false when nothing was parsed or the value does not fit an int.
bool isInt(const char *str, int &v, const char **p = nullptr, int base = 0);
// isInt over the bytes [beg, end) only, which need no terminating NUL
bool isInt(const char *beg, const char *end, int &v, const char **p = nullptr, int base = 0);
// A decimal floating-point number.
bool isNum(const char *str, double &v, const char **p = nullptr);
bool isNum(const char *beg, const char *end, double &v, const char **p = nullptr);
// isNum with a "." or an "e" in the number, so "12" is no double.
bool isDbl(const char *str, double &v, const char **p = nullptr);
bool isDbl(const char *beg, const char *end, double &v, const char **p = nullptr);
// isInt in base 0, or def when nothing was parsed
int xatoi(const char *str, int def);
int xatoi(const char *beg, const char *end, int def);

// The absolute value of 32 wrapped bits, where the most negative value stays itself.
inline int32_t wrappedAbs(uint32_t v) {
    if (v & 0x80000000u)
        v = 0u - v;
    return v <= INT32_MAX ? static_cast<int32_t>(v) : INT32_MIN;
}

// whether v lies within the int32 range; false for NaN
template <class Number> constexpr bool fitsInt32(const Number v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// part of whole in percent: -1 without a whole, 0 without a part
double Percent(double part, double whole);

// precision, fixed notation and decimal integers
void configureStream(std::ostream &os, int prec);

int getCurFdLimit();
int getMaxFdLimit();
// asks for a current descriptor limit of n and gives the limit in force
int setFdLimit(int n);

// How redirectConsole went: the file could not be made, or the descriptors not moved.
enum class ConsoleRedirect { done, cannotCreate, cannotRedirect };
// Flushes every stream, then points the standard output and error descriptors
// at a new (emptied) file of mode 0644; on failure the last error tells why.
ConsoleRedirect redirectConsole(const char *fileName);

#endif
