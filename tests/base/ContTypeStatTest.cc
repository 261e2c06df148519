#include "base/ContTypeStat.h"
#include "support/base/StatRecTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> kindNames() {
    std::vector<std::string> names;
    for (int i = 0; i < TheKinds->count(); ++i)
        names.push_back((*TheKinds)[i] ? (*TheKinds)[i]->cstr() : "<null>");
    return names;
}

// the seven aggregate lines of an empty aggregate under prefix
std::string emptyAggrLines(const std::string &prefix) {
    // Without samples, count and sum are 0, while the mean, the bounds and the deviations are
    // printed as -1.
    return prefix + "count:  \t 0\n" + prefix + "mean:   \t -1.00\n" + prefix + "min:    \t -1\n" +
           prefix + "max:    \t -1\n" + prefix + "std_dev:\t -1.00\n" + prefix +
           "rel_dev:\t -1.00\n" + prefix + "sum:    \t 0.00\n";
}

// TheKinds is process-wide: every test starts without kinds
class ContTypeStatTest : public ::testing::Test {
protected:
    void SetUp() override { *TheKinds = Array<std::unique_ptr<String>>(); }
    void TearDown() override { *TheKinds = Array<std::unique_ptr<String>>(); }
};

using ContTypeStatDeathTest = ContTypeStatTest;

} // namespace

TEST_F(ContTypeStatTest, RecordKindPadsWithAnonymousTypes) {
    ContTypeStat::RecordKind(3, "image");
    EXPECT_EQ(kindNames(), (std::vector<std::string>{"_anonym_", "_anonym_", "_anonym_", "image"}));

    // The steps build on each other: each starts from the table the previous one left, so their
    // order matters. An empty and a default String both turn a name back into "_anonym_", and type
    // 6 on a table of five pads entry 5 first.
    const struct {
        int32_t type;
        String name;
        std::vector<std::string> kinds;
    } steps[] = {
        {1, "text", {"_anonym_", "text", "_anonym_", "image"}},
        {1, "", {"_anonym_", "_anonym_", "_anonym_", "image"}},
        {3, String(), {"_anonym_", "_anonym_", "_anonym_", "_anonym_"}},
        {4, "video", {"_anonym_", "_anonym_", "_anonym_", "_anonym_", "video"}},
        {6,
         "audio",
         {"_anonym_", "_anonym_", "_anonym_", "_anonym_", "video", "_anonym_", "audio"}},
    };
    for (const auto &step : steps) {
        ContTypeStat::RecordKind(step.type, step.name);
        EXPECT_EQ(kindNames(), step.kinds) << "type " << step.type;
    }
}

TEST_F(ContTypeStatDeathTest, RecordKindOfANegativeType) {
    // A type past the end makes the table grow, but a negative one has no place to grow to, so it
    // is an assertion.
    EXPECT_DEATH(ContTypeStat::RecordKind(-1, "x"), "assertion failed: 'ctype >= 0'");
}

TEST_F(ContTypeStatTest, KindsStoreAsCountAndNames) {
    ContTypeStat::RecordKind(2, "image");
    const std::string bytes = logWith([](OLog &l) { ContTypeStat::StoreKinds(l); });
    EXPECT_EQ(bytes.substr(32, 4 + 2 * (4 + 9) + 4 + 6),
              be(3) + be(9) + std::string("_anonym_\0", 9) + be(9) + std::string("_anonym_\0", 9) +
                  be(6) + std::string("image\0", 6));

    // into an empty table: appended
    *TheKinds = Array<std::unique_ptr<String>>();
    loadEntry(bytes, [](ILog &l) { ContTypeStat::LoadKinds(l); });
    EXPECT_EQ(kindNames(), (std::vector<std::string>{"_anonym_", "_anonym_", "image"}));

    // into a longer table: the first entries are replaced
    for (int t = 0; t < 4; ++t)
        ContTypeStat::RecordKind(t, "old");
    loadEntry(bytes, [](ILog &l) { ContTypeStat::LoadKinds(l); });
    EXPECT_EQ(kindNames(), (std::vector<std::string>{"_anonym_", "_anonym_", "image", "old"}));
}

