/*
 * Checks a first-in first-out ring of fixed capacity that reuses freed slots and can be resized
 * while it holds items. The tests fill it, make it wrap and read it back in order; a probe class
 * exposes the two offsets, so that their bounds can be checked as well as the items. Resizing is
 * tried from several wrapped and unwrapped states against a deque that gets the same writes and
 * reads. Broken rules run in child processes and are matched by their assertion text.
 */
#include "xstd/Ring.h"

#include "AssertLine.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Shows the offsets, whose bounds are part of the ring's contract.
class RingProbe : public Ring<int> {
public:
    using Ring<int>::Ring;
    int inOff() const { return theInOff; }
    int outOff() const { return theOutOff; }

    // Holds for a ring with items in it, as an empty one cannot have its in offset above its out
    // offset. The in offset may run on beyond the capacity, but stays below twice that. The
    // callers check right after an enqueue.
    void expectNormal() const {
        EXPECT_LT(outOff(), capacity());
        EXPECT_LT(inOff(), 2 * capacity());
        EXPECT_GT(inOff(), outOff());
    }
};

// Empties the ring as it reads, so count and offsets must be checked before.
std::vector<int> drain(Ring<int> &r) {
    std::vector<int> items;
    while (!r.empty())
        items.push_back(r.dequeue());
    return items;
}

// All three slots are usable; none is kept free to tell a full ring from an empty one.
TEST(RingTest, TakesAsManyItemsAsItsCapacity) {
    Ring<int> r(3);
    EXPECT_TRUE(r.empty());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(r.full());
        r.enqueue(i);
    }
    EXPECT_TRUE(r.full());
    EXPECT_EQ(r.count(), 3);
    EXPECT_EQ(drain(r), (std::vector<int>{1, 2, 3}));
}

TEST(RingTest, WrapsAroundWithOffsetsInBounds) {
    RingProbe r(3);
    r.enqueue(1);
    r.enqueue(2);
    r.enqueue(3);
    EXPECT_EQ(r.dequeue(), 1);
    r.enqueue(4); // takes the freed slot
    r.expectNormal();
    EXPECT_TRUE(r.full());
    EXPECT_EQ(drain(r), (std::vector<int>{2, 3, 4}));
}

// The ring is full before each step, so the item read goes back into the only free slot. A hundred
// rounds show that the offsets do not grow without end, and the items 0, 1, 2 come round as step %
// 3.
TEST(RingTest, ReadingAndWritingBackRotates) {
    RingProbe r(3);
    for (int i = 0; i < 3; ++i)
        r.enqueue(i);
    std::vector<int> order;
    for (int step = 0; step < 100; ++step) {
        const int item = r.dequeue();
        order.push_back(item);
        r.enqueue(item);
        r.expectNormal();
    }
    for (int step = 0; step < 100; ++step)
        EXPECT_EQ(order[step], step % 3);
}

TEST(RingTest, ResizeKeepsTheOrder) {
    struct Case {
        const char *state;
        int reads;  // after filling the ring of 4
        int writes; // after those reads
        int later;  // reads after the last write
    };
    // Each case starts with 0 to 3 written. "wrapped" then reads 0, 1, 2 and writes 4, 5, leaving
    // 3, 4, 5. "read offset past the capacity" reads three, writes 4, 5, 6 and reads 3 and 4, so
    // six of the seven... <br>
    const Case cases[] = {
        {"unwrapped", 1, 0, 0},
        {"full, unwrapped", 0, 0, 0},
        {"wrapped", 3, 2, 0},
        {"full, wrapped", 2, 2, 0},
        {"read offset past the capacity", 3, 3, 2},
        {"empty, read offset past the capacity", 3, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        RingProbe r(4);
        // Gets the same writes and reads as the ring and so holds what the ring should hold, in
        // order.
        std::deque<int> expected;
        int next = 0;
        const auto write = [&] {
            r.enqueue(next);
            expected.push_back(next++);
        };
        const auto read = [&] {
            EXPECT_EQ(r.dequeue(), expected.front());
            expected.pop_front();
        };
        for (int i = 0; i < 4; ++i)
            write();
        for (int i = 0; i < c.reads; ++i)
            read();
        for (int i = 0; i < c.writes; ++i)
            write();
        for (int i = 0; i < c.later; ++i)
            read();

        r.resize(9);
        EXPECT_EQ(r.capacity(), 9);
        EXPECT_EQ(r.count(), static_cast<int>(expected.size()));
        // the new room is usable right away
        while (!r.full()) {
            // Writing until the ring is full shows that the added slots do not overlap the items
            // carried over.
            write();
            r.expectNormal();
        }
        EXPECT_EQ(r.count(), 9);
        EXPECT_EQ(drain(r), std::vector<int>(expected.begin(), expected.end()));
    }
}

// With capacity 0 the ring is empty and full at once, so it refuses both reading and writing until
// it is resized.
TEST(RingTest, RingWithoutSlotsGetsThemByResize) {
    Ring<int> r;
    EXPECT_EQ(r.capacity(), 0);
    EXPECT_TRUE(r.empty());
    EXPECT_TRUE(r.full());
    r.resize(2);
    r.enqueue(5);
    r.enqueue(6);
    EXPECT_EQ(drain(r), (std::vector<int>{5, 6}));
}

// Strings of 40 characters keep their text on the heap in the common libraries, so carrying them
// over as raw bytes would show up here. The ring is wrapped when it grows, with "b" in the last
// slot and "c" in the first.
TEST(RingTest, KeepsClassItemsAcrossResize) {
    Ring<std::string> r(2);
    r.enqueue(std::string(40, 'a'));
    r.enqueue(std::string(40, 'b'));
    r.dequeue();
    r.enqueue(std::string(40, 'c')); // wrapped
    r.resize(5);
    EXPECT_EQ(r.dequeue(), std::string(40, 'b'));
    EXPECT_EQ(r.dequeue(), std::string(40, 'c'));
}

TEST(RingDeathTest, BrokenRulesAbortWithTheirAssertionText) {
    EXPECT_DEATH(
        {
            Ring<int> r(3);
            for (int i = 0; i < 4; ++i)
                r.enqueue(i);
        },
        assertLine("src/xstd/Ring.h", "!full()"));
    EXPECT_DEATH(
        {
            Ring<int> r;
            r.enqueue(1);
        },
        assertLine("src/xstd/Ring.h", "!full()"));
    EXPECT_DEATH(
        {
            Ring<int> r;
            r.dequeue();
        },
        assertLine("src/xstd/Ring.h", "!empty()"));
}

} // namespace
