/*
 * Parses literal spellings into the value types, or says they do not fit. Each numeric recogniser
 * reads a number first, then judges what follows it: a size unit, a percent mark or the fixed
 * layout of a date. Sizes go through two range-checked converters, one counting in bytes and one
 * in megabytes. Addresses are peeled in layers: interface and bits come off first, the port is
 * then cut from the host, and the NetAddr builder sits on top of both.
 */
#include "wkx/wkxLiterals.h"

#include "wkx/SizeSym.h"
#include "xstd/BigSize.h"
#include "xstd/SizeUnit.h"
#include "xstd/Time.h"
#include "xstd/TimeUnit.h"
#include "xstd/UnitNumber.h"
#include "xstd/gadgets.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace {

// a byte count (truncated toward zero) as a BigSize, in whole chunks beyond an int32
bool bytesToSize(const double b, BigSize &s) {
    const double whole = std::trunc(b);
    // Asked before the casts below, since casting a double outside the integer's range is
    // undefined.
    if (!SizeSym::Fits(whole))
        return false;
    if (fitsInt32(whole)) {
        s = BigSize(static_cast<int>(whole));
        return true;
    }
    // 3000000000 bytes become one chunk of 2147483647 and a rest of 852516353.
    const int64_t bytes = static_cast<int64_t>(whole);
    s = BigSize(static_cast<int32_t>(bytes / 2147483647), static_cast<int32_t>(bytes % 2147483647));
    return true;
}

// BigSize::MBd of m, when the operators can handle the result
bool megabytesToSize(const double m, BigSize &s) {
    // Fits takes bytes, hence the scaling. It must come first because MBd asserts on its chunk
    // count and would abort on a huge literal.
    if (!SizeSym::Fits(m * 1048576))
        return false;
    s = BigSize::MBd(m);
    return true;
}

bool isHostChar(const char c) {
    // The test of c is needed because strchr also finds the terminating zero. The cast keeps
    // negative char values out of isalnum, where they are undefined.
    return std::isalnum(static_cast<unsigned char>(c)) || (c && std::strchr("-.:[]", c));
}

} // namespace

bool wkxIsRelTime(const String &text, Time &t) {
    return ParseTimeValue(text.cstr(), t);
}

bool wkxIsSize(const String &text, BigSize &s) {
    if (!text)
        return false;
    const UnitNumber num(text.cstr());
    const double d = num.value();

    // Without a unit just an integer zero passes, so "5" is not a size.
    if (!*num.unit()) {
        if (num.isDouble() || num.integer() != 0)
            return false;
        s = BigSize(0);
        return true;
    }

    const SizeUnit *const u = SizeUnit::Find(num.unit(), SizeUnit::rdLiteral);
    if (!u)
        return false;
    if (u->inMegabytes) {
        // Whole megabytes stay in integer arithmetic: "64MB" gives no chunks and a rest of
        // 67108864. Fractions and larger units take the double path.
        if (u->factor == 1 && !num.isDouble()) {
            s = BigSize::MBy(num.integer());
            return true;
        }
        return megabytesToSize(d * u->factor, s);
    }
    // "1.5KB" has factor 1024 and gives 1536 bytes.
    if (u->factor != 1)
        return bytesToSize(d * u->factor, s);
    if (!num.isDouble()) {
        s = BigSize(num.integer());
        return true;
    }
    // a fraction of a byte rounds
    return bytesToSize(d + 0.5, s);
}

