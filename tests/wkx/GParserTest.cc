/*
 * Runs a table-driven shift-reduce parser over a toy grammar of zero or more `a` tokens. A
 * list-backed token source feeds the parser, whose tables and rule actions are small enough to
 * trace by hand. The actions are plain functions, so they report what they saw, and are told how
 * to behave, through file-level variables that the fixture resets before each test. The tests
 * cover acceptance, the locations given to reduced symbols, the limit of the stack, and the errors
 * that end the run.
 */
#include "wkx/GParser.h"
#include "wkx/TokenSym.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Tokens from a list, then the end of input at EndLine forever.
class ListSrc : public GTokenSrc {
public:
    ListSrc(std::vector<LexToken> aTokens, int anEndLine)
        : theTokens(std::move(aTokens)), theEndLine(anEndLine) {}

    // Once the list is used up, each further call gives the end token (id 1), so the parser can
    // ask for a lookahead as often as it needs.
    LexToken nextToken() override {
        if (theNext < theTokens.size())
            return theTokens[theNext++];
        LexToken end;
        end.reset();
        end.id = 1;
        end.loc = FileLoc("f", theEndLine);
        return end;
    }

private:
    std::vector<LexToken> theTokens;
    size_t theNext = 0;
    int theEndLine;
};

LexToken tok(int id, const char *spelling, int line) {
    LexToken t;
    t.reset();
    t.id = id;
    t.spelling = spelling;
    t.loc = FileLoc("f", line);
    return t;
}

// The i-th token lies on line i, so a line number seen in a rule action identifies the token.
std::vector<LexToken> as(int count) {
    std::vector<LexToken> tokens;
    for (int i = 1; i <= count; ++i)
        tokens.push_back(tok(2, "a", i));
    return tokens;
}

// What the rule actions saw and how they behave.
std::vector<std::pair<int, int>> TheChildLines; // rule 2: the lines of "a" and of S
bool TheEmptyRuleHasLoc = false;
bool TheRuleReturnsNull = false;
bool TheRuleInherits = false;

std::unique_ptr<SynSym> emptyS(std::unique_ptr<SynSym> *) {
    auto s = std::make_unique<SynSym>("S");
    if (TheEmptyRuleHasLoc)
        s->setLoc(FileLoc("own", 99));
    return s;
}

// The right side arrives in grammar order: rhs[0] is the `a` and rhs[1] the S after it. The lines
// are recorded before the optional null return.
std::unique_ptr<SynSym> aS(std::unique_ptr<SynSym> *rhs) {
    const auto &a = static_cast<const TokenSym &>(rhs[0]->cast("Token"));
    EXPECT_EQ(a.spelling(), "a");
    EXPECT_EQ(a.id(), 2);
    rhs[1]->cast("S");
    TheChildLines.emplace_back(rhs[0]->loc().line(), rhs[1]->loc().line());
    if (TheRuleReturnsNull)
        return nullptr;
    return std::make_unique<SynSym>("S");
}

// S -> (empty) | a S over the tokens END (1) and a (2); S is symbol 3.
class ToyParser : public GParser {
public:
    explicit ToyParser(GTokenSrc &src) : GParser(src) {
        theStateCount = 6;
        theAcceptState = 3;
    }

    // A positive entry is the next state, a negative entry -n reduces by rule n, and 0 is an
    // error. For one `a`: state 1 shifts to 4, the end token reduces the empty S (-1), S leads
    // from 4 to 5, -2 pops both symbols back to state 1, S leads to 2, and the end token leads to
    // 3, which accepts.
    int action(const int state, const int symbol) const override {
        static const int table[6][4] = {
            {0, 0, 0, 0}, {0, -1, 4, 2}, {0, 3, 0, 0}, {0, 0, 0, 0}, {0, -1, 4, 5}, {0, -2, 0, 0},
        };
        // The table has columns for symbols 0 to 3 only; larger ids, such as the 5 and 7 in the
        // error tests, become syntax errors and do not index past the row.
        return symbol < 4 ? table[state][symbol] : 0;
    }

