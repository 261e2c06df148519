/*
 * Checks how identifiers built from secs, mix and a counter are created, printed, parsed, hashed
 * and tested for truth. Creation works on two process-wide values, TheSpace and TheSessionId: the
 * first Create opens a session, either from a configured space or from the clock and the process
 * id, and later calls step its counter by 2 until it wraps. That state outlives a test, so the
 * fixture resets it before and after each one. A space has to be configured before the session
 * opens.
 */
#include "base/UniqId.h"

#include "xstd/Time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string printed(const UniqId &id) {
    std::ostringstream os;
    id.print(os);
    return os.str();
}

// Every test starts before the process's first identifier.
class UniqIdTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override { fresh(); }

    static void fresh() {
        // A default identifier has counter 0, which marks the session as not yet open: the next
        // Create starts one, and Space is accepted again.
        TheSessionId = UniqId();
        UniqId::TheSpace = 0;
    }
};

TEST_F(UniqIdTest, PrintsThreeZeroFilledHexGroups) {
    const struct {
        int32_t secs, mix, cnt;
        const char *text;
    } cases[] = {
        {0x0c2f1a90, 0x5e3a0b71, 2, "0c2f1a90.5e3a0b71:00000002"},
        {7, 1, 2, "00000007.00000001:00000002"},
        {0, 0, 0, "00000000.00000000:00000000"},
        {0x7fffffff, 0x7ffffffe, 0x7ffffffc, "7fffffff.7ffffffe:7ffffffc"},
        // a non-positive counter allows any secs and mix; negatives show their 32 bits
        {-1, INT_MIN, -3, "ffffffff.80000000:fffffffd"},
    };
    for (const auto &c : cases) {
        const UniqId id(c.secs, c.mix, c.cnt);
        EXPECT_EQ(printed(id), c.text);
        EXPECT_STREQ(id.str().cstr(), c.text);
    }
    EXPECT_EQ(printed(UniqId()), "00000000.00000000:00000000");
}

TEST_F(UniqIdTest, PrintIgnoresAndRestoresStreamFormat) {
    std::ostringstream os;
    os << std::uppercase << std::showbase << std::left << std::setfill('*') << std::dec;
    os << UniqId(0xabc, 0xdef, 0xa);
    // The caller's settings must not leak in: the hex digits stay lower case without 0x, and the
    // padding is zeros on the left, not stars on the right.
    EXPECT_EQ(os.str(), "00000abc.00000def:0000000a");
    // the caller's fill, base and adjustment are back in force
    os.str("");
    os << std::setw(5) << 255;
    EXPECT_EQ(os.str(), "255**");
}

TEST_F(UniqIdTest, ConstructorNeedsPositiveSecsAndMixForPositiveCounter) {
    EXPECT_EQ(UniqId(0, 0, 0).counter(), 0);
    EXPECT_EQ(UniqId(-5, 0, -1).counter(), -1);
    // The expected text is a regular expression, hence the escaped bars and brackets. The
    // statement runs in a child process, so its abort doesn't end the test.
    EXPECT_DEATH(UniqId(0, 1, 2),
                 "assertion failed: 'aCnt <= 0 \\|\\| \\(aSecs > 0 && aMix > 0\\)'");
    EXPECT_DEATH(UniqId(1, 0, 2),
                 "assertion failed: 'aCnt <= 0 \\|\\| \\(aSecs > 0 && aMix > 0\\)'");
    EXPECT_DEATH(UniqId(1, -1, 2),
                 "assertion failed: 'aCnt <= 0 \\|\\| \\(aSecs > 0 && aMix > 0\\)'");
}

TEST_F(UniqIdTest, ConfiguredSpaceRepeatsIdentifiers) {
    UniqId::Space(7);
    EXPECT_EQ(UniqId::TheSpace, 7);
    const UniqId first = UniqId::Create();
    EXPECT_EQ(printed(first), "00000007.00000001:00000002");
    EXPECT_EQ(first, UniqId(7, 1, 2));

    // the same session, the counter stepping by 2
    for (const int32_t cnt : {4, 6, 8}) {
        const UniqId next = UniqId::Create();
        EXPECT_EQ(next.secs(), 7);
        EXPECT_EQ(next.mix(), 1);
        EXPECT_EQ(next.counter(), cnt);
    }
    // TheSessionId holds the identifier to hand out next, not the last one given: after 2, 4, 6
    // and 8 it stands at 10.
    EXPECT_EQ(TheSessionId, UniqId(7, 1, 10));
}

