/*
 * Writes text through a std::ostream into a fixed character array and checks that the bytes kept,
 * the count asked for and the overflow flag agree. Whole strings go in first, then single
 * characters, which a stream buffer may handle on separate paths.
 */
#include "xstd/SpaceBuf.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

TEST(SpaceBufTest, ComposesInPlaceAndCountsWhatDoesNotFit) {
    struct Case {
        int32_t space;
        std::string text;
        std::string kept;
    };
    const Case cases[] = {
        {16, "GET / HTTP/1.0\r\n", "GET / HTTP/1.0\r\n"}, // exactly fills the space
        {8, "GET / HTTP/1.0\r\n", "GET / HT"},            // bulk write cut short
        {0, "x", ""},
        {4, "", ""},
    };
    for (const Case &c : cases) {
        // With a space of 0 the string still holds the guard, so &space[0] stays valid.
        std::string space(c.space + 1, '#'); // one guard byte
        SpaceBuf buf(&space[0], c.space);
        std::ostream os(&buf);
        os << c.text;
        EXPECT_EQ(std::string(buf.data(), buf.written()), c.kept) << c.text;
        EXPECT_EQ(buf.wanted(), static_cast<int64_t>(c.text.size())) << c.text;
        EXPECT_EQ(buf.overflowed(), c.text.size() > c.kept.size()) << c.text;
        EXPECT_EQ(space.back(), '#') << c.text;
    }
}

TEST(SpaceBufTest, CharByCharOverflowAndResetStartsAfresh) {
    char space[3];
    SpaceBuf buf(space, sizeof(space));
    std::ostream os(&buf);
    for (const char ch : std::string("abcde"))
        os.put(ch);
    EXPECT_EQ(std::string(buf.data(), buf.written()), "abc");
    EXPECT_EQ(buf.wanted(), 5);
    // Dropped characters are only counted; a failed stream would ignore the next insertion.
    EXPECT_TRUE(os.good());

    buf.reset(space, sizeof(space));
    os << 42;
    EXPECT_EQ(std::string(buf.data(), buf.written()), "42");
    EXPECT_FALSE(buf.overflowed());
}
