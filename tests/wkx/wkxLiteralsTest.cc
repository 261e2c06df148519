// Literal spellings of times, sizes, dates, percents and addresses.
#include "ScalarTestUtil.h"

#include "wkx/SizeSym.h"
#include "wkx/TimeSym.h"
#include "wkx/wkxLiterals.h"

#include <gtest/gtest.h>

using wkxtest::Printed;

namespace {

// One accepted spelling. The literal is expected as whole seconds plus the microseconds left over,
// so "1500ms" is sec 1 and usec 500000. The printed text is what TimeSym makes of that value.
struct TimeCase {
    const char *text;
    bool ok;
    int32_t sec;
    int32_t usec;
    const char *printed;
};

// Each row goes in through the parser and out through TimeSym, so it pins both directions. The
// printed unit follows from the size of the value and not from the spelling: "1500ms" comes back
// as 1.50sec, while "0.5sec" comes back as 500msec. A bare unit such as "min" counts as one of it.
TEST(wkxIsRelTime, LiteralsAndTheirPrintedValues) {
    const TimeCase cases[] = {
        {"sec", true, 1, 0, "1.00sec"},
        {"10sec", true, 10, 0, "10.00sec"},
        {"10s", true, 10, 0, "10.00sec"},
        {"1.5min", true, 90, 0, "1.50min"},
        {"250ms", true, 0, 250000, "250msec"},
        {"250msec", true, 0, 250000, "250msec"},
        {"1500ms", true, 1, 500000, "1.50sec"},
        {"0.5sec", true, 0, 500000, "500msec"},
        {"2hr", true, 7200, 0, "2.00hour"},
        {"1hour", true, 3600, 0, "1.00hour"},
        {"1day", true, 86400, 0, "1.00day"},
        {"min", true, 60, 0, "1.00min"},
        // a year of seconds or more prints without a unit
        {"1year", true, 31536000, 0, "31536000.000000"},
        {"68year", true, 2144448000, 0, "2144448000.000000"},
        {"0", true, 0, 0, "0usec"},
        {"0sec", true, 0, 0, "0usec"},
        // base 0: a leading zero is octal
        {"010sec", true, 8, 0, "8.00sec"},
    };
    for (const TimeCase &c : cases) {
        SCOPED_TRACE(c.text);
        Time t;
        // ASSERT leaves the whole test at the first mismatch, so the rows after it do not run;
        // SCOPED_TRACE names the literal that stopped it.
        ASSERT_EQ(wkxIsRelTime(c.text, t), c.ok);
        EXPECT_EQ(t.tv_sec, c.sec);
        EXPECT_EQ(t.tv_usec, c.usec);
        EXPECT_EQ(Printed(TimeSym(t)), c.printed);
    }
}

// Only the return value is checked here; what a refused literal leaves in the Time is not pinned.
// The limit is 2147483647 seconds: "68year" is 2144448000 and still fits in the table above, while
// "69.5year" would be 2191752000.
TEST(wkxIsRelTime, RefusedSpellings) {
    const char *const refused[] = {
        "5",      // no unit after a non-zero number
        "0.0",    // no unit after a double
        "1.5",    //
        "",       //
        "08sec",  // octal reading stops at 8, leaving the unit "8sec"
        "10secs", // units are whole
        "10m",    //
        "10Sec",  // case-sensitive
        "10 sec", //
        // values beyond the int32 seconds
        "70year",
        "100year",
        "3000000000sec",
        "1e10sec",
        "69.5year",
        "3000000000000ms",
    };
    for (const char *text : refused) {
        SCOPED_TRACE(text);
        Time t;
        EXPECT_FALSE(wkxIsRelTime(text, t));
    }
}

// The byte count is a double because a size may pass the int32 range, as 2000000000KB does with
// 2048000000000 bytes.
struct SizeCase {
    const char *text;
    double bytes;
    const char *printed;
};

// Rows with doubles, and those in Mb, Gb and GB, carry the rounding of MBd. "1.0MB" is 1/2047 of
// 2147483647, cut to 1049088, where the integer "1MB" gives 1048576. "1GB" is 1024 of those
// shares, 1074266367. A small b or "bit" counts bits, so "1Kb" is 1024 / 8 = 128 bytes.
TEST(wkxIsSize, LiteralsAndTheirPrintedValues) {
    const SizeCase cases[] = {
        {"KB", 1024, "1024Byte"},
        {"1.5KB", 1536, "1536Byte"},
        {"1Kb", 128, "128Byte"},
        {"1Kbit", 128, "128Byte"},
        {"1KByte", 1024, "1024Byte"},
        {"64KB", 65536, "65536Byte"},
        {"100KB", 102400, "100.00KB"},
        {"1.7Byte", 2, "2Byte"},
        {"100Byte", 100, "100Byte"},
        {"0", 0, "0"},
        // integers count 1048576 bytes per MB; doubles go through MBd, which
        // counts 2047 MB per chunk of 2147483647 bytes
        {"2MB", 2 * 1048576, "2.00MB"},
        {"1MB", 1048576, "1.00MB"},
        {"1.0MB", 1049088, "1.00MB"},
        {"1.5MB", 1573632, "1.50MB"},
        {"1Mb", 131136, "128.06KB"},
        {"1GB", 1074266367, "1.00GB"},
        {"1Gb", 134283295, "128.06MB"},
        // beyond one chunk
        {"3000MB", 2147483647.0 + 953 * 1048576.0, "2.93GB"},
        {"2000000000KB", 2048000000000.0, "1907.35GB"},
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(c.text);
        BigSize s;
        ASSERT_TRUE(wkxIsSize(c.text, s));
        // Exact comparison of doubles holds here because the expected values are whole numbers far
        // below 2^53.
        EXPECT_EQ(s.byted(), c.bytes);
        EXPECT_EQ(Printed(SizeSym(s)), c.printed);
    }
}

// Unit spellings are exact: the K is a capital, and plain bytes are written "Byte", not "B". The
// last rows need more chunks of 2147483647 bytes than an int32 can count; 5000000000000000000
// bytes would take about 2.3 billion.
TEST(wkxIsSize, RefusedSpellings) {
    const char *const refused[] = {
        "5",
        "1.5",
        "",
        "08KB", // octal reading stops at 8
        "1kb",
        "1kB",
        "10B",
        "1 KB",
        "1KBytes",
        // beyond what a size can hold
        "1e12GB",
        "99999999999GB",
        "5000000000000000000.0Byte",
    };
    for (const char *text : refused) {
        SCOPED_TRACE(text);
        BigSize s;
        EXPECT_FALSE(wkxIsSize(text, s));
    }
}

// For a refused date the seconds are a filler that is never compared.
struct DateCase {
    const char *text;
    bool ok;
    int32_t sec;
};

// The expected seconds are counted in UTC: 994204800 is 11507 whole days of 86400 seconds.
// Carrying turns 2001/02/30 into March 2 and "25:00" on July 4 into 01:00 on July 5. Months are
// not carried, so 13 and 00 are refused.
TEST(wkxIsAbsTime, Dates) {
    const DateCase cases[] = {
        {"2001/07/04", true, 994204800},
        {"2001/08/09 08:09", true, 997344540},
        {"2001/07/04 12:30:00", true, 994249800},
        {"2001/07/04 12:30:05", true, 994249805},
        // days and hours beyond their ranges are carried
        {"2001/02/30", true, 983491200},
        {"2001/07/04 25:00", true, 994294800},
        {"2001/13/01", false, 0},
        {"2001/00/01", false, 0},
        {"2001/01/00", false, 0},
        {"1900/01/01", false, 0},
        {"2001/07", false, 0},         // shorter than YYYY/MM/DD
        {"01/07/2001", false, 0},      // fewer than four characters before "/"
        {"2001/07/04 12:3", false, 0}, // shorter than HH:MM
        {"2001/07/04 -1:30", false, 0},
        {"2040/01/01", false, 0}, // beyond the int32 seconds
        {"abcd/07/04", false, 0},
    };
    for (const DateCase &c : cases) {
        SCOPED_TRACE(c.text);
        Time t;
        ASSERT_EQ(wkxIsAbsTime(c.text, t), c.ok);
        if (c.ok) {
            EXPECT_EQ(t.tv_sec, c.sec);
            EXPECT_EQ(t.tv_usec, 0);
        }
    }
}

// A date lies more than a year of seconds after the epoch, so TimeSym prints it like "1year"
// above, as bare seconds with six decimals.
TEST(wkxIsAbsTime, PrintsAsSecondsWithoutUnit) {
    Time t;
    ASSERT_TRUE(wkxIsAbsTime("2001/07/04", t));
    EXPECT_EQ(Printed(TimeSym(t)), "994204800.000000");
}

// A single "%" or "p" right after the number divides it by 100, so "1e2%" is 1. Without a suffix
// the number is taken as the fraction itself, so "0.5" stays 0.5.
TEST(wkxIsPercent, Spellings) {
    const struct {
        const char *text;
        bool ok;
        double v;
    } cases[] = {
        {"10%", true, 0.1}, {"10p", true, 0.1}, {"0.5", true, 0.5}, {"1e2%", true, 1},
        {"10%%", false, 0}, {"10x", false, 0},  {"abc", false, 0},  {"%", false, 0},
        {"10 %", false, 0}, {"10pp", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // No accepted row expects -1, so a call that returns true without storing a value fails
        // the comparison.
        double v = -1;
        ASSERT_EQ(wkxIsPercent(c.text, v), c.ok);
        if (c.ok) {
            // The tolerant comparison allows for the last-bit rounding that scaling by 100 may
            // bring.
            EXPECT_DOUBLE_EQ(v, c.v);
        }
    }
}

// A port or bits of -1 means that part was absent from an accepted text, and a null ifName means
// no interface was given. In rows where split is false the last four fields are fillers.
struct AddrCase {
    const char *text;
    bool split;  // wkxSplitNetAddr
    bool isAddr; // wkxIsNetAddr
    const char *ifName;
    const char *host;
    int port;
    int bits;
};

TEST(wkxSplitNetAddr, Spellings) {
    const AddrCase cases[] = {
        {"10.0.0.1", true, true, nullptr, "10.0.0.1", -1, -1},
        {"10.0.0.1:80", true, true, nullptr, "10.0.0.1", 80, -1},
        {"eth0::10.0.0.1:80/24", true, true, "eth0", "10.0.0.1", 80, 24},
        {"eth0::10.0.0.1", true, true, "eth0", "10.0.0.1", -1, -1},
        {"host.lab:8080", true, true, nullptr, "host.lab", 8080, -1},
        {"10.0.0.1/32", true, true, nullptr, "10.0.0.1", -1, 32},
        {"10.0.0.1/24abc", true, true, nullptr, "10.0.0.1", -1, 24},
        // base 0: a leading zero is octal
        {"10.0.0.1:0100", true, true, nullptr, "10.0.0.1", 64, -1},
        {"10.0.0.1:0x50", true, true, nullptr, "10.0.0.1", 80, -1},
        // a "-" marks an address range
        {"h[1-5].lab:80", true, false, nullptr, "h[1-5].lab", 80, -1},
        {"proxy-1:3128", true, false, nullptr, "proxy-1", 3128, -1},
        {"10.0.0.1/33", false, false, nullptr, nullptr, 0, 0},
        {"10.0.0.1/0", false, false, nullptr, nullptr, 0, 0},
        {"10.0.0.1/x", false, false, nullptr, nullptr, 0, 0},
        {"/24", false, false, nullptr, nullptr, 0, 0},
        {":80", false, false, nullptr, nullptr, 0, 0},
        {"10.0.0.1:x", false, false, nullptr, nullptr, 0, 0},
        {"a_b", false, false, nullptr, nullptr, 0, 0},
        {"eth0::", false, false, nullptr, nullptr, 0, 0},
        {"two words", false, false, nullptr, nullptr, 0, 0},
        {"", false, false, nullptr, nullptr, 0, 0},
    };
    for (const AddrCase &c : cases) {
        SCOPED_TRACE(c.text);
        String ifName;
        String host;
        // Starting at 0 and not at -1 shows that the call itself stores -1 for a missing port or
        // missing bits.
        int port = 0;
        int bits = 0;
        ASSERT_EQ(wkxSplitNetAddr(c.text, ifName, host, port, bits), c.split);
        if (c.split) {
            if (c.ifName)
                EXPECT_EQ(ifName, c.ifName);
            else
                EXPECT_FALSE(ifName);
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
            EXPECT_EQ(bits, c.bits);
        }
        // Runs for refused rows too, and after the checks above because it is given the same
        // output variables.
        EXPECT_EQ(wkxIsNetAddr(c.text, ifName, host, port, bits), c.isAddr);
    }
}

// Only the interface and the prefix bits are cut off here, so ":80" remains part of the host,
// unlike with wkxSplitNetAddr.
TEST(wkxSplitIfHost, KeepsThePortInTheHost) {
    String ifName;
    String host;
    int bits = 0;
    ASSERT_TRUE(wkxSplitIfHost("lo::127.0.0.1:80/8", ifName, host, bits));
    EXPECT_EQ(ifName, "lo");
    EXPECT_EQ(host, "127.0.0.1:80");
    EXPECT_EQ(bits, 8);
}

// The interface and prefix bits of the text do not get in the way of host and port. Text that
// cannot be split gives an address with an unset host and port -1, so callers have to test the
// host.
TEST(wkxStrToNetAddr, HostAndPortOnly) {
    const NetAddr addr = wkxStrToNetAddr("eth0::10.0.0.1:80/24");
    EXPECT_EQ(addr.host(), "10.0.0.1");
    EXPECT_EQ(addr.port(), 80);

    const NetAddr bad = wkxStrToNetAddr("not an address");
    EXPECT_FALSE(bad.host());
    EXPECT_EQ(bad.port(), -1);
}

} // namespace
