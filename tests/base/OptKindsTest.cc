// Values, reports and messages of the scalar option kinds.
#include "OptTestUtil.h"

#include "base/BigSizeOpt.h"
#include "base/BoolOpt.h"
#include "base/DblOpt.h"
#include "base/FileScanOpt.h"
#include "base/IntOpt.h"
#include "base/NetAddrOpt.h"
#include "base/OptGrp.h"
#include "base/RangeOpt.h"
#include "base/RateOpt.h"
#include "base/SizeOpt.h"
#include "base/StrOpt.h"
#include "base/TimeOpt.h"
#include "xstd/FileScanner.h"
#include "xstd/SelectScanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

using opttest::parse;
using opttest::reported;
using opttest::valueMsg;

namespace {

// These are the parts of the refusal messages that come before the option name. Each is followed
// by the name as it was typed and then by the refused text, as the messages written out in full
// further down show.
const char *const BoolLead = "boolean (1|0|yes|no|on|off) value expected for the `";
const char *const IntLead = "integer value expected for the `";
const char *const DblLead = "double/ratio value (e.g., `0.23', `23%', or `23p') expected for the `";
const char *const TimeLead = "time value (e.g., '30msec') expected for the `";
const char *const SizeLead = "size value (e.g., '10KB') expected for the `";
const char *const BigSizeLead = "big size value (e.g., `100MB' or '10GB') expected for the `";
const char *const AddrLead = "net address (<host>:<port>) value expected for the `";
// An address has two messages: AddrLead when there is no colon to split at, and this one when
// there is a colon but the text after it is no valid port.
const char *const PortLead = "invalid port specification for the `";
const char *const RateLead = "rate value (e.g. `5/sec') expected for the `";
const char *const RangeLead = "<low>:<hi> expected for the `";

TEST(OptTest, DefinitionSplitsAtTheFirstBlankAndRegisters) {
    // Declared before the options, which register with it while they are being constructed.
    OptGrp grp;
    const IntOpt a(&grp, "verb_lvl <int>", "console verbosity level", 0);
    const IntOpt b(&grp, "fd_limit <a b>", "two-word label", 0);
    const IntOpt c(&grp, "plain", "no label", 0);
    const IntOpt loose(nullptr, "loose <int>", "in no group", 0);

    EXPECT_STREQ(a.name().cstr(), "verb_lvl");
    EXPECT_STREQ(a.label().cstr(), "<int>");
    EXPECT_STREQ(a.help().cstr(), "console verbosity level");
    EXPECT_STREQ(b.name().cstr(), "fd_limit");
    EXPECT_STREQ(b.label().cstr(), "<a b>");
    EXPECT_STREQ(c.name().cstr(), "plain");
    // A definition without a blank is all name, so the label is empty. In fd_limit only the first
    // blank splits, which leaves the second one inside the label.
    EXPECT_EQ(c.label().len(), 0);
    EXPECT_EQ(a.cmdLine(), nullptr);
    EXPECT_EQ(loose.group(), nullptr);

    ASSERT_EQ(grp.opts().count(), 3);
    // The group lists the addresses of the options themselves, in the order of construction, so
    // the options must live as long as the group's list is used.
    EXPECT_EQ(grp.opts()[0], &a);
    EXPECT_EQ(grp.opts()[1], &b);
    EXPECT_EQ(grp.opts()[2], &c);

    Array<Opt *> shared;
    shared.append(nullptr);
    // Sharing appends to whatever the array already holds. The null entry stays at index 0, so the
    // three options land at indexes 1 to 3.
    grp.share(&shared);
    ASSERT_EQ(shared.count(), 4);
    EXPECT_EQ(shared[1], &a);
    EXPECT_EQ(shared[3], &c);
}

TEST(OptGrpTest, DefaultsTakeNoArgumentsAndValidate) {
    OptGrp grp;
    // A plain group takes no anonymous arguments, yet parsing an empty list of them succeeds, so a
    // command line without any is not an error.
    EXPECT_FALSE(grp.canParseAnonym());
    EXPECT_TRUE(grp.parseAnonym(Array<String *>()));
    EXPECT_TRUE(grp.validate());
    std::ostringstream os;
    grp.printAnonym(os);
    EXPECT_EQ(os.str(), "");
}

TEST(BoolOptTest, WordsAreExactAndCaseSensitive) {
    const struct {
        const char *value;
        bool ok;
        bool expected;
    } cases[] = {
        {"1", true, true},      {"yes", true, true},   {"y", true, true},  {"on", true, true},
        {"0", true, false},     {"no", true, false},   {"n", true, false}, {"off", true, false},
        {"YES", false, true},   {"true", false, true}, {"", false, true},  {"on ", false, true},
        {nullptr, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "<none>");
        // The option starts with the opposite of the expected value, so an accepted word has to
        // change it. Refused rows carry true and therefore start at false, which must still be
        // there afterwards.
        BoolOpt opt(nullptr, "sync_phases <bool>", "h", !c.expected);
        const auto r = parse(opt, "--sync_phases", c.value);
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(opt.value(), c.expected);
        } else {
            EXPECT_EQ(r.err, valueMsg(BoolLead, "--sync_phases", c.value));
            EXPECT_EQ(opt.value(), !c.expected) << "a bad value changes nothing";
        }
    }
    // Written out in full, so that a mistake shared by the lead text and valueMsg would still
    // show. The temporary option lives until the end of the whole expression, long enough for
    // parse to use it.
    EXPECT_EQ(parse(*std::make_unique<BoolOpt>(nullptr, "x", "h", true), "--x", "YES").err,
              "boolean (1|0|yes|no|on|off) value expected for the `--x` option; got `YES'\n");
}