    // Rule numbers start at 1, so entry 0 is a placeholder. The inheriting variant of rule 2
    // differs only in its second count, 1 against 2, which is the mismatch the parser must refuse.
    const GRule &rule(const int n) const override {
        static const GRule rules[] = {{}, {3, 0, 0, &emptyS}, {3, 2, 2, &aS}};
        static const GRule inheriting = {3, 2, 1, &aS};
        return n == 2 && TheRuleInherits ? inheriting : rules[n];
    }
};

class GParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        TheChildLines.clear();
        TheEmptyRuleHasLoc = TheRuleReturnsNull = TheRuleInherits = false;
    }

    static bool parse(std::vector<LexToken> tokens, int endLine = 9) {
        ListSrc src(std::move(tokens), endLine);
        ToyParser parser(src);
        return parser.parse();
    }
};

using GParserDeathTest = GParserTest;

} // namespace

TEST_F(GParserTest, AcceptsTheLanguage) {
    EXPECT_TRUE(parse({}));
    EXPECT_TRUE(parse(as(3)));
}

TEST_F(GParserTest, ReducedSymbolsTakeTheFirstChildsLocation) {
    // the empty S takes the lookahead's location (the end, line 9); each
    // "a S" takes the location of its "a"
    EXPECT_TRUE(parse(as(3)));
    const std::vector<std::pair<int, int>> expected = {{3, 9}, {2, 3}, {1, 2}};
    EXPECT_EQ(TheChildLines, expected);
}

TEST_F(GParserTest, ActionsMayGiveTheirOwnLocation) {
    TheEmptyRuleHasLoc = true;
    EXPECT_TRUE(parse(as(1)));
    const std::vector<std::pair<int, int>> expected = {{1, 99}};
    EXPECT_EQ(TheChildLines, expected);
}

TEST_F(GParserTest, StackHoldsUpToTheLimit) {
    // 4095 tokens and the empty S make 4096 symbols
    EXPECT_TRUE(parse(as(GParser::MaxSymbols - 1)));
}

TEST_F(GParserDeathTest, SyntaxErrorNamesTheTokenWhenItHasASpelling) {
    EXPECT_EXIT(parse({tok(2, "a", 1), tok(0, "", 4)}), ::testing::ExitedWithCode(255),
                "^f:4: syntax error\n$");
    EXPECT_EXIT(parse({tok(2, "a", 1), tok(7, "zz", 5)}), ::testing::ExitedWithCode(255),
                "^f:5: syntax error near `zz'\n$");
    EXPECT_EXIT(parse({tok(5, "b", 2)}), ::testing::ExitedWithCode(255),
                "^f:2: syntax error near `b'\n$");
}

// The 4096 `a` tokens fill the stack, and the empty S reduced at the end token would be one more.
// The error is therefore placed at the end line, 7.
TEST_F(GParserDeathTest, OneSymbolBeyondTheLimitEndsTheRun) {
    EXPECT_EXIT(parse(as(GParser::MaxSymbols), 7), ::testing::ExitedWithCode(255),
                "^f:7: parsing stack grew suspiciously large \\(4096 symbols\\)\n$");
}

TEST_F(GParserDeathTest, ActionWithoutASymbolIsAnInternalError) {
    TheRuleReturnsNull = true;
    EXPECT_DEATH(parse(as(1)),
                 "^src/wkx/GParser\\.cc:[0-9]+: null symbol on parsing stack :\\(\n$");
}

// A single `a` is enough, since the end token already forces a reduction by rule 2.
TEST_F(GParserDeathTest, RuleWithUnequalCountsIsAnInternalError) {
    TheRuleInherits = true;
    EXPECT_DEATH(parse(as(1)),
                 "^src/wkx/GParser\\.cc:[0-9]+: inherited symbols are not supported\n$");
}
