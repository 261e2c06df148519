// The world text of the X-Loc-World and X-Rem-World fields: printing and reading it back.
#include "runtime/ObjWorld.h"

#include "WorldTestUtil.h"
#include "base/ObjId.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string printed(const ObjWorld &w) {
    std::ostringstream os;
    os << w;
    return os.str();
}

bool parsed(const std::string &text, ObjWorld &w) {
    return w.parse(text.data(), text.data() + text.size());
}

TEST(WorldText, PrintsIdCountersAndHotPosition) {
    EXPECT_EQ(printed(grown(120, -1)), "0c2f1a90.5e3a0b71:00000002 -1/120 60");
    const ObjWorld frozen = grown(120, 50);
    EXPECT_EQ(printed(frozen),
              "0c2f1a90.5e3a0b71:00000002 50/120 " + std::to_string(frozen.hotPos()));
    EXPECT_EQ(printed(ObjWorld(TheId)), "0c2f1a90.5e3a0b71:00000002 -1/0 0");
}

TEST(WorldText, ReadsBackWhatItPrints) {
    for (const ObjWorld &w :
         {grown(120, -1), grown(120, 50), grown(7, 7), ObjWorld(TheId), grown(1, 0)}) {
        const std::string text = printed(w);
        // as a field value, with its line end
        for (const char *tail : {"", "\r\n", "\n", " \t"}) {
            ObjWorld read;
            ASSERT_TRUE(parsed(text + tail, read)) << text;
            EXPECT_EQ(read.id(), w.id());
            EXPECT_EQ(read.size(), w.size());
            EXPECT_EQ(read.wss(), w.wss());
            EXPECT_EQ(read.hotPos(), w.hotPos());
        }
    }
    ObjWorld big;
    ASSERT_TRUE(parsed("7fffffff.7fffffff:7fffffff 2147483647/2147483647 2147483647", big));
    EXPECT_EQ(big.size(), INT32_MAX);
}

TEST(WorldText, RefusesOtherTextsAndLeavesTheWorld) {
    const char *const texts[] = {
        // counters that break the world's rules
        "0c2f1a90.5e3a0b71:00000002 50/40 10", // wss above size
        "0c2f1a90.5e3a0b71:00000002 -2/40 10", // wss below -1
        "0c2f1a90.5e3a0b71:00000002 -1/-1 0",  // negative size
        "0c2f1a90.5e3a0b71:00000002 10/40 41", // hot beyond size
        "0c2f1a90.5e3a0b71:00000002 10/40 -1", // negative hot
        // numbers that do not fit
        "0c2f1a90.5e3a0b71:00000002 -1/2147483648 0",
        "0c2f1a90.5e3a0b71:00000002 -1/99999999999999999999 0",
        "0c2f1a90.5e3a0b71:00000002 -2147483649/40 0",
        // identifiers: unset, negative counter, wrong widths, case, invalid
        "00000000.00000000:00000000 -1/40 0", "0c2f1a90.5e3a0b71:80000002 -1/40 0",
        "c2f1a90.5e3a0b71:00000002 -1/40 0", "0c2f1a90.5e3a0b71:000000002 -1/40 0",
        "0C2F1A90.5E3A0B71:00000002 -1/40 0", "00000000.5e3a0b71:00000002 -1/40 0",
        // layout
        "0c2f1a90.5e3a0b71:00000002  -1/40 0", "0c2f1a90.5e3a0b71:00000002 -1 /40 0",
        "0c2f1a90.5e3a0b71:00000002 -1/40", "0c2f1a90.5e3a0b71:00000002 -1/40 ",
        "0c2f1a90.5e3a0b71:00000002 +1/40 0", "0c2f1a90.5e3a0b71:00000002 -/40 0",
        "0c2f1a90.5e3a0b71:00000002 -1/0x28 0", "0c2f1a90.5e3a0b71:00000002\t-1/40 0",
        "0c2f1a90.5e3a0b71:00000002 1.5/40 0",
        // anything but white space after the hot position
        "0c2f1a90.5e3a0b71:00000002 -1/40 0x", "0c2f1a90.5e3a0b71:00000002 -1/40 0 1",
        "0c2f1a90.5e3a0b71:00000002 -1/40 20\r\nX-Other: 1", "", " ", "garbage"};
    for (const std::string text : texts) {
        ObjWorld w = grown(10, 5);
        const std::string before = printed(w);
        EXPECT_FALSE(parsed(text, w)) << text;
        EXPECT_EQ(printed(w), before) << text;
    }
}

TEST(WorldText, StopsAtTheEndOfTheSpan) {
    // every cut of a good text is refused; the sanitizer build sees a read past the cut
    const std::string text = "0c2f1a90.5e3a0b71:00000002 50/120 95";
    for (size_t len = 0; len < text.size(); ++len) {
        const std::vector<char> bytes(text.begin(),
                                      text.begin() + static_cast<std::ptrdiff_t>(len));
        ObjWorld w;
        const bool ok = w.parse(bytes.data(), bytes.data() + len);
        // "... 50/120 9" is a world too
        EXPECT_EQ(ok, len == text.size() - 1) << len;
    }
}

} // namespace