TEST_F(UniqIdTest, SpaceOnlyBeforeTheSession) {
    UniqId::Create();
    // The Create above left the session counter at 4, and the assertion tolerates nothing above 0.
    EXPECT_DEATH(UniqId::Space(7), "assertion failed: 'TheSessionId.theCnt <= 0'");
}

TEST_F(UniqIdTest, SpaceRejectsNegative) {
    EXPECT_DEATH(UniqId::Space(-1), "assertion failed: 'id >= 0'");
}

TEST_F(UniqIdTest, SpaceZeroMeansTimeBased) {
    UniqId::Space(0);
    const UniqId id = UniqId::Create();
    EXPECT_NE(id.secs(), 0);
    EXPECT_EQ(id.counter(), 2);
}

TEST_F(UniqIdTest, CounterWrapStartsAnotherSession) {
    UniqId::Space(7);
    TheSessionId = UniqId(7, 1, INT32_MAX - 1);
    EXPECT_EQ(UniqId::Create(), UniqId(7, 1, INT32_MAX - 1));
    // 2147483646 + 2 passes the int32 maximum and wraps to -2147483648. A counter that isn't
    // positive means no open session, so the following Create begins one.
    EXPECT_EQ(TheSessionId.counter(), INT32_MIN);
    // the new session of a space takes the next mix
    EXPECT_EQ(UniqId::Create(), UniqId(7, 2, 2));
    EXPECT_EQ(UniqId::Create(), UniqId(7, 2, 4));
}

// The expected secs are seconds since 912345678: 1000000000 gives 87654322, or 0x05397fb2. The
// expected mixes carry the low 15 bits of the whole time in microseconds above the low 16 bits of
// the pid. For 1700000000 s and pid 1, the low 16 bits of 1.7e15 are 0x4000, giving 40000001. In
// the last case both halves are zero, as pid 0x10000 has no low bits set, so mix becomes 1.
TEST_F(UniqIdTest, TimedSessionFollowsClockAndProcess) {
    const struct {
        int32_t sec, usec, pid;
        const char *text;
    } cases[] = {
        {1000000000, 123456, 0x12345, "05397fb2.62402345:00000002"},
        // a clock before the epoch offset wraps and is masked to 31 bits
        {900000000, 999999, 4242, "7f439eb2.023f1092:00000002"},
        {1700000000, 0, 1, "2ef2a6b2.40000001:00000002"},
        // zeros would fail the constructor, so they become 1
        {912345678, 5, 7, "00000001.2f850007:00000002"},
        {1000000000, 0, 0x10000, "05397fb2.00000001:00000002"},
    };
    for (const auto &c : cases) {
        const UniqId id = UniqId::TimedSession(Time(c.sec, c.usec), c.pid);
        EXPECT_EQ(printed(id), c.text) << c.sec << " " << c.usec << " " << c.pid;
    }
}

TEST_F(UniqIdTest, ProcessesStartedTogetherDiffer) {
    const Time start(1000000000, 123456);
    const UniqId a = UniqId::TimedSession(start, 100);
    const UniqId b = UniqId::TimedSession(start, 101);
    EXPECT_EQ(a.secs(), b.secs());
    // Within one microsecond the upper half, 0x6240, is the same for both; the pids 100 and 101
    // (0x64 and 0x65) in the lower half keep the identifiers apart.
    EXPECT_EQ(a.mix(), 0x62400064);
    EXPECT_EQ(b.mix(), 0x62400065);
    EXPECT_NE(a, b);
}

TEST_F(UniqIdTest, FirstCreateMakesTimeBasedSession) {
    const std::time_t before = std::time(nullptr);
    const UniqId first = UniqId::Create();
    const std::time_t after = std::time(nullptr);
    // Adding the offset back turns secs into Unix time, which must fall between the two clock
    // readings around the call.
    EXPECT_GE(first.secs() + 912345678LL, before);
    EXPECT_LE(first.secs() + 912345678LL, after + 1); // time() may lag the fine clock
    EXPECT_EQ(first.mix() & 0xFFFF, getpid() & 0xFFFF);
    EXPECT_EQ(first.counter(), 2);

    const UniqId second = UniqId::Create();
    EXPECT_EQ(second.secs(), first.secs());
    EXPECT_EQ(second.mix(), first.mix());
    EXPECT_EQ(second.counter(), 4);
}