TEST(BoolOptTest, ReportWordsFollowTheNamesFirstLetter) {
    // The same two values read on and off for sync_phases but yes and no for dns_cache, so
    // renaming an option can change the words in its report.
    EXPECT_EQ(reported(BoolOpt(nullptr, "sync_phases <bool>", "h", true)), "on");
    EXPECT_EQ(reported(BoolOpt(nullptr, "sync_phases <bool>", "h", false)), "off");
    EXPECT_EQ(reported(BoolOpt(nullptr, "dns_cache <bool>", "h", true)), "yes");
    EXPECT_EQ(reported(BoolOpt(nullptr, "dns_cache <bool>", "h", false)), "no");
}

TEST(IntOptTest, ValuesAndBases) {
    // The base comes from the prefix: 0x10 is 16 and 010 is 8, while 08 is refused because 8 is no
    // octal digit. The whole text must be a number, so 12abc and 1.5 fail. The words none and max
    // stand for -1 and the largest 32-bit value, and only in lower case.
    const struct {
        const char *value;
        bool ok;
        int32_t expected;
    } cases[] = {
        {"3", true, 3},
        {"-3", true, -3},
        {"0x10", true, 16},
        {"010", true, 8},
        {"0", true, 0},
        {"none", true, -1},
        {"max", true, 2147483647},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"12abc", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"08", false, 0},
        {"1.5", false, 0},
        {"MAX", false, 0},
        // beyond 32 bits: refused, never wrapped
        {"2147483648", false, 0},
        {"4294967297", false, 0},
        {"-2147483649", false, 0},
        {nullptr, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "<none>");
        // 77 is not among the expected values, so an accepted text that failed to change the
        // option would be noticed, and so would a refused one that did change it.
        IntOpt opt(nullptr, "verb_lvl <int>", "h", 77);
        const auto r = parse(opt, "--verb_lvl", c.value);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(opt.value(), c.ok ? c.expected : 77);
        EXPECT_EQ(r.err, c.ok ? "" : valueMsg(IntLead, "--verb_lvl", c.value));
        if (c.ok) {
            // The report is plain decimal whatever base was typed, so 0x10 comes back as 16.
            EXPECT_EQ(reported(opt), std::to_string(c.expected));
        }
    }
    IntOpt opt(nullptr, "verb_lvl <int>", "h", 0);
    // The message repeats the option name exactly as it was typed, including its capital letters,
    // and not as it was defined.
    EXPECT_EQ(parse(opt, "-VERB_lvl", "abc").err,
              "integer value expected for the `-VERB_lvl` option; got `abc'\n");
}

