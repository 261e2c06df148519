/*
 * Exercises arrays of symbols whose items may have a percentage. Items are converted to the
 * array's item type and copied in, and the percentages are kept as written. Shares are worked out
 * when the array is read: as a list, in print, as a random selector or as whole group sizes.
 * Percentages above the total end the process, while ones that fall short without an open item
 * draw a single warning per array. That state belongs to the object, so the tests build a fresh
 * array wherever the warning counts.
 */
#include "wkx/WkxArraySym.h"

#include "wkx/NumSym.h"
#include "wkx/StringSym.h"
#include "wkx/UndefOpExprSym.h"
#include "wkx/WkxIntSym.h"
#include "xstd/TblDistr.h"
#include "xstd/UnifDistr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Compared exactly in intArray and rowName. The array itself takes any negative value as "none",
// which the row with -10 shows.
constexpr double None = -1; // an item without a percentage

std::string printed(const SynSym &sym) {
    std::ostringstream os;
    // Two fixed decimals, which the expected texts such as "33.33%" and "2.50" depend on, because
    // items and percentages are printed through this stream.
    os << std::fixed << std::setprecision(2);
    sym.print(os, "");
    return os.str();
}

// The regular expression that matches text literally.
std::string literally(const std::string &text) {
    // Death tests match standard error against a regular expression, and the messages contain
    // dots, brackets and question marks that must stand for themselves. For example, "int[]"
    // becomes "int\[\]".
    std::string re;
    for (const char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            re += '\\';
        re += c;
    }
    return re;
}

// The int array 1, 2, ... with the given percentages, as the language's
// percent literal makes them (70% is 70 * 0.01).
std::unique_ptr<WkxArraySym> intArray(const std::vector<double> &percents) {
    auto array = std::make_unique<WkxArraySym>();
    // Messages about the percentages start with the array's own location, so the expected texts
    // below begin with "t.wkx:3:".
    array->setLoc(FileLoc("t.wkx", 3));
    for (size_t i = 0; i < percents.size(); ++i) {
        const double p = percents[i];
        // None goes through unscaled. The multiplication is kept as the language does it because
        // 70 * 0.01 is slightly above 0.7 in doubles, and GroupShares depends on that error being
        // present.
        array->add(WkxIntSym(static_cast<int>(i) + 1), p == None ? None : p * 0.01);
    }
    return array;
}

// Reads the shares through probs into a vector that can be compared. The call counts as a reading:
// it may print the warning about short percentages or end the process.
std::vector<double> sharesOf(WkxArraySym &array) {
    Array<double> shares;
    array.probs(shares);
    std::vector<double> result;
    for (int i = 0; i < shares.count(); ++i)
        result.push_back(shares[i]);
    return result;
}

std::string rowName(const std::vector<double> &percents) {
    std::ostringstream os;
    os << '[';
    for (size_t i = 0; i < percents.size(); ++i)
        os << (i ? ", " : "")
           << (percents[i] == None ? std::string("-") : std::to_string(percents[i]));
    return os.str() + ']';
}

TEST(WkxArraySym, TypeNames) {
    // Without an item the array has no item type and goes by the bare name "Array"; with one, the
    // name is the item type followed by "[]".
    const WkxArraySym untyped;
    EXPECT_TRUE(untyped.type() == "Array");
    EXPECT_EQ(untyped.itemType().len(), 0);
    const WkxArraySym robots("Robot");
    EXPECT_TRUE(robots.type() == "Robot[]");
    for (const char *type : {"Robot[]", "Array", "List", "Expression"})
        EXPECT_TRUE(robots.isA(type)) << type;
    for (const char *type : {"Robot", "Rec", "int[]"})
        EXPECT_FALSE(robots.isA(type)) << type;
}

