/*
 * Checks how errors are counted and when they are due for a report, from one record per error
 * number, through the hash table that holds the records, to the statistics that keep a total
 * beside that table. A call to record() finds or adds the record, raises both counts and says
 * whether a report is due; noteReport() then sets the next threshold and time. Tests of due times
 * depend on the global clock, which they share and move forward. The log tests write bytes with
 * one object and read them into another, and the death tests pin the text of assertions.
 */
#include "base/ErrorStat.h"
#include "base/ErrorHash.h"
#include "base/ErrorRec.h"
#include "support/base/StatRecTestUtil.h"
#include "xstd/Clock.h"
#include "xstd/Error.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// the first custom errors of this process, so they print as c1 and c2
static const Error ErrPremature = Error::Add("premature end of msg body");
// Must stay below ErrPremature: objects of one file are initialized in the order of their
// definitions, and the report test expects that order in its c1 and c2.
static const Error ErrForeign = Error::Add("foreign request");

namespace {

// moves the global clock forward; it never goes back
void advanceClock(const Time &by) {
    TheClock.update(TheClock.time() + by);
}

// Lists error numbers in the order the table's iterator visits them; the iterator turns false past
// the last record.
std::vector<int32_t> iterOrder(const ErrorHash &hash) {
    std::vector<int32_t> nos;
    for (ErrorHash::Iter i = hash.iter(); i; ++i)
        nos.push_back(i->theNo);
    return nos;
}

// Updates the clock before each test, because needReport() weighs a record's theRepTime against
// it.
class ErrorRecTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::Update(false); }
};

} // namespace

// A new record has threshold 0, so occurrence 1 is due and the note sets the threshold to 2.
// Occurrence 2 sets 4, then 4 sets 8, 8 sets 16 and 16 sets 32, which 20 occurrences do not reach.
// The test leaves the clock alone, so the sixty-second rule does not add reports.
TEST_F(ErrorRecTest, OccurrencesDueWithinAMinuteDoubleEachTime) {
    ErrorStat stat;
    std::vector<int> printed;
    for (int occurrence = 1; occurrence <= 20; ++occurrence) {
        ErrorRec *rec = nullptr;
        // The call also points rec at the counted record, which is what lets the caller note the
        // report on it.
        if (stat.record(ErrPremature, 1, rec)) {
            printed.push_back(occurrence);
            rec->noteReport();
        }
    }
    EXPECT_EQ(printed, (std::vector<int>{1, 2, 4, 8, 16}));
}

// The next threshold is twice the count at the note, but at least 1: a count of 5 gives 10, while
// a count of 0 gives 1 and not 0, which would leave the record due at once.
TEST_F(ErrorRecTest, NextReportCountAfterANote) {
    const struct {
        int32_t countAtNote;
        int32_t nextDue;
    } cases[] = {{0, 1}, {1, 2}, {2, 4}, {5, 10}};
    for (const auto &c : cases) {
        ErrorRec rec(ErrPremature);
        rec.theCount = c.countAtNote;
        // Due even with a count of 0, since a fresh record's threshold is 0 and reaching the
        // threshold is enough.
        EXPECT_TRUE(rec.needReport());
        rec.noteReport();
        EXPECT_EQ(rec.theRepCount, c.nextDue);
        rec.theCount = c.nextDue - 1;
        EXPECT_FALSE(rec.needReport()) << c.countAtNote;
        rec.theCount = c.nextDue;
        EXPECT_TRUE(rec.needReport()) << c.countAtNote;
    }
}

// The count stays at 1 under a threshold of 2, so time alone can make the record due. The two
// steps add up to exactly 60 seconds: one microsecond before that the record is not due, at 60 it
// is.
TEST_F(ErrorRecTest, DueAgainSixtySecondsAfterANote) {
    ErrorRec rec(ErrPremature);
    rec.theCount = 1;
    rec.noteReport();
    EXPECT_EQ(rec.theRepTime, TheClock.time() + Time(60, 0));
    advanceClock(Time(59, 999999));
    EXPECT_FALSE(rec.needReport());
    advanceClock(Time(0, 1));
    EXPECT_TRUE(rec.needReport());
}

// Count and threshold start at 0 and the report time starts unset, so the first occurrence is due
// whatever the clock says.
TEST_F(ErrorRecTest, MadeForAnErrorWithItsText) {
    const ErrorRec rec(ErrForeign);
    EXPECT_EQ(rec.theNo, ErrForeign.no());
    EXPECT_EQ(rec.theText, "foreign request");
    EXPECT_EQ(rec.theCount, 0);
    EXPECT_EQ(rec.theRepCount, 0);
    EXPECT_FALSE(rec.theRepTime.known());
}