TEST(DblOptTest, NumbersAndRatios) {
    // One % or p directly after the number divides it by 100, so 23% and 23p both give 0.23. A
    // second suffix or a blank before it is refused, and so is a suffix without a number. The
    // result must also be finite, which rules out nan, inf and the overflowing 1e999.
    const struct {
        const char *value;
        bool ok;
        double expected;
    } cases[] = {
        {"0.23", true, 0.23}, {"23%", true, 0.23},  {"23p", true, 0.23}, {"5", true, 5},
        {"1e2", true, 100},   {"-2.5", true, -2.5}, {"none", true, -1},  {"23x", false, 0},
        {"23%%", false, 0},   {"23 %", false, 0},   {"%", false, 0},     {"", false, 0},
        {"nan", false, 0},    {"inf", false, 0},    {"1e999", false, 0}, {nullptr, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "<none>");
        DblOpt opt(nullptr, "ratio <dbl>", "h", 7.5);
        const auto r = parse(opt, "--ratio", c.value);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_DOUBLE_EQ(opt.value(), c.ok ? c.expected : 7.5);
        EXPECT_EQ(r.err, c.ok ? "" : valueMsg(DblLead, "--ratio", c.value));
    }
    DblOpt opt(nullptr, "ratio <dbl>", "h", 0);
    ASSERT_TRUE(parse(opt, "--ratio", "23%").ok);
    // The form in which the value was typed is not kept: a percentage is reported as the plain
    // ratio.
    EXPECT_EQ(reported(opt), "0.23");
}

TEST(TimeOptTest, NumbersAndUnits) {
    // A value is a number with a unit directly after it, and a unit alone counts as one of it, so
    // min is 60 seconds. The text 0 needs no unit, but 0.0 does. Whole numbers follow the base
    // prefixes, so 010sec is 8 seconds. The upper limit is 2147483647 seconds: 68year is 68 *
    // 31536000 = 2144448000 and fits, while 35791395min is 2147483700 and does not.
    const struct {
        const char *value;
        bool ok;
        Time expected;
    } cases[] = {
        {"0", true, Time(0, 0)},
        {"sec", true, Time(1, 0)},
        {"min", true, Time(60, 0)},
        {"1.5min", true, Time(90, 0)},
        {"2hr", true, Time(7200, 0)},
        {"2hour", true, Time(7200, 0)},
        {"3s", true, Time(3, 0)},
        {"1day", true, Time(86400, 0)},
        {"1year", true, Time(31536000, 0)},
        {"30msec", true, Time(0, 30000)},
        {"1500ms", true, Time(1, 500000)},
        {"1.5ms", true, Time(0, 1500)},
        {"1e3ms", true, Time(1, 0)},
        // doubles are cut to whole microseconds, not rounded
        {"2.3sec", true, Time(2, 299999)},
        {"010sec", true, Time(8, 0)},
        {"0x10s", true, Time(16, 0)},
        {"0sec", true, Time(0, 0)},
        {"inf", true, Time(2147483647, 0)},
        {"none", true, Time()},
        {"68year", true, Time(2144448000, 0)},
        {"2147483647s", true, Time(2147483647, 0)},
        {"5", false, Time()},
        {"0.0", false, Time()},
        {"1.5", false, Time()},
        {"08sec", false, Time()},
        {"1E3sec", false, Time()},
        {"5parsec", false, Time()},
        {"5 sec", false, Time()},
        {"5SEC", false, Time()},
        {"", false, Time()},
        // beyond the 32-bit seconds: refused, never wrapped and never an abort
        {"100year", false, Time()},
        {"35791395min", false, Time()},
        {"2147483648s", false, Time()},
        {"1e10sec", false, Time()},
        {"3e7year", false, Time()},
        {nullptr, false, Time()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "<none>");
        TimeOpt opt(nullptr, "stats_cycle <time>", "h", Time(5, 5));
        const auto r = parse(opt, "--stats_cycle", c.value);
        EXPECT_EQ(r.ok, c.ok);
        const Time want = c.ok ? c.expected : Time(5, 5);
        // Seconds and microseconds are compared on their own, so a result that is one microsecond
        // off, such as the cut value for 2.3sec, is still told apart.
        EXPECT_EQ(opt.value().tv_sec, want.tv_sec);
        EXPECT_EQ(opt.value().tv_usec, want.tv_usec);
        EXPECT_EQ(r.err, c.ok ? "" : valueMsg(TimeLead, "--stats_cycle", c.value));
    }
}