// The first item fixes the item type; nested arrays are flattened.
TEST(WkxArraySym, AppendConvertsAndFlattens) {
    struct Case {
        const char *name;
        std::vector<std::shared_ptr<SynSym>> items;
        const char *type;
        const char *print;
    };
    // Two rows share this array, so adding it to another array has to leave it unchanged.
    auto nested = std::make_shared<WkxArraySym>();
    nested->add(WkxIntSym(2), 0.5); // percentages of nested items are not carried over
    nested->add(WkxIntSym(3));
    const std::vector<Case> cases = {
        {"flattened",
         {std::make_shared<WkxIntSym>(1), nested},
         "int[]",
         "[1:33.33%,2:33.33%,3:33.33%]"},
        {"int to float",
         {std::make_shared<NumSym>(2.5), std::make_shared<WkxIntSym>(1)},
         "float[]",
         "[2.50:50.00%,1.00:50.00%]"},
        {"nested first",
         {nested, std::make_shared<WkxIntSym>(4)},
         "int[]",
         "[2:33.33%,3:33.33%,4:33.33%]"},
        {"strings", {std::make_shared<StringSym>("a")}, "string[]", "[\"a\":100.00%]"},
        {"empty", {}, "Array", "[]"},
        {"only empty arrays", {std::make_shared<WkxArraySym>()}, "Array", "[]"},
    };
    for (const Case &c : cases) {
        // In the row "int to float" the first item 2.5 makes the array float[], so the later 1 is
        // converted and prints as 1.00.
        WkxArraySym array;
        for (const std::shared_ptr<SynSym> &item : c.items)
            array.add(*item);
        EXPECT_TRUE(array.type() == c.type) << c.name << ": " << array.type();
        EXPECT_EQ(printed(array), c.print) << c.name;
    }
}

TEST(WkxArraySym, ItemsAreCopies) {
    WkxIntSym one(1);
    one.setLoc(FileLoc("t.wkx", 9));
    WkxArraySym array;
    array.add(one);
    ASSERT_EQ(array.count(), 1);
    EXPECT_NE(array.item(0), &one);
    // The copy is a separate object but keeps the item's location, so a later message can still
    // point to where the item was written.
    EXPECT_TRUE(array.item(0)->loc() == one.loc());
}

TEST(WkxArraySymDeath, RefusedItems) {
    struct Case {
        const char *name;
        // Items ahead of the last one just set the item type. The row "no copy" has none, which is
        // why its message speaks of a `yet-type-less' array.
        std::vector<std::shared_ptr<SynSym>> items; // the last one is refused
        std::string message;
    };
    const std::vector<Case> cases = {
        {"string to int",
         {std::make_shared<WkxIntSym>(1), std::make_shared<StringSym>("a")},
         "t.wkx:7: cannot add `string' item to `int[]' array"},
        {"float to int",
         {std::make_shared<WkxIntSym>(1), std::make_shared<NumSym>(2.5)},
         "t.wkx:7: cannot add `float' item to `int[]' array"},
        {"no copy",
         {std::make_shared<UndefOpExprSym>()},
         "t.wkx:7: cannot add `undefined' item to `yet-type-less' array"},
    };
    for (const Case &c : cases) {
        // The message gives the location of the refused item, not of the array, which has none
        // here.
        c.items.back()->setLoc(FileLoc("t.wkx", 7));
        WkxArraySym array;
        EXPECT_EXIT(
            {
                for (const std::shared_ptr<SynSym> &item : c.items)
                    array.add(*item);
            },
            testing::ExitedWithCode(255), literally(c.message) + "\n$")
            << c.name;
    }
}

// A refused item inside a nested array takes back the items added with it.
TEST(WkxArraySym, AppendOfNestedArrayIsAllOrNothing) {
    WkxArraySym mixed;
    mixed.add(WkxIntSym(2));
    mixed.addSym(std::make_unique<StringSym>("x")); // bypasses the item type
    WkxArraySym array;
    array.add(WkxIntSym(1), 0.25);
    // append reports a refusal by returning false, where add ends the process. The 2 from mixed
    // fits and the string after it does not, so the count of 1 shows that the 2 was taken out
    // again.
    EXPECT_FALSE(array.append(mixed));
    EXPECT_EQ(array.count(), 1);
    EXPECT_EQ(printed(array), "[1:25.00%]");
    EXPECT_TRUE(array.addAll(*intArray({None, None})));
    // The first item keeps its 25%, and the two new ones split the remaining 75% into 37.5% each.
    EXPECT_EQ(printed(array), "[1:25.00%,1:37.50%,2:37.50%]");
}

TEST(WkxArraySymDeath, PercentageWithoutItem) {
    WkxArraySym array;
    array.add(WkxIntSym(1));
    WkxArraySym empty;
    empty.setLoc(FileLoc("t.wkx", 5));
    EXPECT_EXIT(array.add(empty, 0.3), testing::ExitedWithCode(255),
                literally("t.wkx:5: cannot give a percentage to an empty array") + "\n$");
    array.add(empty, None); // nothing to give
    EXPECT_EQ(array.count(), 1);
    // An index equal to count is already out of range, and a bad index is treated as a programming
    // error: an assertion, not a message with a location.
    EXPECT_DEATH(array.setProb(1, 0.5), "assertion failed: '0 <= idx && idx < count\\(\\)'");
    EXPECT_DEATH(array.setProb(-1, 0.5), "assertion failed");
}

