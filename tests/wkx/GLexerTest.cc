#include "wkx/GLexer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void dropToken(LexToken &token) {
    token.id = 0;
}

void stripX(LexToken &token) {
    token.strip('x');
}

// A small token language: words of a's (2); blanks (skipped); "bc" (3);
// q (dropped by its action); runs of x's (8, x's stripped).
const LexAccept ToyAccepts[] = {
    {-1, nullptr}, {-1, nullptr}, {2, nullptr},    {0, nullptr},
    {-1, nullptr}, {3, nullptr},  {7, &dropToken}, {8, &stripX},
};

class ToyLexer : public GLexer {
public:
    ToyLexer(std::istream &is, const String &name) : GLexer(is, name) {
        theStartState = 1;
        theAcceptTbl = ToyAccepts;
    }

    int transition(const int state, const int ch) const override {
        switch (state) {
        case 1:
            switch (ch) {
            case 'a':
                return 2;
            case ' ':
            case '\n':
                return 3;
            case 'b':
                return 4;
            case 'q':
                return 6;
            case 'x':
                return 7;
            }
            return -1;
        case 2:
            return ch == 'a' ? 2 : -1;
        case 4:
            return ch == 'c' ? 5 : -1;
        case 7:
            return ch == 'x' ? 7 : -1;
        }
        return -1;
    }
};

struct Tok {
    int id;
    std::string spelling;
    int line;

    bool operator==(const Tok &t) const {
        return id == t.id && spelling == t.spelling && line == t.line;
    }
};

std::ostream &operator<<(std::ostream &os, const Tok &t) {
    return os << '{' << t.id << ", \"" << t.spelling << "\", " << t.line << '}';
}

// every token up to and including the end of input
std::vector<Tok> scan(const std::string &text) {
    std::istringstream is(text);
    ToyLexer lexer(is, "t");
    std::vector<Tok> tokens;
    for (;;) {
        const LexToken token = lexer.nextToken();
        EXPECT_EQ(token.loc.name(), "t");
        tokens.push_back({token.id, token.spelling.cstr(), token.loc.line()});
        if (token.id == 1)
            return tokens;
    }
}

} // namespace

TEST(GLexerTest, ScansLongestRunsWithoutBackingUp) {
    struct Case {
        const char *text;
        std::vector<Tok> expected;
    } cases[] = {
        {"", {{1, "", 1}}},
        {"  \n ", {{1, "", 2}}},
        {"aaa a", {{2, "aaa", 1}, {2, "a", 1}, {1, "", 1}}},
        // no move from the start: one character is consumed and dropped
        {"$a", {{0, "", 1}, {2, "a", 1}, {1, "", 1}}},
        // a started token that cannot finish is unrecognised, with its text dropped
        {"b", {{0, "", 1}, {1, "", 1}}},
        {"bc", {{3, "bc", 1}, {1, "", 1}}},
        {"bd", {{0, "", 1}, {0, "", 1}, {1, "", 1}}},
        // an action may drop a token or change its spelling
        {"qa", {{2, "a", 1}, {1, "", 1}}},
        {"xax", {{8, "", 1}, {2, "a", 1}, {8, "", 1}, {1, "", 1}}},
        // a 0xFF byte is unrecognised input, not the end of input
        {"a\xff"
         "a",
         {{2, "a", 1}, {0, "", 1}, {2, "a", 1}, {1, "", 1}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scan(c.text), c.expected) << '"' << c.text << '"';

    // so is a NUL byte
    const std::vector<Tok> nul = {{2, "a", 1}, {0, "", 1}, {2, "a", 1}, {1, "", 1}};
    EXPECT_EQ(scan(std::string("a\0a", 3)), nul);
}

TEST(GLexerTest, CountsLinesWhenANewlineIsRead) {
    struct Case {
        const char *text;
        std::vector<Tok> expected;
    } cases[] = {
        {"a\na\n", {{2, "a", 1}, {2, "a", 2}, {1, "", 3}}},
        {"\n\na", {{2, "a", 3}, {1, "", 3}}},
        // an unrecognised token is placed where scanning stopped: after a newline
        // that became the current character, that is the next line
        {"$\na", {{0, "", 2}, {2, "a", 2}, {1, "", 2}}},
        {"b\n", {{0, "", 2}, {1, "", 2}}},
        {"$ a", {{0, "", 1}, {2, "a", 1}, {1, "", 1}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scan(c.text), c.expected) << '"' << c.text << '"';
}

TEST(GLexerTest, FlagsTokensWhoseLastCharacterStartsALine) {
    std::istringstream is("a aa\na\n aa\naa");
    ToyLexer lexer(is, "t");
    std::vector<bool> flags;
    for (LexToken t = lexer.nextToken(); t.id != 1; t = lexer.nextToken())
        flags.push_back(t.atLineStart);
    // "aa" first on its line ends with a character that is not the first
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false, false}));
}

TEST(GLexerTest, TokenOfTheLimitLengthIsAccepted) {
    const std::vector<Tok> expected = {{2, std::string(4096, 'a'), 1}, {1, "", 1}};
    EXPECT_EQ(scan(std::string(4096, 'a')), expected);
}

TEST(GLexerTest, RunsOfBlanksAreNoLongToken) {
    const std::vector<Tok> expected = {{2, "a", 5001}, {1, "", 5001}};
    EXPECT_EQ(scan(std::string(5000, '\n') + "a"), expected);
}

TEST(GLexerDeathTest, TooLongTokenEndsTheRunAtItsStart) {
    EXPECT_EXIT(scan("\n " + std::string(4097, 'a')), ::testing::ExitedWithCode(255),
                "^t:2: input token is already 4096 characters long\n$");
}

TEST(GLexerDeathTest, UnreadableStreamEndsTheRun) {
    EXPECT_EXIT(
        {
            std::ifstream missing("/nonexistent/cfg.wkx");
            ToyLexer lexer(missing, "/nonexistent/cfg.wkx");
        },
        ::testing::ExitedWithCode(255),
        "^src/wkx/GLexer\\.cc:[0-9]+: cannot open `/nonexistent/cfg\\.wkx'\n$");
    EXPECT_EXIT(
        {
            std::ifstream dir(".");
            ToyLexer lexer(dir, ".");
        },
        ::testing::ExitedWithCode(255), "^src/wkx/GLexer\\.cc:[0-9]+: cannot open `\\.'\n$");
}