TEST(TimeOptTest, ReportsAsTimePrints) {
    TimeOpt opt(nullptr, "stats_cycle <time>", "h", Time(5, 0));
    EXPECT_EQ(reported(opt), "5.00sec");
    ASSERT_TRUE(parse(opt, "--stats_cycle", "1.5min").ok);
    EXPECT_EQ(reported(opt), "1.50min");
    ASSERT_TRUE(parse(opt, "--stats_cycle", "inf").ok);
    // The largest time is printed as raw seconds with six decimals and no unit, and an unset time
    // as a word, so text that reads these reports must expect more than a number with a unit.
    EXPECT_EQ(reported(opt), "2147483647.000000");
    ASSERT_TRUE(parse(opt, "--stats_cycle", "none").ok);
    EXPECT_EQ(reported(opt), "<none>");
}

TEST(SizeOptTest, IntegersAndUnits) {
    // Only whole numbers are taken, with the unit directly after them and in the exact case
    // listed; a unit alone counts as one, and 0 is the only number that needs none. The limit is
    // 2147483647 bytes: 2047MB is 2146435072 and fits, while 2048MB is 2147483648, one byte too
    // many. The same edge lies between 2097151KB and 2097152KB. GB is not a unit of this kind.
    const struct {
        const char *value;
        bool ok;
        int32_t expected;
    } cases[] = {
        {"0", true, 0},
        {"KB", true, 1024},
        {"2MB", true, 2 * 1048576},
        {"10byte", true, 10},
        {"10bytes", true, 10},
        {"10B", true, 10},
        {"10K", true, 10240},
        {"10KB", true, 10240},
        {"0x10KB", true, 16384},
        {"0KB", true, 0},
        {"none", true, -1},
        {"inf", true, 2147483647},
        {"2047MB", true, 2146435072},
        {"2097151KB", true, 2147482624},
        {"10", false, 0},
        {"1.5KB", false, 0},
        {"10kb", false, 0},
        {"10Bytes", false, 0},
        {"10GB", false, 0},
        {"", false, 0},
        // beyond 32 bits: refused, never wrapped
        {"3000MB", false, 0},
        {"2048MB", false, 0},
        {"2097152KB", false, 0},
        {"3000000KB", false, 0},
        {nullptr, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "<none>");
        SizeOpt opt(nullptr, "dump_size <size>", "h", 1024);
        const auto r = parse(opt, "--dump_size", c.value);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(opt.value(), c.ok ? c.expected : 1024);
        EXPECT_EQ(r.err, c.ok ? "" : valueMsg(SizeLead, "--dump_size", c.value));
    }
}

TEST(SizeOptTest, ReportsAsSizesPrint) {
    // Sizes below 1024 print as bare numbers, and so does the -1 that none stands for. From 1024
    // on, three decimals are used: 1536 / 1024 gives 1.500KB.
    const struct {
        int32_t bytes;
        const char *text;
    } cases[] = {{1024, "1.000KB"}, {1536, "1.500KB"}, {1023, "1023"}, {-1, "-1"}};
    for (const auto &c : cases)
        EXPECT_EQ(reported(SizeOpt(nullptr, "dump_size <size>", "h", c.bytes)), c.text);
}

TEST(BigSizeOptTest, IntegersAndUnits) {
    // The units differ from those of SizeOpt: Bytes has a capital, GB is known, and byte and K are
    // refused. A big size is held as a count of chunks of 2147483647 bytes plus a rest, so
    // 3000000KB, which is 3072000000 bytes, becomes one chunk and a rest of 924516353.
    const struct {
        const char *value;
        bool ok;
        BigSize expected;
    } cases[] = {
        {"none", true, BigSize(-1)},
        {"0", true, BigSize(0)},
        {"5Bytes", true, BigSize(5)},
        {"5B", true, BigSize(5)},
        {"5KB", true, BigSize(5120)},
        {"KB", true, BigSize(1024)},
        {"100MB", true, BigSize::MBy(100)},
        {"10GB", true, BigSize::MBy(10240)},
        {"3000GB", true, BigSize::MBy(3072000)},
        // more than 2 GB of kilobytes: whole chunks of 2147483647 bytes and a rest
        {"3000000KB", true, BigSize(1, 3072000000 - 2147483647)},
        // more megabytes than an int holds, counted as BigSize::MBy counts them
        {"2097152GB", true, BigSize(1049088, 512 * 1048576)},
        {"5", false, BigSize()},
        {"5byte", false, BigSize()},
        {"5K", false, BigSize()},
        {"5gb", false, BigSize()},
        {"1.5GB", false, BigSize()},
        {"", false, BigSize()},
        {nullptr, false, BigSize()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "<none>");
        BigSizeOpt opt(nullptr, "wss <size>", "h", BigSize(77));
        const auto r = parse(opt, "--wss", c.value);
        EXPECT_EQ(r.ok, c.ok);
        const BigSize want = c.ok ? c.expected : BigSize(77);
        // Both parts are compared, so the way a value is split into chunks and rest is fixed as
        // well as its total.
        EXPECT_EQ(opt.value().cnt(), want.cnt());
        EXPECT_EQ(opt.value().rest(), want.rest());
        EXPECT_EQ(r.err, c.ok ? "" : valueMsg(BigSizeLead, "--wss", c.value));
    }
    BigSizeOpt opt(nullptr, "wss <size>", "h", BigSize(0));
    ASSERT_TRUE(parse(opt, "--wss", "100KB").ok);
    EXPECT_EQ(reported(opt), "100.00KB");
    ASSERT_TRUE(parse(opt, "--wss", "none").ok);
    // Unlike a time or a range, an unset big size has no word of its own in the report and shows
    // as minus one byte.
    EXPECT_EQ(reported(opt), "-1Byte");
}

