/*
 * Checks the random table behind RndPermut and the way permute(a, b) picks an entry from it, using
 * values worked out beforehand. Small tables make the fill, the swaps and the index rules
 * traceable by hand, while tables of 1048573 entries are compared with the two case lists below.
 * The local and global tables are shared by all tests in the process, so a test that reseeds one
 * has to put seed 1 back.
 */
#include "xstd/RndPermut.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Expected tables and permute results were computed apart from this code,
// straight from the fill-then-swap and permute formulas.

namespace {

constexpr int32_t M = 2147483647;

struct PermuteCase {
    int32_t a;
    int32_t b;
    int32_t expected;
};

// Seed 1, n = 3: fill 16807, 282475249, 1622650073; the swap trials
// 984943658, 1144108930, 470211272 give j = 2, 1, 2.
TEST(RndPermutTest, SmallTableFillsThenSwapsWithOneGenerator) {
    // Each j is a trial mod 3, for example 984943658 mod 3 = 2. Step 0 swaps entries 0 and 2,
    // while steps 1 and 2 swap an entry with itself. The table therefore ends as the fill with its
    // two ends exchanged.
    const RndPermut permut(3);
    ASSERT_EQ(permut.count(), 3);
    // (i, 0) with 0 <= i < n reads entry i
    EXPECT_EQ(permut.permute(0, 0), 1622650073);
    EXPECT_EQ(permut.permute(1, 0), 282475249);
    EXPECT_EQ(permut.permute(2, 0), 16807);
}

TEST(RndPermutTest, SmallTablePermuteIncludingNegativeArguments) {
    // With E0 = 1622650073, E1 = 282475249 and E2 = 16807, the first case has s = -1340174824.
    // Adding M gives 807308823, a multiple of 3, hence E0.
    const RndPermut permut(3);
    const PermuteCase cases[] = {
        {3, 0, 1622650073},  // q = 1, r = 0: x = E1, y = E0, s = E1 - E0 < 0
        {4, 1, 282475249},   // q = 1, r = 1
        {-1, 0, 1622650073}, // q = 0, r = -1 (r keeps a's sign)
        {-4, 2, 1622650073}, // q = -1 + M
        {0, -1, 1622650073}, // b + M = 2147483646 = 0 mod 3
        // b + M = -1 would index before the table: taken as n - 1
        {INT32_MIN, INT32_MIN, 282475249},
    };
    for (const auto &c : cases)
        EXPECT_EQ(permut.permute(c.a, c.b), c.expected) << "(" << c.a << ", " << c.b << ")";
}

TEST(RndPermutTest, ResizeAndReseedReplaceTheEntries) {
    RndPermut permut(0);
    EXPECT_EQ(permut.count(), 0);
    // A negative count gives an empty table, just as 0 does.
    permut.resize(-4, 1);
    EXPECT_EQ(permut.count(), 0);

    // seed 7 fills 117649, 1977326743, 621132276, 452154665, 1566311569
    permut.resize(5, 7);
    ASSERT_EQ(permut.count(), 5);
    // The same five values as the fill, in the order the swaps leave them.
    const std::vector<int32_t> seed7 = {621132276, 1566311569, 1977326743, 117649, 452154665};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(permut.permute(i, 0), seed7[i]) << i;

    // Keeps the count of 5 and starts again from the fill. The result equals a new table, so
    // nothing of the seed 7 order may survive.
    permut.reseed(1);
    const RndPermut fresh(5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(permut.permute(i, 0), fresh.permute(i, 0)) << i;

    permut.resize(0, 1);
    EXPECT_EQ(permut.count(), 0);
}

// Results for seed 1 and 1048573 entries. In the last case x - y + r = -2148336005, which is
// already below INT32_MIN, and adding M still leaves -852358.
const PermuteCase Seed1Cases[] = {
    {0, 0, 373417393},
    {1, 0, 239019862},
    {0, 1, 1394165582},
    {12345, 7, 1485952172},
    {0, 5, 113319093},
    {1, 5, 1193358010},
    {M, M, 565063563},
    {-5, -3, 705098366},
    {INT32_MIN, 0, 807905759},
    {0, INT32_MIN, 193998453},
    {INT32_MIN, INT32_MIN, 1009294938},
    // x = 196098, y = 2147483531, r = -1048572: s + M is still negative
    {-497023601, 1029526, 1520320587},
};

// The same arguments give other results than in Seed1Cases, (0, 0) for one, so passing one of the
// lists also tells which seed a table was filled with.
const PermuteCase Seed7Cases[] = {
    {0, 0, 2048426114},
    {1, 0, 1397054974},
    {0, 1, 2037682018},
    {12345, 7, 314333869},
    {M, M, 1420215129},
    {-5, -3, 1298513179},
    {INT32_MIN, INT32_MIN, 1227081561},
};

void ExpectPermutes(const RndPermut &permut, const PermuteCase *beg, const PermuteCase *end) {
    for (const PermuteCase *c = beg; c != end; ++c)
        EXPECT_EQ(permut.permute(c->a, c->b), c->expected) << "(" << c->a << ", " << c->b << ")";
}

TEST(RndPermutTest, GlobalTablesExistFromStaticInitWithSeedOne) {
    ASSERT_NE(TheLclPermut, nullptr);
    ASSERT_NE(TheGlbPermut, nullptr);
    // Comparing addresses shows that the accessors hand out the shared tables themselves and not
    // copies.
    EXPECT_EQ(&LclPermut(), TheLclPermut);
    EXPECT_EQ(&GlbPermut(), TheGlbPermut);
    EXPECT_EQ(LclPermut().count(), 1048573);
    EXPECT_EQ(GlbPermut().count(), 1048573);
    ExpectPermutes(LclPermut(), std::begin(Seed1Cases), std::end(Seed1Cases));
    ExpectPermutes(GlbPermut(), std::begin(Seed1Cases), std::end(Seed1Cases));
}

TEST(RndPermutTest, SameSeedGivesSameTableAnywhere) {
    // Two routes to one table: full size first and then a new seed, or empty first and then size
    // and seed together.
    RndPermut first(TheRndPermutSize);
    first.reseed(7);
    RndPermut second(0);
    second.resize(TheRndPermutSize, 7);
    ExpectPermutes(first, std::begin(Seed7Cases), std::end(Seed7Cases));
    // The steps 7 and 11 spread the pairs over both signs without testing every one.
    for (int32_t a = -300; a < 300; a += 7) {
        for (int32_t b = -300; b < 300; b += 11)
            ASSERT_EQ(first.permute(a, b), second.permute(a, b)) << a << ", " << b;
    }
}

TEST(RndPermutTest, ReseedingTheLocalTableLeavesTheGlobalOne) {
    LclPermut().reseed(7);
    ExpectPermutes(LclPermut(), std::begin(Seed7Cases), std::end(Seed7Cases));
    ExpectPermutes(GlbPermut(), std::begin(Seed1Cases), std::end(Seed1Cases));
    // Later tests, in whatever order they run, expect the local table to hold seed 1.
    LclPermut().reseed(1);
    ExpectPermutes(LclPermut(), std::begin(Seed1Cases), std::end(Seed1Cases));
}

TEST(RndPermutTest, ExtremeArgumentsGiveEntries) {
    const RndPermut &permut = GlbPermut();
    // The values around 1048573 and its negative lie where a / n and a % n change over; the others
    // sit at zero and at the ends of int32_t.
    const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1048573, -1048572, -1, 0,
                                1,         1048572,       1048573,  M - 1,    M};
    for (const int32_t a : extremes) {
        for (const int32_t b : extremes) {
            const int32_t v = permut.permute(a, b);
            // Entries are generator values, so a result outside 1..M - 1 cannot have come from the
            // table.
            EXPECT_GE(v, 1);
            EXPECT_LE(v, M - 1);
        }
    }
}

// Each statement runs in a child process, so the pointers set to null there stay intact for the
// other tests.
TEST(RndPermutDeathTest, MissingOrEmptyTablesAbort) {
    EXPECT_DEATH(
        {
            TheLclPermut = nullptr;
            LclPermut();
        },
        "assertion failed: 'TheLclPermut'");
    EXPECT_DEATH(
        {
            TheGlbPermut = nullptr;
            GlbPermut();
        },
        "assertion failed: 'TheGlbPermut'");
    EXPECT_DEATH(RndPermut(0).permute(1, 2), "assertion failed: 'theCount > 0'");
}

} // namespace