// Counts add, 3 + 2 = 5. The threshold is this record's own 6 doubled to 12, and the other's 100
// plays no part. The report time is the later of the two.
TEST_F(ErrorRecTest, MergeAddsCountsDoublesThisThresholdAndKeepsTheLaterTime) {
    ErrorRec a(ErrPremature);
    a.theCount = 3;
    a.theRepCount = 6;
    a.theRepTime = Time(100, 0);
    ErrorRec b(ErrPremature);
    b.theCount = 2;
    b.theRepCount = 100;
    b.theRepTime = Time(200, 5);

    a.merge(b);
    EXPECT_EQ(a.theCount, 5);
    EXPECT_EQ(a.theRepCount, 12);
    EXPECT_EQ(a.theRepTime, Time(200, 5));

    // Both records hold the same time by now, so this covers a merge of equal times.
    b.merge(a);
    EXPECT_EQ(b.theRepTime, Time(200, 5));
}

// Doubling 1 << 30 gives 2147483648, one more than int32_t holds, so the threshold stops at
// INT32_MAX. The second merge doubles the saturated value and must leave it there.
TEST_F(ErrorRecTest, MergeThresholdSaturatesInsteadOfOverflowing) {
    ErrorRec a(ErrPremature);
    a.theRepCount = 1 << 30;
    ErrorRec b(ErrPremature);
    a.merge(b);
    a.merge(b);
    EXPECT_EQ(a.theRepCount, INT32_MAX);
    a.theCount = 5;
    // A threshold that wrapped to a negative number would make this comparison true and the record
    // due every time.
    EXPECT_FALSE(a.theCount >= a.theRepCount);
}

// Twice INT32_MAX - 1 does not fit, nor does that count plus 5; both end at INT32_MAX.
TEST_F(ErrorRecTest, CountsAndThresholdsSaturateAtTheInt32End) {
    ErrorRec a(ErrPremature);
    a.theCount = INT32_MAX - 1;
    a.noteReport();
    EXPECT_EQ(a.theRepCount, INT32_MAX);
    ErrorRec b(ErrPremature);
    b.theCount = 5;
    a.merge(b);
    EXPECT_EQ(a.theCount, INT32_MAX);
}

// Merging requires equal error numbers. The statement runs in a child process, so the record here
// stays as it was.
TEST(ErrorRecDeathTest, MergeOfDifferentNumbers) {
    ErrorRec a(ErrPremature);
    const ErrorRec b(ErrForeign);
    EXPECT_DEATH(a.merge(b), "assertion failed: 'theNo == e.theNo'");
}

// With 251 buckets, 256 % 251 = 5, so 256 and 5 share a chain and a lookup has to compare the
// numbers themselves.
TEST(ErrorHashTest, NumbersSharingABucketAreKeptApart) {
    ErrorHash hash;
    hash.add(Error(256))->theCount = 1;
    hash.add(Error(5))->theCount = 2;
    EXPECT_EQ(hash.count(), 2);
    ASSERT_TRUE(hash.find(Error(5)));
    ASSERT_TRUE(hash.find(Error(256)));
    EXPECT_EQ(hash.find(Error(5))->theCount, 2);
    EXPECT_EQ(hash.find(Error(256))->theCount, 1);
    // 261 % 251 = 10, a bucket that holds nothing here.
    EXPECT_FALSE(hash.find(Error(261)));
    // Adding a number that is already there returns the existing record, so callers can use add()
    // as find-or-create.
    EXPECT_EQ(hash.add(Error(5)), hash.find(Error(5)));
    EXPECT_EQ(hash.count(), 2);
}

TEST(ErrorHashTest, IteratesBucketsInOrderAndChainsInInsertionOrder) {
    ErrorHash hash;
    for (const int32_t no : {256, 3, 5, 251, -5, INT32_MIN})
        hash.add(Error(no));
    // buckets: 256, 5 and -5 in 5; 3 in 3; 251 in 0; INT32_MIN in 187
    EXPECT_EQ(iterOrder(hash), (std::vector<int32_t>{251, 3, 256, 5, -5, INT32_MIN}));
    // The magnitude of INT32_MIN, 2147483648, does not fit an int32_t, yet it must lead to the
    // same valid bucket when adding and when finding.
    EXPECT_TRUE(hash.find(Error(INT32_MIN)));
}

TEST(ErrorHashTest, EmptyTableIteratesNothing) {
    const ErrorHash hash;
    EXPECT_FALSE(hash.iter());
}