TEST(StrOptTest, AnyTextButNone) {
    StrOpt opt(nullptr, "label <str>", "h", String());
    EXPECT_EQ(reported(opt), "<none>");
    EXPECT_EQ(parse(opt, "--label", nullptr).err,
              "string value expected for the `--label` option; got `<none>'\n");
    EXPECT_FALSE(opt.value());

    const char *const texts[] = {"run 1", "", "-", "none", "<none>"};
    for (const char *text : texts) {
        const auto r = parse(opt, "--label", text);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.err, "");
        EXPECT_STREQ(opt.value().cstr(), text);
        EXPECT_EQ(reported(opt), text);
        EXPECT_FALSE(opt.uniquePending());
    }
    opt.set("other");
    EXPECT_STREQ(opt.value().cstr(), "other");
}

TEST(StrOptTest, UniqueWaitsForSubstitution) {
    StrOpt opt(nullptr, "label <str>", "h", "-");
    // The word unique is only noted at parse time. Until substUnique runs, value() still returns
    // the word itself, so code that reads the option early must check uniquePending.
    ASSERT_TRUE(parse(opt, "--label", "unique").ok);
    EXPECT_TRUE(opt.uniquePending());
    EXPECT_STREQ(opt.value().cstr(), "unique");
    // a later value or set() takes the place of the pending identifier
    ASSERT_TRUE(parse(opt, "--label", "plain").ok);
    EXPECT_FALSE(opt.uniquePending());
    ASSERT_TRUE(parse(opt, "--label", "unique").ok);
    opt.set("fixed");
    EXPECT_FALSE(opt.uniquePending());
    // After set nothing is pending any more, so the substitution leaves the fixed text alone.
    opt.substUnique();
    EXPECT_STREQ(opt.value().cstr(), "fixed");
    // "Unique" is just text
    ASSERT_TRUE(parse(opt, "--label", "Unique").ok);
    EXPECT_FALSE(opt.uniquePending());
}

