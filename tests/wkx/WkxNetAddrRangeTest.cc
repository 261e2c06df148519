// The address-range notation: parsing, expansion order, printing, masks and merging.
#include "wkx/WkxNetAddrRange.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <sstream>
#include <string>
#include <vector>

static std::string Printed(const WkxNetAddrRange &range) {
    std::ostringstream os;
    range.print(os);
    return os.str();
}

static std::vector<std::string> Expanded(WkxNetAddrRange &range) {
    Array<String> strs;
    EXPECT_TRUE(range.toStrings(strs));
    std::vector<std::string> images;
    for (int i = 0; i < strs.count(); ++i)
        images.emplace_back(strs[i].cstr());
    return images;
}

// INET_ADDRSTRLEN has room for the longest dotted IPv4 text and its terminator, so inet_ntop()
// does not return null here, which std::string could not take.
static std::string Dotted(const in_addr &addr) {
    char buf[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &addr, buf, sizeof(buf));
}

TEST(WkxNetAddrRangeTest, TextExpandsToImagesAndPrintsCompactly) {
    const struct {
        const char *text;
        int count;
        const char *first;
        const char *last;
        const char *printed;
    } cases[] = {
        {"10.0.0.1", 1, "10.0.0.1", "10.0.0.1", "10.0.0.1"},
        {"10.0.0.1-5", 5, "10.0.0.1", "10.0.0.5", "10.0.0.1-5"},
        {"10.0.1-2.1-250:80", 500, "10.0.1.1:80", "10.0.2.250:80", "10.0.1-2.1-250:80"},
        {"10.0.0.1:8080-8082", 3, "10.0.0.1:8080", "10.0.0.1:8082", "10.0.0.1:8080-8082"},
        {"eth0::10.0.0.1-3/24", 3, "10.0.0.1", "10.0.0.3", "eth0::10.0.0.1-3/24"},
        {"10.0.0.1/24abc", 1, "10.0.0.1", "10.0.0.1", "10.0.0.1/24"},
        {"10.0.0.1/0x10", 1, "10.0.0.1", "10.0.0.1", "10.0.0.1/16"},
        {"10.0.0.5-5", 1, "10.0.0.5", "10.0.0.5", "10.0.0.5"},
        // a range in the first position needs brackets
        {"1-5.0.0.1", 1, "1-5.0.0.1", "1-5.0.0.1", "1-5.0.0.1"},
        {"[1-5].0.0.1", 5, "1.0.0.1", "5.0.0.1", "1-5.0.0.1"},
        // a leading 0 reads as octal as far as its digits allow
        {"10.0.0.010", 1, "10.0.0.8", "10.0.0.8", "10.0.0.8"},
        {"10.0.0.08", 1, "10.0.0.0", "10.0.0.0", "10.0.0.0"},
        // a digit run is read alone: "0x5" is the run 0 and the text x5
        {"10.0.0.0x5", 1, "10.0.0.0x5", "10.0.0.0x5", "10.0.0.0x5"},
        {"10.0.0x2-3.1-2", 2, "10.0.0x2-3.1", "10.0.0x2-3.2", "10.0.0x2-3.1-2"},
        {"h[1-2]", 2, "h1", "h2", "h1-2"},
        {"host[1-20].lab", 20, "host1.lab", "host20.lab", "host1-20.lab"},
        {"proxy-1.lab:3128", 1, "proxy-1.lab:3128", "proxy-1.lab:3128", "proxy-1.lab:3128"},
        // a dash without a digit run after it is no range, just text
        {"10.0.0.1-a", 1, "10.0.0.1-a", "10.0.0.1-a", "10.0.0.1-a"},
        {"10.0.0.1-2-3", 2, "10.0.0.1-3", "10.0.0.2-3", "10.0.0.1-2-3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        WkxNetAddrRange range;
        ASSERT_TRUE(range.parse(c.text));
        EXPECT_EQ(range.count(), c.count);
        const std::vector<std::string> images = Expanded(range);
        // Must stop here when the counts differ, since front() and back() of an empty vector are
        // undefined.
        ASSERT_EQ(images.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(images.front(), c.first);
        EXPECT_EQ(images.back(), c.last);
        EXPECT_EQ(Printed(range), c.printed);
    }
}

TEST(WkxNetAddrRangeTest, LastBlockTurnsFastest) {
    WkxNetAddrRange range;
    // Works like an odometer with 2 * 2 * 2 = 8 images: the port changes at each step, the last
    // host number after two and the number before it after four.
    ASSERT_TRUE(range.parse("10.0.1-2.1-2:80-81"));
    const std::vector<std::string> expected = {
        "10.0.1.1:80", "10.0.1.1:81", "10.0.1.2:80", "10.0.1.2:81",
        "10.0.2.1:80", "10.0.2.1:81", "10.0.2.2:80", "10.0.2.2:81",
    };
    EXPECT_EQ(Expanded(range), expected);

    const std::vector<std::string> names = {"a1.b1", "a1.b2", "a2.b1", "a2.b2"};
    WkxNetAddrRange nameRange;
    ASSERT_TRUE(nameRange.parse("a[1-2].b[1-2]"));
    EXPECT_EQ(Expanded(nameRange), names);
}

TEST(WkxNetAddrRangeTest, IterationEndsAndStartsOver) {
    WkxNetAddrRange range;
    ASSERT_TRUE(range.parse("10.0.0.1-2:80"));
    for (int round = 0; round < 2; ++round) {
        // startIteration() already stands on the first image, so that one is read before
        // nextIteration() is called. After a false result the range has to be started again, which
        // the second round does.
        range.startIteration();
        EXPECT_EQ(range.currentImage(), "10.0.0.1:80");
        ASSERT_TRUE(range.nextIteration());
        EXPECT_EQ(range.currentImage(), "10.0.0.2:80");
        EXPECT_FALSE(range.nextIteration());
    }
}

TEST(WkxNetAddrRangeTest, InterfaceAndSubnetAreKeptApart) {
    WkxNetAddrRange range;
    ASSERT_TRUE(range.parse("eth0::10.0.0.1-3/24"));
    EXPECT_EQ(range.ifName(), "eth0");
    EXPECT_EQ(range.subnet(), 24);
    // Neither the interface nor the bits are part of the image, so expanded texts do not contain
    // them.
    EXPECT_EQ(range.image(), "10.0.0.1-3");

    WkxNetAddrRange plain;
    ASSERT_TRUE(plain.parse("10.0.0.1"));
    EXPECT_EQ(plain.ifName().len(), 0);
    // -1 stands for no bits given; it cannot be mistaken for a parsed value, as those are 1 to 32.
    EXPECT_EQ(plain.subnet(), -1);
}

TEST(WkxNetAddrRangeTest, MalformedTextsAreRejected) {
    const char *const texts[] = {
        "",
        "eth0::",            // no image
        "10.0.0.1/",         // the bits must read
        "10.0.0.1/0",        // bits 1..32
        "10.0.0.1/33",       //
        "10.0.0.1/x",        //
        "/24",               // no image before the bits
        "10.0.0.5-4",        // the end below the start
        "a]b",               // a closing bracket without an opening one
        "[1-5",              // an opening bracket without a closing one
        "[]",                // brackets around no range
        "[a]",               //
        "[1-2-3].lab",       // one range only between brackets
        "host_1",            // the underscore is no range character
        "10.0.0.1 ",         // nor is a blank
        "10.0.0.2147483647", // integer runs must leave room for their end
        "10.0.0.1-99999999999",
        "10.0.0.1-0x5", // the end is the run 0
    };
    for (const char *text : texts) {
        WkxNetAddrRange range;
        EXPECT_FALSE(range.parse(text)) << "text '" << text << "'";
    }
}

TEST(WkxNetAddrRangeTest, ResetRangeParsesAgain) {
    WkxNetAddrRange range;
    ASSERT_TRUE(range.parse("eth0::10.0.0.1-3/24"));
    // The second text has neither interface nor bits, so anything left behind here would show in
    // the print below.
    range.reset();
    EXPECT_EQ(range.image().len(), 0);
    EXPECT_EQ(range.ifName().len(), 0);
    EXPECT_EQ(range.subnet(), -1);
    ASSERT_TRUE(range.parse("10.0.0.9"));
    EXPECT_EQ(Printed(range), "10.0.0.9");
    EXPECT_EQ(range.count(), 1);
}

TEST(WkxNetAddrRangeTest, SubnetMaskDefaultsByMultiValueBlocks) {
    const struct {
        const char *text;
        int multiValueBlocks;
        const char *mask;
    } cases[] = {
        {"10.0.0.1", 0, "255.255.255.0"},   {"10.0.0.1-9", 1, "255.255.255.0"},
        {"10.0.1-2.1-9", 2, "255.255.0.0"}, {"10.0.1-2.1-9:80-81", 3, "255.255.0.0"},
        {"10.0.1-2.1-9/8", 2, "255.0.0.0"}, {"10.0.0.1/32", 0, "255.255.255.255"},
    };
    for (const auto &c : cases) {
        WkxNetAddrRange range;
        ASSERT_TRUE(range.parse(c.text)) << c.text;
        EXPECT_EQ(range.multiValueBlocks(), c.multiValueBlocks) << c.text;
        in_addr mask;
        range.subnetMask(mask);
        EXPECT_EQ(Dotted(mask), c.mask) << c.text;
    }
}

TEST(WkxNetAddrRangeTest, ExpansionRefusesRangesAboveTheLimit) {
    // 1000 * 1000 addresses: exactly the limit
    WkxNetAddrRange atLimit;
    ASSERT_TRUE(atLimit.parse("10.0.1-1000.1-1000"));
    EXPECT_EQ(atLimit.count(), WkxNetAddrRange::TheExpansionLimit);
    EXPECT_TRUE(atLimit.expandable());

    WkxNetAddrRange above;
    // One more value in the last block gives 1000 * 1001 = 1001000. Numbers above 255 parse, as
    // the notation does not hold blocks to the limits of IPv4.
    ASSERT_TRUE(above.parse("10.0.1-1000.1-1001"));
    EXPECT_FALSE(above.expandable());
    Array<String> strs;
    // Put in first to show that a refusal leaves the target array as it was.
    strs.append("kept");
    EXPECT_FALSE(above.toStrings(strs));
    EXPECT_EQ(strs.count(), 1);

    // a product beyond 32 bits saturates instead of wrapping
    WkxNetAddrRange huge;
    // 65536 cubed is 2 to the power of 48, whose low 32 bits are zero: a wrapped count would be 0
    // and look expandable.
    ASSERT_TRUE(huge.parse("[1-65536].[1-65536].[1-65536]"));
    EXPECT_EQ(huge.count(), INT32_MAX);
    EXPECT_FALSE(huge.expandable());
}

TEST(WkxNetAddrRangeTest, CopiesIterateIndependently) {
    WkxNetAddrRange range;
    ASSERT_TRUE(range.parse("h[1-3]"));
    WkxNetAddrRange copy(range);
    // The original is emptied before the copy is used, so a copy that shared its blocks would lose
    // them.
    range.reset();
    EXPECT_EQ(Printed(copy), "h1-3");
    EXPECT_EQ(Expanded(copy), (std::vector<std::string>{"h1", "h2", "h3"}));
}

TEST(WkxNetAddrRangeTest, MergeJoinsAdjacentRuns) {
    const struct {
        const char *left; // empty: a fresh range
        const char *right;
        bool canMerge;
        const char *merged;
    } cases[] = {
        {"10.0.0.1", "10.0.0.2", true, "10.0.0.1-2"},
        {"10.0.0.1-2", "10.0.0.3-5", true, "10.0.0.1-5"},
        {"10.0.0.3", "10.0.0.1-2", true, "10.0.0.1-3"},
        {"10.0.1.1-2", "10.0.2.1-2", true, "10.0.1-2.1-2"},
        {"10.0.0.1:80", "10.0.0.1:81", true, "10.0.0.1:80-81"},
        {"eth0::10.0.0.1", "eth0::10.0.0.2", true, "eth0::10.0.0.1-2"},
        {"10.0.0.1/24", "10.0.0.2/24", true, "10.0.0.1-2/24"},
        {"", "eth0::10.0.0.7:80/24", true, "eth0::10.0.0.7:80/24"},
        {"10.0.0.1", "10.0.0.3", false, nullptr},       // a gap
        {"10.0.0.1", "10.0.0.1", false, nullptr},       // no difference
        {"10.0.0.1-3", "10.0.0.2", false, nullptr},     // overlap
        {"10.0.0.1:80", "10.0.0.2:81", false, nullptr}, // two differences
        {"10.0.0.1", "10.0.0.2:80", false, nullptr},    // block counts
        {"eth0::10.0.0.1", "10.0.0.2", false, nullptr},
        {"eth0::10.0.0.1", "eth1::10.0.0.2", false, nullptr},
        {"10.0.0.1/24", "10.0.0.2/16", false, nullptr},
        {"10.0.0.1", "10.0.0.2/24", false, nullptr},
        {"a.lab", "b.lab", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.left) + " + " + c.right);
        WkxNetAddrRange left;
        // parse() rejects an empty text, so the range is left as constructed; merging into it
        // takes over the interface, blocks and bits of the other.
        if (*c.left) {
            ASSERT_TRUE(left.parse(c.left));
        }
        WkxNetAddrRange right;
        ASSERT_TRUE(right.parse(c.right));
        EXPECT_EQ(left.canMerge(right), c.canMerge);
        if (!c.canMerge)
            continue;
        left.merge(right);
        EXPECT_EQ(Printed(left), c.merged);
        // the merged range reads back from its own text
        WkxNetAddrRange reread;
        ASSERT_TRUE(reread.parse(c.merged));
        EXPECT_EQ(left.count(), reread.count());
        EXPECT_EQ(left.image(), reread.image());
    }
}
