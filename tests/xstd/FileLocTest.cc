/*
 * Checks how a FileLoc prints as a message prefix, when two of them are equal and that a copy
 * refers to the same name buffer.
 */
#include "xstd/FileLoc.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string printed(const FileLoc &loc) {
    std::ostringstream os;
    os << loc;
    return os.str();
}

TEST(FileLocTest, PrintsTheMessagePrefix) {
    EXPECT_EQ("conf.wkx:12: ", printed(FileLoc("conf.wkx", 12)));
    EXPECT_EQ("-:1: ", printed(FileLoc("-", 1)));
    EXPECT_EQ("", printed(FileLoc()));
    EXPECT_EQ("", printed(FileLoc(String(), 7)));
    EXPECT_EQ("", printed(FileLoc(String(""), 7)));
}

TEST(FileLocTest, EqualNeedsANameAndTheSameLine) {
    const FileLoc a("a.wkx", 3);
    EXPECT_TRUE(a == FileLoc("a.wkx", 3));
    EXPECT_FALSE(a == FileLoc("a.wkx", 4));
    EXPECT_FALSE(a == FileLoc("b.wkx", 3));
    // Without a name, two locations built alike are still unequal.
    EXPECT_FALSE(FileLoc(String(), 3) == FileLoc(String(), 3));
    EXPECT_FALSE(FileLoc(String(""), 3) == FileLoc(String(""), 3));
    EXPECT_TRUE(a != FileLoc("a.wkx", 4));
}

TEST(FileLocTest, CopiesShareTheName) {
    const FileLoc a("a.wkx", 3);
    FileLoc b;
    b = a;
    // Compares the addresses of the characters, not the text, which shows that the name is shared.
    EXPECT_EQ(a.name().cstr(), b.name().cstr());
    EXPECT_EQ(3, b.line());
    EXPECT_TRUE(a == b);
}

} // namespace
