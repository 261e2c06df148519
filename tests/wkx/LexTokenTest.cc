#include "wkx/LexToken.h"

#include <gtest/gtest.h>

#include <string>

TEST(LexTokenTest, StripRemovesTheCharacterAtBothEnds) {
    struct Case {
        const char *spelling;
        char c;
        const char *expected;
    } cases[] = {
        {"'abc'", '\'', "abc"}, {"''", '\'', ""},       {"'''", '\'', ""},
        {"abc", '\'', "abc"},   {"'a'b'", '\'', "a'b"}, {"xxaxx", 'x', "a"},
        {"`ls`", '`', "ls"},    {"\"\"", '"', ""},      {"", '"', ""},
    };
    for (const Case &c : cases) {
        LexToken token;
        token.spelling = c.spelling;
        token.strip(c.c);
        EXPECT_EQ(token.spelling, c.expected) << c.spelling;
    }
}

TEST(LexTokenTest, ResetForgetsTheToken) {
    LexToken token;
    token.id = 5;
    token.spelling = "10sec";
    token.atLineStart = true;
    token.reset();
    EXPECT_EQ(token.id, -1);
    EXPECT_EQ(token.spelling, "");
    EXPECT_FALSE(token.atLineStart);
}

TEST(LexTokenTest, AppendTakesUpToTheLimit) {
    LexToken token;
    token.reset();
    for (int i = 0; i < LexToken::MaxLen; ++i)
        token.append('a');
    EXPECT_EQ(token.spelling.len(), 4096);
}

TEST(LexTokenDeathTest, AppendBeyondTheLimitEndsTheRun) {
    LexToken token;
    token.reset();
    token.loc = FileLoc("long.wkx", 3);
    for (int i = 0; i < LexToken::MaxLen; ++i)
        token.append('a');
    EXPECT_EXIT(token.append('a'), ::testing::ExitedWithCode(255),
                "^long\\.wkx:3: input token is already 4096 characters long\n$");
}