// Items without a percentage share what the others leave; set ones stay as written.
TEST(WkxArraySym, Percentages) {
    struct Case {
        std::vector<double> percents;
        // For 10, 20 and two open items, 100 - 30 = 70 is split into 35 and 35. When the set ones
        // already pass 100%, as 50 and 50.5 do, the open item gets 0 and never a negative share.
        std::vector<double> shares;
        // Compares the shares with one another, not with 1/n: 30 and 30 count as equal although
        // they fall short of 100%. A difference of 0.00001% is still equal, one of 0.001% is not.
        bool unequal;
    };
    const double third = 1.0 / 3;
    const std::vector<Case> cases = {
        {{10, 20, None, None}, {0.1, 0.2, 0.35, 0.35}, true},
        {{50, 50.5, None}, {0.5, 0.505, 0}, true}, // 100.5% passes
        {{50, None}, {0.5, 0.5}, false},
        {{30, None}, {0.3, 0.7}, true},
        {{None, None, None}, {third, third, third}, false},
        {{None}, {1}, false},
        {{100}, {1}, false},
        {{0, None}, {0, 1}, true},        // 0% is set
        {{-10, None}, {0.5, 0.5}, false}, // a negative percentage is none
        {{25, 25, 25, 25}, {0.25, 0.25, 0.25, 0.25}, false},
        {{30, 30}, {0.3, 0.3}, false}, // short of 100%: kept, with a warning
        {{30, 20}, {0.3, 0.2}, true},
        {{50, 50.00001}, {0.5, 0.5000001}, false}, // within the tolerance
        {{50, 50.001}, {0.5, 0.50001}, true},
    };
    for (const Case &c : cases) {
        // The rows 30, 30 and 30, 20 print the warning about short percentages; it is captured and
        // dropped here, as other tests check its text.
        testing::internal::CaptureStderr();
        std::unique_ptr<WkxArraySym> array = intArray(c.percents);
        const std::vector<double> shares = sharesOf(*array);
        ASSERT_EQ(shares.size(), c.shares.size()) << rowName(c.percents);
        for (size_t i = 0; i < shares.size(); ++i)
            EXPECT_NEAR(shares[i], c.shares[i], 1e-12) << rowName(c.percents) << " item " << i;
        EXPECT_EQ(array->hasUnequalProbs(), c.unequal) << rowName(c.percents);
        testing::internal::GetCapturedStderr();
    }
}

TEST(WkxArraySym, PrintsNormalisedShares) {
    EXPECT_EQ(printed(*intArray({10, 20, None, None})), "[1:10.00%,2:20.00%,3:35.00%,4:35.00%]");
    EXPECT_EQ(printed(*intArray({-5, None})), "[1:50.00%,2:50.00%]");
    EXPECT_EQ(printed(*intArray({60, 40.5, None})), "[1:60.00%,2:40.50%,3:0.00%]");
}

TEST(WkxArraySymDeath, PercentagesAboveAllOfIt) {
    const std::string message =
        literally("t.wkx:3: array probabilities add up to 110% which is more than 100%") + "\n$";
    // Each reader has to refuse the array on its own, since any of them may be the first to look
    // at the percentages.
    EXPECT_EXIT(sharesOf(*intArray({60, 50})), testing::ExitedWithCode(255), message);
    // The open item does not help: there is nothing left for it, and 110% is too far above the
    // total.
    EXPECT_EXIT(intArray({60, 50, None})->hasUnequalProbs(), testing::ExitedWithCode(255), message);
    EXPECT_EXIT(printed(*intArray({60, 50})), testing::ExitedWithCode(255), message);
    EXPECT_EXIT(intArray({60, 50})->makeSelector("s"), testing::ExitedWithCode(255), message);
    Array<int> shares;
    EXPECT_EXIT(intArray({60, 50})->groupShares(10, shares), testing::ExitedWithCode(255), message);
    // 100.5% is accepted in the tests above and 101% is refused here, so the limit lies between
    // them.
    EXPECT_EXIT(sharesOf(*intArray({100, 1})), testing::ExitedWithCode(255),
                literally("add up to 101% which is more than 100%"));
}