// A table must be empty before it loads, even when the stored table has no records, as here.
TEST(ErrorHashDeathTest, LoadIntoATableWithRecords) {
    ErrorHash filled;
    filled.add(Error(5));
    const std::string bytes = logWith([](OLog &l) { ErrorHash().store(l); });
    EXPECT_DEATH(loadEntry(bytes, [&filled](ILog &l) { filled.load(l); }),
                 "assertion failed: '!theCount'");
}

// The entry is written by hand, a record count of 2 and then two records, because a table cannot
// hold the same number twice and so cannot store such an entry.
TEST(ErrorHashTest, LoadedTableWithOneNumberTwiceBreaksTheEntry) {
    const std::string bytes = logWith([](OLog &l) {
        l.putInt(2);
        ErrorRec(Error(5)).store(l);
        ErrorRec(Error(5)).store(l);
    });
    ErrorHash hash;
    expectBrokenEntry(bytes, [&hash](ILog &l) { hash.load(l); });
    EXPECT_EQ(hash.count(), 1) << "the records before the duplicate stay";
}

// Each call adds its count to the error's record and to the total: 1 + 2 for one error and 1 for
// the other make 4. An error that was not recorded counts as 0.
TEST(ErrorStatTest, RecordCountsPerErrorAndInTotal) {
    ErrorStat stat;
    ErrorRec *rec = nullptr;
    stat.record(ErrPremature, 1, rec);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->theNo, ErrPremature.no());
    stat.record(ErrPremature, 2, rec);
    stat.record(ErrForeign, 1, rec);
    EXPECT_EQ(stat.count(), 4);
    EXPECT_EQ(stat.count(ErrPremature), 3);
    EXPECT_EQ(stat.count(ErrForeign), 1);
    EXPECT_EQ(stat.count(Error(5)), 0);

    stat.reset();
    EXPECT_EQ(stat.count(), 0);
    EXPECT_EQ(stat.count(ErrPremature), 0);
    EXPECT_EQ(stat.hash().count(), 0);
}

// The record and the total saturate separately, and merging 7 more into a full total leaves it
// full.
TEST(ErrorStatTest, CountsSaturateAtTheInt32End) {
    ErrorStat stat;
    ErrorRec *rec = nullptr;
    stat.record(ErrPremature, INT32_MAX - 1, rec);
    stat.record(ErrPremature, 5, rec);
    EXPECT_EQ(rec->theCount, INT32_MAX);
    EXPECT_EQ(stat.count(), INT32_MAX);
    ErrorStat other;
    other.record(ErrForeign, 7, rec);
    stat.merge(other);
    EXPECT_EQ(stat.count(), INT32_MAX);
}

TEST(ErrorStatDeathTest, RecordOfNoOccurrence) {
    ErrorStat stat;
    ErrorRec *rec = nullptr;
    EXPECT_DEATH(stat.record(ErrPremature, 0, rec), "assertion failed: 'count'");
}

// Error 5 is in both tables and adds up to 2 + 3 = 5; error 7 is missing from the target and is
// copied, for a total of 9. Destroying one side and reading the other shows that the tables share
// no records, and that merging leaves the source at 3 + 4 = 7.
TEST(ErrorStatTest, MergeCopiesMissingRecordsAndSurvivesEitherSide) {
    for (const bool dropSource : {true, false}) {
        auto into = std::make_unique<ErrorStat>();
        auto from = std::make_unique<ErrorStat>();
        ErrorRec *rec = nullptr;
        into->record(Error(5), 2, rec);
        from->record(Error(5), 3, rec);
        from->record(Error(7), 4, rec);

        into->merge(*from);
        const ErrorStat &kept = dropSource ? *into : *from;
        if (dropSource)
            from.reset();
        else
            into.reset();

        if (dropSource) {
            EXPECT_EQ(kept.count(), 9);
            EXPECT_EQ(kept.hash().count(), 2);
            EXPECT_EQ(kept.count(Error(5)), 5);
            EXPECT_EQ(kept.count(Error(7)), 4);
            // Records made from a bare number take their text from Error::str(), and the copied
            // record carries it along.
            EXPECT_EQ(kept.hash().find(Error(7))->theText, Error(7).str());
        } else {
            EXPECT_EQ(kept.count(), 7);
            EXPECT_EQ(kept.count(Error(5)), 3);
            EXPECT_EQ(kept.count(Error(7)), 4);
        }
        EXPECT_EQ(iterOrder(kept.hash()), (std::vector<int32_t>{5, 7}));
    }
}