TEST_F(ContTypeStatTest, LoadKindsIntoAShorterTableBreaksTheEntry) {
    ContTypeStat::RecordKind(2, "image");
    const std::string bytes = logWith([](OLog &l) { ContTypeStat::StoreKinds(l); });
    *TheKinds = Array<std::unique_ptr<String>>();
    ContTypeStat::RecordKind(0, "one");
    expectBrokenEntry(bytes, [](ILog &l) { ContTypeStat::LoadKinds(l); });
    EXPECT_EQ(kindNames(), (std::vector<std::string>{"one"}));
}

TEST_F(ContTypeStatTest, FirstRecordMakesAnAggregatePerKnownType) {
    ContTypeStat::RecordKind(3, "image");
    ContTypeStat stat;
    EXPECT_EQ(stat.count(), 0);
    stat.record(1, 100);
    stat.record(1, 300);
    stat.record(3, 7);
    // The table now has six entries, but the record keeps the four aggregates made by its first
    // sample.
    ContTypeStat::RecordKind(5, "late"); // known too late for this record
    ASSERT_EQ(stat.count(), 4);
    EXPECT_EQ(stat.stats(1).count(), 2);
    EXPECT_EQ(stat.stats(1).sum(), 400);
    EXPECT_EQ(stat.stats(3).count(), 1);
    EXPECT_EQ(stat.stats(0).count(), 0);
}

TEST_F(ContTypeStatDeathTest, RecordOfAnUnknownType) {
    ContTypeStat::RecordKind(1, "image");
    ContTypeStat stat;
    // This sample makes the aggregates for types 0 and 1, so 2 is the first type out of range. The
    // death statements run in child processes and leave this record as it is.
    stat.record(0, 1);
    EXPECT_DEATH(stat.record(2, 1),
                 "assertion failed: '0 <= ctype && ctype < theStats.count\\(\\)'");
    EXPECT_DEATH(stat.record(-1, 1),
                 "assertion failed: '0 <= ctype && ctype < theStats.count\\(\\)'");
}

TEST_F(ContTypeStatTest, ReportShowsTypesWithSamplesOrNames) {
    ContTypeStat::RecordKind(3, "image");
    ContTypeStat stat;
    // Type 1 has samples but no name and type 3 a name but no samples; types 0 and 2 have neither
    // and are left out, hence two categories. For 100 and 300 the deviation is sqrt((100² + 100²)
    // / (2 - 1)) = 141.42, which is 70.71 percent of the mean 200.
    stat.record(1, 100);
    stat.record(1, 300);
    EXPECT_EQ(reportOf(stat, "cont_type."), "cont_type.categories:\t 2\n"
                                            "cont_type._anonym_.size.count:  \t 2\n"
                                            "cont_type._anonym_.size.mean:   \t 200.00\n"
                                            "cont_type._anonym_.size.min:    \t 100\n"
                                            "cont_type._anonym_.size.max:    \t 300\n"
                                            "cont_type._anonym_.size.std_dev:\t 141.42\n"
                                            "cont_type._anonym_.size.rel_dev:\t 70.71\n"
                                            "cont_type._anonym_.size.sum:    \t 400.00\n" +
                                                emptyAggrLines("cont_type.image.size."));
}

TEST_F(ContTypeStatTest, ReportOfAggregatesBeyondTheKnownNames) {
    ContTypeStat::RecordKind(1, "image");
    ContTypeStat stat;
    stat.record(1, 5);
    *TheKinds = Array<std::unique_ptr<String>>();
    ContTypeStat::RecordKind(0, "text");
    const std::string report = reportOf(stat, "");
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), "categories:\t 2\n");
    EXPECT_NE(report.find("text.size.count:  \t 0\n"), std::string::npos);
    EXPECT_NE(report.find("_anonym_.size.count:  \t 1\n"), std::string::npos);
}

TEST_F(ContTypeStatTest, ReportWithoutAggregates) {
    EXPECT_EQ(reportOf(ContTypeStat(), "cont_type."), "cont_type.categories:\t 0\n");
}

