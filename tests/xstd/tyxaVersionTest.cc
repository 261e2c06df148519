/*
 * Checks the version texts against fixed strings where the content is known, and against patterns
 * or each other where it depends on the build. The String values are turned into std::string
 * first, so that they can be compared, searched and cut.
 */
#include "xstd/tyxaVersion.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

std::string text(const String &s) {
    return std::string(s.cstr(), s.len());
}

// pattern characters: '9' a digit, '_' a blank or a digit, anything else itself
bool matches(const std::string &s, const char *pattern) {
    // Equal lengths let the loop index the pattern with the positions of s.
    if (s.size() != std::strlen(pattern))
        return false;
    for (std::string::size_type i = 0; i < s.size(); ++i) {
        // isdigit is undefined for negative values other than EOF, hence the cast from a possibly
        // signed char.
        const bool digit = std::isdigit(static_cast<unsigned char>(s[i])) != 0;
        if (pattern[i] == '9'   ? !digit
            : pattern[i] == '_' ? !(digit || s[i] == ' ')
                                : s[i] != pattern[i])
            return false;
    }
    return true;
}

TEST(TyxaVersionTest, IdentTexts) {
    EXPECT_EQ("$Tyxar: 2.6.3 $", text(TyxaVerIdentStr));
    EXPECT_EQ("$CompilationTimestamp: " + text(tyxaBuildDate()) + " " + text(tyxaBuildTime()) +
                  " $",
              text(TyxaCompTimestampIdentStr));
}

TEST(TyxaVersionTest, VersionDateAndTime) {
    EXPECT_EQ("2.6.3", text(tyxaVersion()));
    const std::string date = text(tyxaBuildDate());
    EXPECT_NE(std::string::npos,
              std::string("JanFebMarAprMayJunJulAugSepOctNovDec").find(date.substr(0, 3)))
        << date;
    // The blank-or-digit place allows for a one-digit day padded with a blank, as in " 5".
    EXPECT_TRUE(matches(date.substr(3), " _9 9999")) << date;
    EXPECT_TRUE(matches(text(tyxaBuildTime()), "99:99:99")) << text(tyxaBuildTime());
    // built once
    EXPECT_EQ(tyxaVersion().cstr(), tyxaVersion().cstr());
}

TEST(TyxaVersionTest, BannerHasThreeLines) {
    const std::string banner = text(tyxaBanner());
    const std::string::size_type first = banner.find('\n');
    // Has to stop the test on failure: npos + 1 is 0, so the next search would start over.
    ASSERT_NE(std::string::npos, first);
    const std::string::size_type second = banner.find('\n', first + 1);
    ASSERT_NE(std::string::npos, second);
    EXPECT_EQ(std::string::npos, banner.find('\n', second + 1));

    const std::string line1 = banner.substr(0, first);
    // Name and version are padded to 19 characters, so index 19 holds the first character after
    // the padding.
    EXPECT_EQ(0u, line1.find("Tyxar 2.6.3        ")) << line1;
    EXPECT_GT(line1.size(), 19u);
    EXPECT_NE(' ', line1[19]) << line1;
    EXPECT_EQ("Distributed without any warranty, even implied. ",
              banner.substr(first + 1, second - first - 1));
    EXPECT_FALSE(banner.substr(second + 1).empty());
}

} // namespace