bool wkxIsAbsTime(const String &text, Time &t) {
    if (!text)
        return false;
    const char *const str = text.cstr();
    const int len = text.len();
    // The first slash anchors the date: the year is the four characters before it, month and day
    // sit at fixed offsets after it.
    const char *const slash = std::strchr(str, '/');
    if (!slash || slash - str < 4)
        return false;
    const char *const yearBeg = slash - 4;
    // Ten characters from the year on, the length of YYYY/MM/DD, keep the reads at slash + 1 and
    // slash + 4 inside the text.
    if (len - (yearBeg - str) < 10)
        return false;

    int year = 0;
    int month = 0;
    int day = 0;
    if (!isInt(yearBeg, year, nullptr, 10) || !isInt(slash + 1, month, nullptr, 10) ||
        !isInt(slash + 4, day, nullptr, 10))
        return false;
    if (year <= 1900 || month < 1 || day < 1)
        return false;

    int hour = 0;
    int min = 0;
    int sec = 0;
    // The time of day is optional; without a colon it stays midnight.
    if (const char *const colon = std::strchr(str, ':')) {
        const char *const hourBeg = colon - 2;
        // HH:MM needs five characters from hourBeg. In "2024/05/06 07:08" the colon is at 13,
        // hourBeg at 11 and the length is 16, so exactly five remain.
        if (hourBeg < str || len - (hourBeg - str) < 5)
            return false;
        if (!isInt(hourBeg, hour, nullptr, 10) || !isInt(colon + 1, min, nullptr, 10))
            return false;
        // colon + 3 is inside the text: the HH:MM check ran at least to colon + 2
        if (colon[3] == ':' && !isInt(colon + 4, sec, nullptr, 10))
            return false;
        if (hour < 0 || min < 0 || sec < 0)
            return false;
    }

    // tm counts years from 1900 and months from 0, so 2024/05/06 is stored as 124, 4 and 6.
    struct tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = min;
    tm.tm_sec = sec;
    const Time date = Time::Tm(tm);
    // A negative result counts as a failed conversion, and t keeps its old value.
    if (date.negative())
        return false;
    t = date;
    return true;
}

bool wkxIsPercent(const String &text, double &v) {
    if (!text)
        return false;
    const char *p = nullptr;
    double d = 0;
    if (!isNum(text.cstr(), d, &p))
        return false;
    if (!*p) {
        v = d;
        return true;
    }
    // The whole tail must match, so "5%%" fails. "50%" gives 0.5, while a plain "50" stays 50.
    if (!std::strcmp(p, "%") || !std::strcmp(p, "p")) {
        v = d * 0.01;
        return true;
    }
    return false;
}

// "eth0::hostA/24" splits into "eth0", "hostA" and 24. The interface goes first, so the slash is
// sought only in what follows "::".
bool wkxSplitIfHost(const String &text, String &ifName, String &host, int &bits) {
    if (!text)
        return false;
    const char *const str = text.cstr();
    const char *rest = str;
    ifName = String();
    if (const char *const sep = std::strstr(str, "::")) {
        ifName = text(0, sep - str);
        rest = sep + 2;
    }

    const char *hostEnd = rest + std::strlen(rest);
    bits = -1;
    if (const char *const slash = std::strchr(rest, '/')) {
        if (!isInt(slash + 1, bits, nullptr, 0) || bits < 1 || bits > 32)
            return false;
        hostEnd = slash;
    }

    // An empty host is refused, as in "eth0::" or "/24".
    if (hostEnd == rest)
        return false;
    for (const char *p = rest; p < hostEnd; ++p) {
        if (!isHostChar(*p))
            return false;
    }
    host = text(rest - str, hostEnd - str);
    return true;
}

bool wkxSplitNetAddr(const String &text, String &ifName, String &host, int &port, int &bits) {
    if (!wkxSplitIfHost(text, ifName, host, bits))
        return false;
    port = -1;
    // A colon passes as a host character in wkxSplitIfHost, so "hostA:3128/24" arrives here as
    // "hostA:3128" with the bits already removed.
    if (const char *const colon = host.chr(':')) {
        if (!isInt(colon + 1, port, nullptr, 0))
            return false;
        // Measured before host is reassigned, because colon points into its text.
        const int hostLen = colon - host.cstr();
        if (hostLen == 0)
            return false;
        host = host(0, hostLen);
    }
    return true;
}

bool wkxIsNetAddr(const String &text, String &ifName, String &host, int &port, int &bits) {
    return text && !text.chr('-') && wkxSplitNetAddr(text, ifName, host, port, bits);
}

// The interface and bits are parsed, so a bad one still fails the text, but they are then dropped.
NetAddr wkxStrToNetAddr(const String &text) {
    String ifName;
    String host;
    int port = -1;
    int bits = -1;
    if (!wkxSplitNetAddr(text, ifName, host, port, bits))
        return NetAddr();
    return NetAddr(host, port);
}
