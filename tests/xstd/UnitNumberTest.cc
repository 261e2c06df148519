#include "xstd/UnitNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UnitNumberTest, ReadsADoubleAnIntegerOrOneUnit) {
    const struct {
        const char *text;
        bool isDouble;
        int integer;
        double value;
        const char *unit;
    } cases[] = {
        {"1.5min", true, 1, 1.5, "min"},
        {"1e3ms", true, 1, 1000, "ms"},
        // "E" is no exponent: the integer 1 and the unit "E3sec"
        {"1E3sec", false, 1, 1, "E3sec"},
        {"010sec", false, 8, 8, "sec"},
        {"0x10KB", false, 16, 16, "KB"},
        {"08sec", false, 0, 0, "8sec"},
        {"250", false, 250, 250, ""},
        {"sec", false, 1, 1, "sec"},
        {"", false, 1, 1, ""},
        // beyond an int: no number, so the whole text is the unit
        {"99999999999sec", false, 1, 1, "99999999999sec"},
    };
    for (const auto &c : cases) {
        const UnitNumber num(c.text);
        EXPECT_EQ(c.isDouble, num.isDouble()) << c.text;
        EXPECT_EQ(c.integer, num.integer()) << c.text;
        EXPECT_EQ(c.value, num.value()) << c.text;
        EXPECT_EQ(std::string(c.unit), num.unit()) << c.text;
    }
}

} // namespace