// The original is destroyed before the checks, so a copy that still pointed at its records would
// read freed memory. Assignment also drops what the target held, here the ErrForeign record.
TEST(ErrorStatTest, CopiesAndAssignmentsOwnTheirRecords) {
    auto original = std::make_unique<ErrorStat>();
    ErrorRec *rec = nullptr;
    original->record(ErrPremature, 3, rec);

    ErrorStat assigned;
    assigned.record(ErrForeign, 1, rec);
    assigned = *original;
    const ErrorStat copied(*original);
    original.reset();

    // The cast gives both list elements one pointer type; without it the type of the list could
    // not be deduced.
    for (const ErrorStat *s : {static_cast<const ErrorStat *>(&assigned), &copied}) {
        EXPECT_EQ(s->count(), 3);
        EXPECT_EQ(s->count(ErrPremature), 3);
        EXPECT_EQ(s->count(ErrForeign), 0);
        EXPECT_EQ(s->hash().count(), 1);
    }
    // Self-assignment must not clear the table before copying from it.
    assigned = assigned;
    EXPECT_EQ(assigned.count(), 3);
}

// The text is stored with its length, and that length counts the terminating zero: 3 for "ab". The
// expected string is built with an explicit size so that this zero is kept.
TEST(ErrorStatTest, StoreLayout) {
    ErrorStat stat;
    ErrorRec *rec = nullptr;
    stat.record(Error(5), 2, rec);
    rec->theText = "ab";
    rec->theRepCount = 4;
    rec->theRepTime = Time(7, 8);
    // the table (count, then per record no, count, report count, time, text), then the total
    EXPECT_EQ(payloadOf(stat), words({1, 5, 2, 4, 7, 8, 3}) + std::string("ab\0", 3) + be(2));
    EXPECT_EQ(payloadOf(ErrorStat()), words({0, 0}));
}

TEST(ErrorStatTest, StoreAndLoadRoundTrip) {
    ErrorStat stored;
    ErrorRec *rec = nullptr;
    for (const int32_t no : {256, 3, 0x10000001})
        stored.record(Error(no), 1, rec);
    // Here rec points at the record of 0x10000001, the last one the loop recorded.
    rec->theText = String(); // an unset text
    stored.record(Error(5), 7, rec);
    rec->theRepCount = 14;
    rec->theRepTime = Time(1700000000, 123456);

    ErrorStat loaded;
    // Unlike ErrorHash::load(), loading the whole statistics accepts a filled object and discards
    // its contents.
    loaded.record(ErrForeign, 9, rec); // replaced by the load
    reload(stored, loaded);

    EXPECT_EQ(loaded.count(), stored.count());
    EXPECT_EQ(loaded.count(ErrForeign), 0);
    EXPECT_EQ(iterOrder(loaded.hash()), iterOrder(stored.hash()));
    for (ErrorHash::Iter i = stored.hash().iter(); i; ++i) {
        const ErrorRec *const got = loaded.hash().find(i->error());
        ASSERT_TRUE(got) << i->theNo;
        EXPECT_EQ(got->theCount, i->theCount);
        EXPECT_EQ(got->theRepCount, i->theRepCount);
        EXPECT_EQ(got->theRepTime, i->theRepTime);
        // An unset text must come back unset and not as an empty string, so the two states are
        // compared before the contents.
        EXPECT_EQ(static_cast<bool>(got->theText), static_cast<bool>(i->theText));
        if (i->theText) {
            EXPECT_EQ(got->theText, i->theText);
        }
    }
}

// Percentages are shares of the total: 3 of 4 is 75.00 and 1 of 4 is 25.00.
TEST(ErrorStatTest, ReportsTheTableWithPercentages) {
    ErrorStat stat;
    ErrorRec *rec = nullptr;
    stat.record(ErrForeign, 1, rec);
    stat.record(ErrPremature, 3, rec);
    EXPECT_EQ(reportOf(stat, "errors."), "errors.count:\t 4\n"
                                         "errors.tbl:\n"
                                         "#count    count% explanation\n"
                                         "        3  75.00 \"(c1) premature end of msg body\"\n"
                                         "        1  25.00 \"(c2) foreign request\"\n"
                                         "\n");
}

// With a total of 0 the heading still appears, but no rows and so no percentages.
TEST(ErrorStatTest, ReportsAnEmptyTable) {
    EXPECT_EQ(reportOf(ErrorStat(), "errors."), "errors.count:\t 0\n"
                                                "errors.tbl:\n"
                                                "#count    count% explanation\n"
                                                "\n");
}