// Two lines: first the array as written, then the sum. The percentages have no decimals here,
// unlike in printed(), because the warning does not use that function's stream format.
const char *const ShortWarning =
    "t.wkx:3: [1:30%,2:30%]\n"
    "t.wkx:3: array probabilities (above) add up to 60% (not 100%) and no wild-card entries are "
    "present; missing percents will be spread out proportionally among array entries\n";

// The first reader of the percentages warns; the array keeps them as written.
TEST(WkxArraySym, WarnsOnceAboutShortPercentages) {
    std::unique_ptr<WkxArraySym> array = intArray({30, 30});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(array->hasUnequalProbs());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ShortWarning);

    // Captures across three more readings; an empty result means the array remembers that it has
    // warned.
    testing::internal::CaptureStderr();
    EXPECT_EQ(sharesOf(*array), std::vector<double>({0.3, 0.3}));
    printed(*array);
    array->makeSelector("s");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // a copy warns again
    std::unique_ptr<SynSym> copy = array->clone(array->type());
    // clone carries the location over, so the copy's warning is the same text, but not the mark
    // that the warning was given.
    testing::internal::CaptureStderr();
    sharesOf(dynamic_cast<WkxArraySym &>(*copy));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ShortWarning);
}

TEST(WkxArraySym, WarningReaders) {
    struct Case {
        const char *name;
        void (*read)(WkxArraySym &);
    };
    const std::vector<Case> cases = {
        {"probs", [](WkxArraySym &a) { sharesOf(a); }},
        {"hasUnequalProbs", [](WkxArraySym &a) { a.hasUnequalProbs(); }},
        {"makeSelector", [](WkxArraySym &a) { a.makeSelector("s"); }},
        {"groupShares",
         [](WkxArraySym &a) {
             Array<int> shares;
             a.groupShares(4, shares);
         }},
    };
    for (const Case &c : cases) {
        // A new array for each reader, because an array that has warned once stays silent and
        // would hide a reader that fails to warn.
        std::unique_ptr<WkxArraySym> array = intArray({30, 30});
        testing::internal::CaptureStderr();
        c.read(*array);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), ShortWarning) << c.name;
    }
    // printing alone never warns
    testing::internal::CaptureStderr();
    printed(*intArray({30, 30}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(WkxArraySym, NoWarningWhenSharesAddUp) {
    // The single 99.5 is short by half a percent and passes in silence, so small rounding in
    // hand-written percentages is tolerated below 100% as it is above. In the rows with an open
    // item, that item takes what is missing.
    for (const std::vector<double> &percents : std::vector<std::vector<double>>{
             {30, None}, {99.5}, {60, 40}, {None, None}, {10, 10, None}}) {
        std::unique_ptr<WkxArraySym> array = intArray(percents);
        testing::internal::CaptureStderr();
        sharesOf(*array);
        array->hasUnequalProbs();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << rowName(percents);
    }
}

// Selection table: one bin per item with a positive share, valued by its index.
TEST(WkxArraySym, Selectors) {
    struct Case {
        std::vector<double> percents;
        // Pairs of item index and weight. In 30, none, 0 the third item has no share and gets no
        // bin, and in 0, none the one bin still has the value 1: indexes are not renumbered when
        // items drop out.
        std::vector<std::pair<int, double>> bins; // empty: uniform
    };
    // Equal shares alone do not make a uniform selector: 30, 30 still gives a table, while the row
    // without any percentage gives the uniform one.
    const std::vector<Case> cases = {
        {{None, None, None}, {}},
        {{30, None, 0}, {{0, 0.3}, {1, 0.7}}},
        {{10, 20, None, None}, {{0, 0.1}, {1, 0.2}, {2, 0.35}, {3, 0.35}}},
        {{30, 30}, {{0, 0.3}, {1, 0.3}}}, // relative weights: equally likely
        {{0, None}, {{1, 1}}},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStderr();
        std::unique_ptr<WkxArraySym> array = intArray(c.percents);
        std::unique_ptr<RndDistr> selector = array->makeSelector("kind-origins");
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(selector) << rowName(c.percents);
        if (c.bins.empty()) {
            auto *const unif = dynamic_cast<UnifDistr *>(selector.get());
            ASSERT_TRUE(unif) << rowName(c.percents);
            for (int i = 0; i < 100; ++i) {
                const double idx = unif->trial();
                // The upper bound is exclusive, as a draw equal to count would be an index past
                // the last item.
                EXPECT_TRUE(0 <= idx && idx < array->count()) << idx;
            }
            continue;
        }
        auto *const table = dynamic_cast<TblDistr *>(selector.get());
        ASSERT_TRUE(table) << rowName(c.percents);
        EXPECT_TRUE(table->name() == "kind-origins");
        // An ASSERT, because the loop below indexes c.bins by the table's bin count and could run
        // past its end.
        ASSERT_EQ(table->binCount(), static_cast<int>(c.bins.size())) << rowName(c.percents);
        for (int i = 0; i < table->binCount(); ++i) {
            EXPECT_EQ(table->bin(i).minBound().value(), c.bins[i].first) << rowName(c.percents);
            EXPECT_NEAR(table->bin(i).weight(), c.bins[i].second, 1e-12) << rowName(c.percents);
        }
        for (int i = 0; i < 100; ++i) {
            const double idx = table->trial();
            bool known = false;
            for (const auto &bin : c.bins)
                known = known || idx == bin.first;
            // Exact comparison is right here: a table draw has to be one of the stored indexes and
            // never a value between two of them.
            EXPECT_TRUE(known) << idx;
        }
    }
}

TEST(WkxArraySymDeath, SelectorsUserCannotBreak) {
    // after the warning about 0%
    EXPECT_EXIT(intArray({0, 0})->makeSelector("s"), testing::ExitedWithCode(255),
                literally("t.wkx:3: array probabilities add up to 0%; no item can be selected") +
                    "\n$");

    // One item more than the table can hold. The 1% on the first item is needed, since an array
    // without percentages gets a uniform selector and would not meet the limit.
    std::vector<double> many(TblDistr::TheIdxLmt + 1, None);
    many[0] = 1;
    EXPECT_EXIT(intArray(many)->makeSelector("s"), testing::ExitedWithCode(255),
                literally("t.wkx:3: array items with percentages do not fit a selection table of "
                          "10240 entries") +
                    "\n$");
    // Exactly at the limit the table still fits.
    many.pop_back();
    EXPECT_TRUE(intArray(many)->makeSelector("s"));

    // An empty array is the caller's mistake, so it ends in an assertion and not in a message with
    // a location.
    EXPECT_DEATH(WkxArraySym().makeSelector("s"), "assertion failed: 'count\\(\\) > 0'");
}

// n times each share, rounded up, exactly as written.
TEST(WkxArraySym, GroupShares) {
    struct Case {
        std::vector<double> percents;
        int n;
        // Each share is rounded up by itself, so the sum can exceed n: 50, none, none of 5 gives
        // 2.5, 1.25 and 1.25, which become 3, 2 and 2. A single share is held to n: 100.5% of 10
        // would round up to 11 but gives 10.
        std::vector<int> shares;
    };
    // The last row uses the largest int: 1% is 21474836.47 and 99% is 2126008810.53, both rounded
    // up without overflow. In the row 30, 20 the shares 3 and 2 are not stretched to fill 10.
    const std::vector<Case> cases = {
        {{70, 30}, 10, {7, 3}}, // 10 * (70 * 0.01) rounds up to 8 in doubles
        {{14, 86}, 100, {14, 86}},
        {{57, 43}, 100, {57, 43}},
        {{30, None}, 10, {3, 7}},
        {{10, 20, None, None}, 20, {2, 4, 7, 7}},
        {{50, None, None}, 5, {3, 2, 2}},
        {{None, None, None}, 10, {4, 4, 4}},
        {{None, None, None}, 3000000, {1000000, 1000000, 1000000}},
        {{33.3, 33.3, None}, 1000, {333, 333, 334}},
        {{0, None}, 5, {0, 5}},
        {{100.5, None}, 10, {10, 0}}, // never more than n
        {{30, 20}, 10, {3, 2}},
        {{25, 75}, 0, {0, 0}},
        {{1, None}, 2147483647, {21474837, 2126008811}},
    };
    for (const Case &c : cases) {
        std::unique_ptr<WkxArraySym> array = intArray(c.percents);
        Array<int> shares;
        // Drops the warning that the row 30, 20 causes; the sizes alone matter here.
        testing::internal::CaptureStderr();
        array->groupShares(c.n, shares);
        testing::internal::GetCapturedStderr();
        std::vector<int> got;
        for (int i = 0; i < shares.count(); ++i)
            got.push_back(shares[i]);
        EXPECT_EQ(got, c.shares) << rowName(c.percents) << " of " << c.n;
    }
}

TEST(WkxArraySym, DupeConvertsItemsAndKeepsPercentages) {
    std::unique_ptr<WkxArraySym> ints = intArray({25, None});
    // Moves the array away from the location intArray gives it, so the comparison below cannot
    // pass on a default.
    ints->setLoc(FileLoc("t.wkx", 8));

    std::unique_ptr<SynSym> floats = ints->clone("float[]");
    ASSERT_TRUE(floats);
    EXPECT_TRUE(floats->type() == "float[]");
    EXPECT_TRUE(floats->loc() == ints->loc());
    // The open item stays open in the copy and is worked out on printing: 100 - 25 = 75.
    EXPECT_EQ(printed(*floats), "[1.00:25.00%,2.00:75.00%]");

    for (const char *type : {"int[]", "Array", "List", "Expression"}) {
        std::unique_ptr<SynSym> copy = ints->dupe(type);
        ASSERT_TRUE(copy) << type;
        // Asking for one of the general names gives a copy under the array's own, more exact type.
        EXPECT_TRUE(copy->type() == "int[]") << type;
        EXPECT_EQ(printed(*copy), "[1:25.00%,2:75.00%]") << type;
    }
    // If the items cannot be converted, or the asked type is no array type that fits, the result
    // is null and the process goes on.
    for (const char *type : {"string[]", "int", "Rec"})
        EXPECT_EQ(ints->dupe(type), nullptr) << type;

    // the copy shares nothing with its source
    std::unique_ptr<SynSym> copy = ints->dupe("int[]");
    // Had the copy shared items or percentages with its source, this change or the added item
    // would show in the text below.
    ints->setProb(0, 0.5);
    ints->add(WkxIntSym(3));
    EXPECT_EQ(printed(*copy), "[1:25.00%,2:75.00%]");
}

// Arrays of another kind copy into their own kind.
TEST(WkxArraySym, DupeKeepsTheKind) {
    class OtherArraySym : public WkxArraySym {
    public:
        using WkxArraySym::WkxArraySym;
        // dupe gets its empty result array from this factory, so a subclass that overrides it is
        // copied into its own class; without it the copy would be a plain WkxArraySym. The item
        // type is passed in because the copy may convert, here from int to float.
        std::unique_ptr<WkxArraySym> makeEmpty(const String &anItemType) const override {
            return std::make_unique<OtherArraySym>(anItemType);
        }
    };
    OtherArraySym other("int");
    other.add(WkxIntSym(1));
    std::unique_ptr<SynSym> copy = other.dupe("float[]");
    EXPECT_TRUE(dynamic_cast<OtherArraySym *>(copy.get()));
    EXPECT_TRUE(copy->type() == "float[]");
}

// canCast makes no copy, so it must agree with what dupe makes
TEST(WkxArraySym, CanCastAgreesWithDupe) {
    std::unique_ptr<WkxArraySym> onesAndTwos = intArray({50, None});
    // Whether an int converts can depend on its value: 0 can become a time and 1 or 2 cannot.
    // canCast therefore has to look at the items and not just at the item type.
    WkxArraySym zeroInts;
    zeroInts.add(WkxIntSym(0));
    zeroInts.add(WkxIntSym(0));
    WkxArraySym mixed;
    mixed.add(NumSym(1.5));
    mixed.add(WkxIntSym(0));
    WkxArraySym strings;
    strings.add(StringSym("a"));
    const WkxArraySym empty;
    const struct {
        const char *name;
        // A reference, so the table neither copies nor owns the arrays declared above it.
        const WkxArraySym &array;
    } arrays[] = {
        {"ones and twos", *onesAndTwos},
        {"zeros", zeroInts},
        {"floats", mixed},
        {"strings", strings},
        {"empty", empty},
    };
    // Includes malformed names such as "[]", "int[]x" and the empty one, where a careless parse of
    // the item type could make the two methods differ.
    const char *const types[] = {"int[]",  "float[]", "bool[]",       "time[]",   "size[]",
                                 "rate[]", "[]",      "time_distr[]", "string[]", "Array",
                                 "List",   "int",     "addr[]",       "int[]x",   ""};
    for (const auto &a : arrays) {
        for (const char *type : types) {
            // Compares the two methods with each other, so no table of expected answers has to be
            // kept for each pair of array and type.
            EXPECT_EQ(a.array.canCast(type), a.array.dupe(type) != nullptr)
                << a.name << " as " << type;
        }
    }
    // The loop would also pass if both methods were wrong in the same way; these two fixed answers
    // rule that out for the case that depends on values.
    EXPECT_TRUE(zeroInts.canCast("time[]"));
    EXPECT_FALSE(onesAndTwos->canCast("time[]"));
}

} // namespace
