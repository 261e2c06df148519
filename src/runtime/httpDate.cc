/*
 * Converts between times and HTTP date text. Printing breaks a time down in UTC and writes one
 * fixed layout, and the variant for the current time keeps its last text and reuses it within the
 * same second. Parsing looks at the fourth character to tell three layouts apart, then reads each
 * field at a fixed offset. The layouts share one helper, which looks up the month name and builds
 * the time.
 */
#include "runtime/httpDate.h"

#include "xstd/Clock.h"

#include <array>
#include <cctype>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

namespace {

const char *const TheMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const TheWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// dates shorter than this are never read
constexpr int TheMinDateLen = 23;

// Goes through unsigned char because a plain char may be negative, which would give MonthTable a
// wrong index and is outside what std::tolower and std::isspace accept.
unsigned char byteAt(const char *text, const int i) {
    return static_cast<unsigned char>(text[i]);
}

// month by the sum of the codes of its second and third letters; two bytes sum to 510
// at most, and no two months collide
class MonthTable {
public:
    MonthTable() {
        theMonths.fill(-1);
        for (int m = 0; m < 12; ++m)
            theMonths[key(TheMonthNames[m])] = m;
    }

    // the month (0 to 11) the three letters at text name, or -1
    int month(const char *text) const {
        // The sum only proposes a month, as unrelated letters can share it. "Jan" gives 97 + 110 =
        // 207, and so does "Xan", which the letter comparison below then rejects.
        const int m = theMonths[key(text)];
        if (m < 0)
            return -1;
        for (int i = 0; i < 3; ++i) {
            if (std::tolower(byteAt(text, i)) != std::tolower(byteAt(TheMonthNames[m], i)))
                return -1;
        }
        return m;
    }

private:
    static unsigned key(const char *text) { return byteAt(text, 1) + byteAt(text, 2); }

    std::array<int, 511> theMonths;
};

const MonthTable &Months() {
    // Built at the first call, so the table is ready even for a caller that runs during static
    // initialisation.
    static const MonthTable table;
    return table;
}

// digits are not checked: a two-digit field is the two codes less '0', weighted
int num2(const char *text) {
    return (byteAt(text, 0) - '0') * 10 + (byteAt(text, 1) - '0');
}

int num4(const char *text) {
    // "1994" is read as 19 * 100 + 94.
    return num2(text) * 100 + num2(text + 2);
}

bool isDigit(const unsigned char c) {
    return c >= '0' && c <= '9';
}

// a layout's fields, each read from its own offset of the text
Time makeTime(const char *text, const int mday, const int mon, const int year, const int hour,
              const int min, const int sec) {
    // mon is an offset into text, while the other fields arrive as numbers; year counts from 1900
    // and mday from 1, as struct tm expects.
    const int m = Months().month(text + mon);
    if (m < 0)
        return Time();
    struct tm t = {};
    t.tm_mday = mday;
    t.tm_mon = m;
    t.tm_year = year;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    return Time::Tm(t);
}

} // namespace

std::ostream &HttpDatePrint(std::ostream &os, const Time &t) {
    const time_t secs = t.tv_sec;
    struct tm tm = {};
    // gmtime_r returns null when the year does not fit in struct tm.
    if (!gmtime_r(&secs, &tm))
        return os << "<none>";
    // The fill character stays set on a stream, unlike the width, so the caller's is put back at
    // the end.
    const char fill = os.fill('0');
    os << TheWeekdayNames[tm.tm_wday] << ", " << std::setw(2) << tm.tm_mday << ' '
       << TheMonthNames[tm.tm_mon] << ' ' << (tm.tm_year + 1900) << ' ' << std::setw(2)
       << tm.tm_hour << ':' << std::setw(2) << tm.tm_min << ':' << std::setw(2) << tm.tm_sec
       << " GMT";
    os.fill(fill);
    return os;
}

std::ostream &HttpDatePrintNow(std::ostream &os) {
    static std::string text;
    static int32_t textSec = -1;
    // The test for an empty text forces formatting at the first call, whatever second the clock
    // shows.
    if (text.empty() || TheClock.time().tv_sec != textSec) {
        // A separate stream keeps the caller's format settings out of the text that later calls
        // reuse.
        std::ostringstream buf;
        HttpDatePrint(buf, TheClock.time());
        text = buf.str();
        textSec = TheClock.time().tv_sec;
    }
    return os << text;
}

Time HttpDateParse(const char *text, const int len) {
    if (!text || len < TheMinDateLen)
        return Time();
    // The minimum length was checked first, so this byte exists. It is ',' after a short weekday
    // name, a space in the asctime layout, and a letter of the name in "Sunday".
    const unsigned char layout = byteAt(text, 3);
    if (layout == ',') {
        // "Sun, 06 Nov 1994 08:49:37 GMT"
        const char *d = text + 5;
        // Five characters precede the day, and "06 Nov 1994 08:49:37" takes 20; the zone after it
        // is not read.
        if (len < 5 + 20)
            return Time();
        return makeTime(d, num2(d), 3, num4(d + 7) - 1900, num2(d + 12), num2(d + 15),
                        num2(d + 18));
    }
    if (std::isspace(layout)) {
        // "Sun Nov  6 08:49:37 1994"
        const char *d = text + 4;
        if (len < 4 + 20)
            return Time();
        // A day below 10 is padded with a space: for " 6" the first byte is no digit, so the
        // second alone gives 6.
        const int mday = isDigit(byteAt(d, 4)) ? num2(d + 4) : byteAt(d, 5) - '0';
        return makeTime(d, mday, 0, num4(d + 16) - 1900, num2(d + 7), num2(d + 10), num2(d + 13));
    }
    // "Sunday, 06-Nov-94 08:49:37 GMT"
    int pos = 5;
    while (pos < len && !isDigit(byteAt(text, pos)))
        ++pos;
    // The weekday's length varies, so the layout is anchored at the first digit; "06-Nov-94
    // 08:49:37" needs 18 characters from there.
    if (len - pos < 18)
        return Time();
    const char *d = text + pos;
    return makeTime(d, num2(d), 3, num2(d + 7), num2(d + 10), num2(d + 13), num2(d + 16));
}