TEST(NetAddrOptTest, HostAndPort) {
    // The split is at the first colon, so a:80:90 leaves 80:90 as the port and is refused. The
    // host may be empty, but the port must be a whole number from 0 to 65535 with nothing after
    // it. The port 4294967376 is 2^32 + 80 and would pass as 80 if it were cut to 32 bits before
    // the range check.
    const struct {
        const char *value;
        bool ok;
        const char *host;
        int port;
        const char *lead;
    } cases[] = {
        {"host:8080", true, "host", 8080, nullptr},
        {"10.0.0.1:8080", true, "10.0.0.1", 8080, nullptr},
        {"127.0.0.1:0", true, "127.0.0.1", 0, nullptr},
        {"h:65535", true, "h", 65535, nullptr},
        {":80", true, "", 80, nullptr},
        {"host", false, nullptr, 0, AddrLead},
        {"", false, nullptr, 0, AddrLead},
        {nullptr, false, nullptr, 0, AddrLead},
        {"host:x", false, nullptr, 0, PortLead},
        {"host:", false, nullptr, 0, PortLead},
        {"host:-1", false, nullptr, 0, PortLead},
        // trailing text and ports beyond 16 bits are refused
        {"host:80abc", false, nullptr, 0, PortLead},
        {"host:65536", false, nullptr, 0, PortLead},
        {"host:4294967376", false, nullptr, 0, PortLead},
        {"a:80:90", false, nullptr, 0, PortLead},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "<none>");
        // The old port 1 does not occur in the table, so finding it after a refused value shows
        // that the former address was kept.
        NetAddrOpt opt(nullptr, "notify <addr>", "h", NetAddr("old", 1));
        const auto r = parse(opt, "--notify", c.value);
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(r.err, "");
            EXPECT_STREQ(opt.value().host().cstr(), c.host);
            EXPECT_EQ(opt.value().port(), c.port);
        } else {
            EXPECT_EQ(r.err, valueMsg(c.lead, "--notify", c.value));
            EXPECT_EQ(opt.value().port(), 1);
        }
    }
    NetAddrOpt opt(nullptr, "notify <addr>", "h", NetAddr());
    EXPECT_EQ(reported(opt), "<none>");
    ASSERT_TRUE(parse(opt, "--notify", "10.0.0.1:8080").ok);
    EXPECT_EQ(reported(opt), "10.0.0.1:8080");
    EXPECT_EQ(parse(opt, "--notify", "host:x").err,
              "invalid port specification for the `--notify` option; got `host:x'\n");
}

TEST(RateOptTest, CountPerInterval) {
    // The part after the slash follows the rules of a time value, so sec alone is one second, 5/5
    // fails for lack of a unit, and 5/100year fails because the time does not fit. Before the
    // slash a number that is not negative must lead; text after it is passed over, so 5x counts as
    // 5.
    const struct {
        const char *value;
        bool ok;
        double count;
        Time interval;
    } cases[] = {
        {"5/sec", true, 5, Time(1, 0)},
        {"10/2min", true, 10, Time(120, 0)},
        {"0.5/1.5sec", true, 0.5, Time(1, 500000)},
        {"0/sec", true, 0, Time(1, 0)},
        {"5x/sec", true, 5, Time(1, 0)},
        {"3/0", true, 3, Time(0, 0)},
        {"5", false, 0, Time()},
        {"5/5", false, 0, Time()},
        {"x/sec", false, 0, Time()},
        {"/sec", false, 0, Time()},
        {"-1/sec", false, 0, Time()},
        {"5/100year", false, 0, Time()},
        {nullptr, false, 0, Time()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "<none>");
        // Each row gets a new option, so the refused rows expect the values of an unset one: a
        // count of 0 and an unknown interval.
        RateOpt opt(nullptr, "rate <rate>", "h");
        const auto r = parse(opt, "--rate", c.value);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_DOUBLE_EQ(opt.count(), c.count);
        EXPECT_EQ(opt.interval(), c.interval);
        EXPECT_EQ(r.err, c.ok ? "" : valueMsg(RateLead, "--rate", c.value));
    }
}

TEST(RateOptTest, RateAndInterArrival) {
    RateOpt opt(nullptr, "rate <rate>", "h");
    // An option that was never set has a rate of -1 and no known gap between arrivals, and it
    // still reports in the per-second form.
    EXPECT_DOUBLE_EQ(opt.rate(), -1);
    EXPECT_FALSE(opt.interArrival().known());
    EXPECT_EQ(reported(opt), "-1.00/sec");

    ASSERT_TRUE(parse(opt, "--rate", "5/sec").ok);
    EXPECT_DOUBLE_EQ(opt.rate(), 5);
    EXPECT_EQ(opt.interArrival(), Time(0, 200000));
    EXPECT_EQ(reported(opt), "5.00/sec");

    ASSERT_TRUE(parse(opt, "--rate", "10/2min").ok);
    // The gap is the interval divided by the count: 120 seconds over 10 is 12 seconds. The rate is
    // the inverse, 10 / 120 = 0.083, which the report shortens to 0.08.
    EXPECT_EQ(opt.interArrival(), Time(12, 0));
    EXPECT_EQ(reported(opt), "0.08/sec");

    ASSERT_TRUE(parse(opt, "--rate", "0/sec").ok);
    EXPECT_DOUBLE_EQ(opt.rate(), 0);
    // A count of zero is a real rate of 0, but no gap can be computed from it, so the gap is
    // unknown. Callers must test known() before they use it.
    EXPECT_FALSE(opt.interArrival().known());

    ASSERT_TRUE(parse(opt, "--rate", "3/0").ok);
    // A zero interval parses, but no rate follows from it. The result is the same -1 as for an
    // unset option, so a successful parse does not guarantee a usable rate.
    EXPECT_DOUBLE_EQ(opt.rate(), -1);
}

