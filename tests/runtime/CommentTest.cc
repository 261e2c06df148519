// Console messages: the line format, levels against the verbosity, the copy in the program log.
#include "runtime/Comment.h"

#include "support/base/LogTestUtil.h"
#include "xstd/Clock.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Reads four bytes as a big-endian number: 00 00 01 02 gives 258. at() throws when fewer than four
// bytes are left.
int32_t wordAt(const std::string &bytes, const size_t pos) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<uint8_t>(bytes.at(pos + i));
    return static_cast<int32_t>(v);
}

// TheOLog on a sink; the console captured by the test
class CommentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::Update(false);
        // TheStartTime is global and the tests move it, so the old value is kept for TearDown().
        savedStart = TheStartTime;
        TheOLog.stream("c.log", sink.stream());
    }

    void TearDown() override {
        TheOLog.close();
        TheVerbLevel = 0;
        TheStartTime = savedStart;
    }

    // the texts of the tag-2 entries so far; each must store its NUL
    std::vector<std::string> logged() {
        // Without the flush, entries still in the log's buffer would be missing from the sink's
        // bytes.
        TheOLog.flush(TheOLog.size());
        const std::string bytes = sink.bytes();
        std::vector<std::string> texts;
        // An lgComment entry holds its size, its tag, the text length and the text, at offsets 0,
        // 4, 8 and 12. The length counts the NUL: "hello" has length 6 and entry size 18. Entries
        // with other tags are stepped over by their size.
        for (size_t pos = 24; pos + 8 <= bytes.size();) {
            const int32_t size = wordAt(bytes, pos);
            if (wordAt(bytes, pos + 4) == lgComment) {
                const int32_t len = wordAt(bytes, pos + 8);
                EXPECT_EQ(size, 12 + len);
                EXPECT_EQ(bytes.at(pos + 12 + static_cast<size_t>(len) - 1), '\0');
                texts.push_back(bytes.substr(pos + 12, static_cast<size_t>(len) - 1));
            }
            pos += static_cast<size_t>(size);
        }
        return texts;
    }

    // the console output of one message
    static std::string printed(const int level, const std::string &text) {
        testing::internal::CaptureStdout();
        Comment(level) << text << endc;
        return testing::internal::GetCapturedStdout();
    }

    Time savedStart;
    LogSink sink;
};

} // namespace

TEST_F(CommentTest, LineStartsWithZeroFilledElapsedMinutes) {
    struct Case {
        Time elapsed;
        const char *prefix;
    };
    // Minutes have two decimals and at least three whole digits: 195 s is 3.25 minutes, 600000
    // usec is 0.6 s or 0.01 minutes, and 60000 s needs four digits and widens the prefix.
    const Case cases[] = {
        {Time(0, 0), "000.00| "},   {Time(0, 600000), "000.01| "}, {Time(90, 0), "001.50| "},
        {Time(195, 0), "003.25| "}, {Time(3599, 0), "059.98| "},   {Time(60000, 0), "1000.00| "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefix);
        // Moving the start back gives the wanted elapsed time at once, without waiting.
        TheStartTime = TheClock.time() - c.elapsed;
        EXPECT_EQ(printed(0, "hello"), std::string(c.prefix) + "hello\n");
    }
}

