#include "base/IBStream.h"
#include "base/IOBStream.h"
#include "base/OBStream.h"

#include "support/base/LogTestUtil.h"
#include "xstd/String.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <sstream>
#include <string>

TEST(BStreamTest, WritesBigEndianIntegersAndStringsWithoutNul) {
    std::ostringstream os;
    OBStream out;
    out.configure(&os, "o.bin");
    out.putInt(-2);
    out.putInt(0x01020304);
    out.puts(String("ab"));
    // An unset String and an empty one are both written as length 0, so a reader cannot tell them
    // apart.
    out.puts(String());
    out.puts(String(""));
    out.write("xyz", 3);
    EXPECT_TRUE(out.good());
    EXPECT_EQ(os.str(), be(-2) + be(0x01020304) + be(2) + "ab" + be(0) + be(0) + "xyz");
    // 4 + 4 for the integers, 6 for "ab" with its length, 4 + 4 for the two empty strings and 3
    // raw bytes make 25.
    EXPECT_EQ(out.offset(), 25);
    EXPECT_EQ(out.name(), "o.bin");
}

TEST(BStreamTest, ReadsWhatWasWritten) {
    std::istringstream is(be(-2) + be(0x01020304) + be(2) + "ab" + be(0) + "skip" + "xyz");
    IBStream in;
    in.configure(&is, "i.bin");
    EXPECT_EQ(in.getInt(), -2);
    EXPECT_EQ(in.getInt(), 0x01020304);
    const String ab = in.gets();
    EXPECT_EQ(ab, "ab");
    EXPECT_EQ(ab.len(), 2);
    const String empty = in.gets();
    ASSERT_TRUE(empty) << "a length of 0 makes a String of that length";
    EXPECT_EQ(empty.len(), 0);
    // Skipped bytes count towards the offset as well, which is why it reaches 25 below.
    in.skip(4);
    char buf[3];
    in.read(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "xyz");
    EXPECT_TRUE(in.good());
    EXPECT_EQ(in.offset(), 25);
    in.getInt();
    EXPECT_FALSE(in.good()) << "reading past the end fails the stream";
}

TEST(BStreamTest, HugeLengthFailsTheStreamWithoutAllocatingIt) {
    // The length claims far more bytes than follow it, so gets() must return an unset String and
    // leave the stream failed.
    std::istringstream is(be(INT32_MAX) + "only a few bytes");
    IBStream in;
    in.configure(&is, "h.bin");
    EXPECT_FALSE(in.gets());
    EXPECT_FALSE(in.good());
}

TEST(BStreamTest, TwoWayStreamSharesOneOffset) {
    std::stringstream ios;
    IOBStream both;
    both.configure(&ios, "b.bin");
    both.putInt(7);
    both.puts(String("hello"));
    // 4 for the integer and 4 + 5 for the string make 13. Reading the same bytes back adds another
    // 13, since both directions share the counter.
    EXPECT_EQ(both.offset(), 13);
    EXPECT_EQ(both.getInt(), 7);
    EXPECT_EQ(both.gets(), "hello");
    EXPECT_EQ(both.offset(), 26);
    EXPECT_TRUE(both.good());
}

TEST(BStreamDeathTest, NegativeLengthIsAFatalSystemError) {
    EXPECT_EXIT(
        {
            std::istringstream is(be(-1));
            IBStream in;
            in.configure(&is, "n.bin");
            in.gets();
        },
        [](const int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; },
        "src/base/IBStream.cc:[0-9]+: ");
}

TEST(BStreamDeathTest, MisuseFailsItsAssertions) {
    // Configuring twice and configuring without a stream trip the same assertion; using a stream
    // before it is configured trips the check of the transfer itself.
    EXPECT_DEATH(
        {
            std::istringstream is;
            IBStream in;
            in.configure(&is, "a");
            in.configure(&is, "b");
        },
        "assertion failed: '!theStream && aStream'");
    EXPECT_DEATH(
        {
            OBStream out;
            out.configure(nullptr, "a");
        },
        "assertion failed: '!theStream && aStream'");
    EXPECT_DEATH(
        {
            OBStream out;
            out.putInt(1);
        },
        "assertion failed: 'theStream'");
    EXPECT_DEATH(
        {
            IBStream in;
            in.getInt();
        },
        "assertion failed: 'theStream'");
}