TEST(RangeOptTest, LowAndHigh) {
    // Both ends are required, neither may be negative, and the low end may equal but not exceed
    // the high one. The word none is stored as -1 and -2, a high end below the low one, which no
    // accepted pair can produce. The ends 4294967297 and 4294967298 are 2^32 + 1 and 2^32 + 2, and
    // would look like the valid range 1:2 if they wrapped.
    const struct {
        const char *value;
        bool ok;
        int32_t lo, hi;
        const char *report;
    } cases[] = {
        {"5:10", true, 5, 10, "5:10"},
        {"3:3", true, 3, 3, "3:3"},
        {"0:0x10", true, 0, 16, "0:16"},
        {"1x:2y", true, 1, 2, "1:2"},
        {"none", true, -1, -2, "<none>"},
        {"5:3", false, 0, 0, nullptr},
        {"-1:3", false, 0, 0, nullptr},
        {"5", false, 0, 0, nullptr},
        {":5", false, 0, 0, nullptr},
        {"5:", false, 0, 0, nullptr},
        {"", false, 0, 0, nullptr},
        // beyond 32 bits: refused, never wrapped
        {"4294967297:4294967298", false, 0, 0, nullptr},
        {"1:4294967297", false, 0, 0, nullptr},
        {nullptr, false, 0, 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "<none>");
        RangeOpt opt(nullptr, "ports <range>", "h");
        // A valid range is parsed first, so the refused rows can show that neither end was
        // changed, even where only the second end is wrong, as in 1:4294967297.
        ASSERT_TRUE(parse(opt, "--ports", "7:8").ok);
        const auto r = parse(opt, "--ports", c.value);
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(opt.lo(), c.lo);
            EXPECT_EQ(opt.hi(), c.hi);
            EXPECT_EQ(reported(opt), c.report);
        } else {
            EXPECT_EQ(r.err, valueMsg(RangeLead, "--ports", c.value));
            EXPECT_EQ(reported(opt), "7:8");
        }
    }
    EXPECT_EQ(reported(RangeOpt(nullptr, "ports <range>", "h")), "<none>");
}

TEST(FileScanOptTest, SelectOrPollElseNone) {
    // The option takes ownership of the scanner it is given as its default, and each later parse
    // replaces that object. A pointer from value() must therefore not be kept across a parse.
    FileScanOpt opt(nullptr, "file_scan <poll|select>", "h", std::make_unique<SelectScanner>());
    EXPECT_EQ(reported(opt), "select");

    ASSERT_TRUE(parse(opt, "--file_scan", "poll").ok);
    ASSERT_NE(opt.value(), nullptr);
    EXPECT_STREQ(opt.value()->name(), "poll");
    EXPECT_EQ(reported(opt), "poll");

    ASSERT_TRUE(parse(opt, "--file_scan", "select").ok);
    EXPECT_STREQ(opt.value()->name(), "select");

    // a scanner of its own for the program, the option keeping the one it reports
    const std::unique_ptr<FileScanner> made = opt.make();
    ASSERT_NE(made, nullptr);
    // The new scanner is a separate object of the kind last chosen, owned by the caller, so using
    // or destroying it does not affect the one the option reports.
    EXPECT_NE(made.get(), opt.value());
    EXPECT_STREQ(made->name(), "select");

    auto r = parse(opt, "--file_scan", "epoll");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, "unknown file scanner name (use `poll' or `select') for the `--file_scan' "
                     "option; got: epoll\n");
    // This differs from the other kinds in this group of tests, which keep their former value when
    // a text is refused. Here the earlier select is gone, and make() returns null until a valid
    // name is parsed, so callers have to check its result.
    EXPECT_EQ(opt.value(), nullptr) << "a bad value leaves no scanner";
    EXPECT_EQ(opt.make(), nullptr);
    EXPECT_EQ(reported(opt), "<none>");

    r = parse(opt, "--file_scan", nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, "unknown file scanner name (use `poll' or `select') for the `--file_scan' "
                     "option; got: <none>\n");
    EXPECT_FALSE(parse(opt, "--file_scan", "POLL").ok);
}

} // namespace