TEST_F(CommentTest, MessageTextKeepsItsOwnFormatting) {
    TheStartTime = TheClock.time();
    struct Case {
        const char *name;
        void (*compose)(std::ostream &);
        const char *line;
    };
    const Case cases[] = {
        {"doubles get two decimals",
         [](std::ostream &os) { os << 1.5 << ' ' << 2 << ' ' << 2.0 / 3; },
         "000.00| 1.50 2 0.67\n"},
        {"only the first line is prefixed", [](std::ostream &os) { os << "a\nb"; },
         "000.00| a\nb\n"},
        {"an empty message is the prefix alone", [](std::ostream &) {}, "000.00| \n"},
        {"padding in the text fills with blanks",
         [](std::ostream &os) { os << '[' << std::setw(4) << 7 << ']'; }, "000.00| [   7]\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        // The message stays open until endc, so compose() can write to the same stream in several
        // steps.
        std::ostream &os = Comment(0);
        c.compose(os);
        os << endc;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
    // The log gets the texts without the prefix, the empty message included.
    const std::vector<std::string> texts = logged();
    EXPECT_EQ(texts, (std::vector<std::string>{"1.50 2 0.67", "a\nb", "", "[   7]"}));
}

TEST_F(CommentTest, ConsoleFillIsABlankAgainAfterTheLine) {
    TheStartTime = TheClock.time();
    testing::internal::CaptureStdout();
    Comment(0) << "x" << endc;
    // If the zero fill of the prefix stayed set on std::cout, this would print "007".
    std::cout << std::setw(3) << 7 << '\n' << std::flush;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "000.00| x\n  7\n");
}

TEST_F(CommentTest, LevelsAboveTheVerbosityAreLoggedButNotPrinted) {
    TheStartTime = TheClock.time();
    struct Case {
        int verbLvl;
        const char *console;
    };
    // A level is printed when it is not above TheVerbLevel, so -1 silences even level 0 and 8 lets
    // all four through.
    const Case cases[] = {
        {-1, ""},
        {0, "000.00| L0\n"},
        {2, "000.00| L0\n000.00| L1\n000.00| L2\n"},
        {8, "000.00| L0\n000.00| L1\n000.00| L2\n000.00| L3\n"},
    };
    // logged() returns the entries since SetUp(), not just the new ones, so each round compares
    // only what follows the first seen texts.
    size_t seen = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.verbLvl);
        TheVerbLevel = c.verbLvl;
        testing::internal::CaptureStdout();
        for (int level = 0; level <= 3; ++level) {
            Comment(level) << 'L' << level;
            EXPECT_EQ(TheCommentLevel, level);
            // A message may be put together by several calls of the same level; endc ends it and
            // sets TheCommentLevel back to 0.
            Comment(level) << endc;
            EXPECT_EQ(TheCommentLevel, 0);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console);

        const std::vector<std::string> texts = logged();
        ASSERT_EQ(texts.size(), seen + 4);
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(seen), texts.end()),
                  (std::vector<std::string>{"L0", "L1", "L2", "L3"}));
        seen = texts.size();
    }
}

TEST_F(CommentTest, MessageLongerThanTheBufferIsCut) {
    TheStartTime = TheClock.time();
    TheVerbLevel = -1;
    const std::string many(10000, 'a');
    Comment(0) << many << endc;
    // the cut falls inside one write, then single characters past it are dropped too
    Comment(0) << std::string(8190, 'b') << "xyz" << 'c' << 1.5 << endc;
    TheVerbLevel = 0;
    // Shows that a cut message leaves nothing behind for the next one.
    EXPECT_EQ(printed(0, "next"), "000.00| next\n");

    const std::vector<std::string> texts = logged();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], std::string(8191, 'a'));
    EXPECT_EQ(texts[1], std::string(8190, 'b') + 'x');
    EXPECT_EQ(texts[2], "next");
}

TEST_F(CommentTest, LongMessageIsPrintedCutToo) {
    TheStartTime = TheClock.time();
    // The prefix does not count towards the 8191 characters, and the newline is still written.
    EXPECT_EQ(printed(0, std::string(9000, 'z')), "000.00| " + std::string(8191, 'z') + "\n");
}

TEST_F(CommentTest, MessagesWithoutAnOpenLogAreStillPrinted) {
    TheOLog.close();
    TheStartTime = TheClock.time();
    EXPECT_EQ(printed(0, "alone"), "000.00| alone\n");
    // TearDown() closes TheOLog, so the log is opened again for it.
    TheOLog.stream("c2.log", sink.stream());
}