TEST_F(ContTypeStatTest, MergeAddsPairwiseOrCopiesIntoAnEmptyRecord) {
    ContTypeStat::RecordKind(2, "image");
    ContTypeStat a;
    a.record(0, 10);
    a.record(2, 30);
    ContTypeStat b;
    b.record(2, 50);

    ContTypeStat empty;
    empty.merge(a);
    a.record(0, 20); // the copy is the empty record's own
    ASSERT_EQ(empty.count(), 3);
    EXPECT_EQ(empty.stats(0).count(), 1);
    EXPECT_EQ(empty.stats(2).sum(), 30);

    // b's aggregate for type 0 is empty and must not disturb a's two samples; for type 2 the
    // values 30 and 50 give the new bounds.
    a.merge(b);
    EXPECT_EQ(a.stats(0).count(), 2);
    EXPECT_EQ(a.stats(2).count(), 2);
    EXPECT_EQ(a.stats(2).max(), 50);
    EXPECT_EQ(a.stats(2).min(), 30);

    // a record without replies adds nothing
    a.merge(ContTypeStat());
    ASSERT_EQ(a.count(), 3);
    EXPECT_EQ(a.stats(2).count(), 2);

    ContTypeStat none;
    none.merge(ContTypeStat());
    EXPECT_EQ(none.count(), 0);
}

TEST_F(ContTypeStatTest, MergeOfDifferentTypeCountsAddsTheMissingTypes) {
    // records of other processes may know more types
    ContTypeStat::RecordKind(1, "image");
    ContTypeStat a;
    a.record(0, 1);
    ContTypeStat::RecordKind(2, "text");
    ContTypeStat b;
    b.record(0, 1);
    b.record(2, 5);
    // Copied before the merge lengthens a, so that the opposite direction, a shorter record into a
    // longer one, can be tried below.
    ContTypeStat shorter = a;
    a.merge(b);
    ASSERT_EQ(a.count(), 3);
    EXPECT_EQ(a.stats(0).count(), 2);
    EXPECT_EQ(a.stats(2).count(), 1);
    b.merge(shorter);
    ASSERT_EQ(b.count(), 3);
    EXPECT_EQ(b.stats(0).count(), 2);
}

TEST_F(ContTypeStatTest, CopiesOwnTheirAggregates) {
    ContTypeStat::RecordKind(1, "image");
    ContTypeStat a;
    a.record(1, 5);
    ContTypeStat copied(a);
    ContTypeStat assigned;
    assigned = a;
    // Only a may see this sample, though both copies came from it.
    a.record(1, 6);
    EXPECT_EQ(copied.stats(1).count(), 1);
    EXPECT_EQ(assigned.stats(1).count(), 1);
    EXPECT_EQ(a.stats(1).count(), 2);
}

TEST_F(ContTypeStatTest, StoreLayout) {
    ContTypeStat::RecordKind(1, "image");
    ContTypeStat stat;
    EXPECT_EQ(payloadOf(stat), words({0}));
    stat.record(1, 5);
    // the count, an empty aggregate, then count, min, max and two MantExp sums
    const std::string payload = payloadOf(stat);
    // The count takes 4 bytes and the empty aggregate of type 0 another 4. The one with a sample
    // takes 28: three words and two sums of 8 bytes each. Only the words are compared below.
    ASSERT_EQ(payload.size(), 4u + 4 + 28);
    EXPECT_EQ(payload.substr(0, 20), words({2, 0, 1, 5, 5}));
}

TEST_F(ContTypeStatTest, StoreAndLoadRoundTrip) {
    ContTypeStat::RecordKind(3, "image");
    ContTypeStat stored;
    stored.record(1, 100);
    stored.record(1, 300);
    stored.record(3, 2147483647);

    ContTypeStat appended;
    reload(stored, appended);
    ContTypeStat inPlace;
    // These samples give the target four aggregates of its own. Loading must replace them, not add
    // to them: type 0 has no samples in the stored record, so its 9 has to vanish.
    inPlace.record(0, 9);
    inPlace.record(1, 9);
    reload(stored, inPlace);

    for (const ContTypeStat *loaded : {&appended, &inPlace}) {
        ASSERT_EQ(loaded->count(), stored.count());
        for (int32_t t = 0; t < stored.count(); ++t)
            expectLoaded(loaded->stats(t), stored.stats(t));
    }
}

TEST_F(ContTypeStatTest, LoadIntoFewerAggregatesBreaksTheEntry) {
    ContTypeStat::RecordKind(3, "image");
    ContTypeStat stored;
    stored.record(1, 100);
    *TheKinds = Array<std::unique_ptr<String>>();
    ContTypeStat::RecordKind(0, "one");
    ContTypeStat loaded;
    loaded.record(0, 1);
    const std::string bytes = logWith([&stored](OLog &l) { stored.store(l); });
    expectBrokenEntry(bytes, [&loaded](ILog &l) { loaded.load(l); });
    EXPECT_EQ(loaded.count(), 1);
}
