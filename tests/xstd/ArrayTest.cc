/*
 * Pins how Array grows, clears, moves and copies its items. Integer arrays show that slots between
 * count and capacity read as zero; string arrays exercise the handling of items that cannot be
 * copied as plain bytes. The tests share no state, and the rules that abort are checked last, with
 * patterns built by assertLine().
 */
#include "xstd/Array.h"

#include "AssertLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Indexes past the count on purpose: the operator has to accept every slot up to the capacity.
void expectZeroBeyondCount(const Array<int32_t> &a) {
    for (int i = a.count(); i < a.capacity(); ++i)
        EXPECT_EQ(a[i], 0) << "slot " << i << " of " << a.capacity();
}

TEST(ArrayTest, GrowsTo16ThenDoubles) {
    struct Case {
        int appends;
        int capacity;
    };
    // An empty array has no storage, the first append gives 16 slots, and each append to a full
    // array doubles them: the 17th makes 32 and the 65th makes 128.
    const Case cases[] = {{0, 0}, {1, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 64}, {65, 128}};
    for (const Case &c : cases) {
        Array<int32_t> a;
        for (int i = 0; i < c.appends; ++i)
            a.append(i + 1);
        EXPECT_EQ(a.capacity(), c.capacity) << c.appends << " appends";
        EXPECT_EQ(a.count(), c.appends);
        for (int i = 0; i < a.count(); ++i)
            EXPECT_EQ(a[i], i + 1);
        expectZeroBeyondCount(a);
    }
}

// Items of -1 have all bits set, so a stray copy or an uncleared slot stands out against zero.
// Slots are checked right after each change of capacity, before later appends cover them.
TEST(ArrayTest, NewSlotsReadZeroAfterEveryGrowth) {
    Array<int32_t> a;
    int lastCap = a.capacity();
    for (int i = 0; i < 100; ++i) {
        a.append(-1);
        if (a.capacity() != lastCap) {
            lastCap = a.capacity();
            expectZeroBeyondCount(a);
        }
    }
}

// The jump to 16 applies only to an array without storage; a capacity of 3 doubles to 6.
TEST(ArrayTest, GrowthOfAnArrayMadeWithACapacityDoublesIt) {
    Array<int *> a(3);
    EXPECT_EQ(a.capacity(), 3);
    EXPECT_TRUE(a.empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a[i], nullptr);
    for (int i = 0; i < 4; ++i)
        a.append(nullptr);
    EXPECT_EQ(a.capacity(), 6);
}

TEST(ArrayTest, ResizeKeepsItemsAndZeroFillsTheRest) {
    Array<int32_t> a(4);
    a.append(7);
    a.append(8);
    // Dirties slots 2 and 3, so the check below fails if resize() copies the old capacity and not
    // just the count.
    a.memset(0xFF, 2); // stale bytes beyond the count
    a.resize(10);
    ASSERT_EQ(a.count(), 2);
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(a[1], 8);
    expectZeroBeyondCount(a);
    a.resize(2); // down to the count is allowed
    EXPECT_EQ(a.capacity(), 2);
    EXPECT_EQ(a.last(), 8);
}

// The count goes from 5 to 4 with pop(), then to 2 with pop(2); pop(0) is allowed and changes
// nothing.
TEST(ArrayTest, PopGivesTheLastItems) {
    Array<int32_t> a;
    for (int i = 1; i <= 5; ++i)
        a.append(i);
    EXPECT_EQ(a.pop(), 5);
    a.pop(2);
    EXPECT_EQ(a.count(), 2);
    EXPECT_EQ(a.last(), 2);
    a.pop(0);
    EXPECT_EQ(a.count(), 2);
}

// Stretching sets the count, and growth goes to exactly the size asked for, 20, not to a doubled
// 16. Lowering the count keeps the storage.
TEST(ArrayTest, StretchResizesOnlyWhenTooSmall) {
    Array<int32_t> a(8);
    a.stretch(5);
    EXPECT_EQ(a.count(), 5);
    EXPECT_EQ(a.capacity(), 8);
    a.stretch(20);
    EXPECT_EQ(a.count(), 20);
    EXPECT_EQ(a.capacity(), 20);
    a.count(3);
    EXPECT_EQ(a.count(), 3);
    EXPECT_EQ(a.capacity(), 20);
}