// The expected hash is the magnitude of (cnt ^ secs) + mix in 32 bits: 7, 1, 2 gives (2 ^ 7) + 1 =
// 6. Two values of 0x40000000 sum to INT32_MIN, which has no positive int32 counterpart and stays
// as it is.
TEST_F(UniqIdTest, HashWrapsIn32Bits) {
    const struct {
        int32_t secs, mix, cnt;
        int32_t hash;
    } cases[] = {
        {0, 0, 0, 0},
        {7, 1, 2, 6},
        {0x0c2f1a90, 0x5e3a0b71, 2, 1785275907},
        {5, 1, -4, 6},                  // (-4 ^ 5) + 1 = -6
        {0x7fffffff, 0x7fffffff, 0, 2}, // the sum wraps to -2
        {0x40000000, 0x40000000, 0, INT32_MIN},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UniqId(c.secs, c.mix, c.cnt).hash(), c.hash) << c.secs << " " << c.mix;
}

TEST_F(UniqIdTest, TruthAndClearFollowCounter) {
    EXPECT_FALSE(UniqId());
    // Positive secs and mix don't help: a negative counter is as false as zero.
    EXPECT_FALSE(UniqId(5, 5, -2));
    EXPECT_TRUE(UniqId(5, 5, 2));
    UniqId id(5, 5, 2);
    id.clear();
    EXPECT_EQ(printed(id), "00000000.00000000:00000000");
}

TEST_F(UniqIdTest, ParseReadsWhatPrintWrites) {
    for (const UniqId &id : {UniqId(0x0c2f1a90, 0x5e3a0b71, 2), UniqId(7, 1, 0x7fffffff), UniqId(),
                             UniqId(-1, 5, -2)}) {
        const std::string text = printed(id) + " tail";
        // Starts from values found in none of the cases, so a field left unwritten would show.
        UniqId read(9, 9, 9);
        const char *const end = text.data() + text.size();
        // Success returns the position after the 26 characters (8 + 1 + 8 + 1 + 8), leaving the
        // tail unread.
        EXPECT_EQ(UniqId::Parse(text.data(), end, read), text.data() + 26) << text;
        EXPECT_EQ(read, id) << text;
    }
}

TEST_F(UniqIdTest, ParseRefusesOtherTexts) {
    const char *const texts[] = {"0C2F1A90.5e3a0b71:00000002", // upper case
                                 "c2f1a90.5e3a0b71:00000002",  // seven digits
                                 "0c2f1a900.5e3a0b71:00000002", "0c2f1a90:5e3a0b71:00000002",
                                 "0c2f1a90.5e3a0b71.00000002", "0c2f1a90 5e3a0b71:00000002",
                                 "0c2f1a90.5e3a0b7g:00000002", "+c2f1a90.5e3a0b71:00000002",
                                 "0c2f1a90.5e3a0b71:-0000002",
                                 // a made identifier needs positive secs and mix
                                 "00000000.5e3a0b71:00000002", "0c2f1a90.80000000:00000002", ""};
    for (const std::string text : texts) {
        const UniqId before(3, 3, 4);
        UniqId read = before;
        EXPECT_EQ(UniqId::Parse(text.data(), text.data() + text.size(), read), nullptr) << text;
        EXPECT_EQ(read, before) << text;
    }
}

TEST_F(UniqIdTest, ParseStopsAtTheEndOfTheSpan) {
    // every cut of the text is refused; the sanitizer build sees a read past the cut
    const std::string text = "0c2f1a90.5e3a0b71:00000002";
    for (size_t len = 0; len < text.size(); ++len) {
        // The copy ends exactly at the cut, with neither a terminator nor more digits behind it,
        // so Parse has to honour the end pointer. The longest cut lacks a single digit.
        const std::vector<char> bytes(text.begin(),
                                      text.begin() + static_cast<std::ptrdiff_t>(len));
        UniqId read;
        EXPECT_EQ(UniqId::Parse(bytes.data(), bytes.data() + len, read), nullptr) << len;
    }
}

} // namespace