// The index counts items but the value fills bytes, so 0xAB makes each 16-bit item 0xABAB. The
// fill runs to the capacity of 5 although the count is 1.
TEST(ArrayTest, MemsetFillsFromTheIndexUpToTheCapacity) {
    Array<uint16_t> a(5);
    a.stretch(1);
    a.memset(0xAB, 2);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 0);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(a[i], 0xABAB);
    a.memset(0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a[i], 0);
}

TEST(ArrayTest, MoveItemsHandlesOverlapInBothDirections) {
    struct Case {
        int to, from, n;
        std::string expected;
    };
    // In the first row "abcd" moves from 0 to 2. Copying from the front would overwrite "cd"
    // before it is read and give "abababgh", so the direction of copying has to depend on the
    // direction of the move.
    const Case cases[] = {
        {2, 0, 4, "ababcdgh"}, // toward the end, overlapping
        {0, 2, 4, "cdefefgh"}, // toward the front, overlapping
        {5, 0, 3, "abcdeabc"},
        {3, 3, 2, "abcdefgh"},
    };
    for (const Case &c : cases) {
        Array<char> a(8);
        a.stretch(8);
        for (int i = 0; i < 8; ++i)
            a[i] = static_cast<char>('a' + i);
        a.moveItems(c.to, c.from, c.n);
        EXPECT_EQ(std::string(a.items(), 8), c.expected) << c.to << " " << c.from << " " << c.n;

        // items that are not plain bytes take the other path
        Array<std::string> s(8);
        for (int i = 0; i < 8; ++i)
            s.append(std::string(1, static_cast<char>('a' + i)));
        s.moveItems(c.to, c.from, c.n);
        std::string joined;
        for (int i = 0; i < 8; ++i)
            joined += s[i].empty() ? "?" : s[i];
        // Only the target range is compared, since moved-from strings outside it have no fixed
        // content.
        EXPECT_EQ(joined.substr(c.to, c.n), c.expected.substr(c.to, c.n));
    }
}

TEST(ArrayTest, ClassItemsSurviveGrowthAndSelfAppend) {
    Array<std::string> a;
    const std::string longText(100, 'x'); // beyond any in-place buffer
    for (int i = 0; i < 16; ++i)
        a.append(longText + std::to_string(i));
    ASSERT_EQ(a.capacity(), 16);
    a.append(a[0]); // regrows while holding a reference into the old storage
    EXPECT_EQ(a.capacity(), 32);
    // Holds only if the argument is taken over before the old storage is released.
    EXPECT_EQ(a[16], longText + "0");
    EXPECT_EQ(a[15], longText + "15");
    EXPECT_TRUE(a[17].empty());
}

// A copy has its own storage with the same capacity. A moved-from array ends with count 0 and
// capacity 0.
TEST(ArrayTest, CopiesAreIndependent) {
    Array<int32_t> a(4);
    a.append(1);
    Array<int32_t> b(a);
    b[0] = 2;
    b.append(3);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a.count(), 1);
    EXPECT_EQ(b.capacity(), 4);

    Array<int32_t> c;
    c = std::move(b);
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(b.count(), 0);
    EXPECT_EQ(b.capacity(), 0);
}

TEST(ArrayDeathTest, BrokenRulesAbortWithTheirAssertionText) {
    EXPECT_DEATH(
        {
            Array<int32_t> a;
            a.append(1);
            a.append(2);
            a.resize(1);
        },
        assertLine("src/xstd/Array.h", "newCap >= theCount"));
    // A negative capacity trips the same rule as shrinking below the count, because -1 is less
    // than the count of 0.
    EXPECT_DEATH(Array<int32_t> a(-1), assertLine("src/xstd/Array.h", "newCap >= theCount"));
    EXPECT_DEATH(
        {
            Array<int32_t> a;
            a.pop();
        },
        assertLine("src/xstd/Array.h", "theCount > 0"));
    EXPECT_DEATH(
        {
            Array<int32_t> a;
            a.append(1);
            a.pop(2);
        },
        assertLine("src/xstd/Array.h", "theCount >= n"));
    EXPECT_DEATH(
        {
            Array<int32_t> a(4);
            a.count(5);
        },
        assertLine("src/xstd/Array.h", "aCount <= theCapacity"));
}

} // namespace
