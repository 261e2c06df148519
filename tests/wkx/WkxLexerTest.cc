/*
 * Feeds short texts to a fresh WkxLexer and compares the returned tokens with literal lists. lex()
 * drains one lexer into pairs of id and spelling, and check() does that for a table of cases.
 * Locations and line starts need a loop of their own, because Tok holds neither. The last two
 * tests meet at the length limit: the longest quoted text that still fits, and one character more,
 * which ends the process and therefore runs as a death test.
 */
#include "wkx/WkxLexer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Tok {
    int id;
    std::string spelling;

    bool operator==(const Tok &t) const { return id == t.id && spelling == t.spelling; }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Tok;
// without it a failed comparison would show raw bytes instead of ids and spellings.
std::ostream &operator<<(std::ostream &os, const Tok &t) {
    return os << '{' << t.id << ", \"" << t.spelling << "\"}";
}

// every token before the end of input
std::vector<Tok> lex(const std::string &text) {
    std::istringstream is(text);
    WkxLexer lexer(is, "t.wkx");
    std::vector<Tok> tokens;
    // Only END_TOKEN stops the loop and it is not stored, so empty text gives an empty list.
    // BAD_TOKEN is stored like other tokens, which lets a case show where scanning resumes after
    // unrecognised input.
    for (LexToken t = lexer.nextToken(); t.id != END_TOKEN; t = lexer.nextToken())
        tokens.push_back({t.id, t.spelling.cstr()});
    return tokens;
}

struct Case {
    std::string text;
    std::vector<Tok> expected;
};

void check(const std::vector<Case> &cases) {
    for (const Case &c : cases)
        EXPECT_EQ(lex(c.text), c.expected) << "text: \"" << c.text << '"';
}

// Unrecognised input is expected with an empty spelling: the characters concerned are not handed
// back.
const Tok Bad = {BAD_TOKEN, ""};

} // namespace

// Several words can share one id, so only the spelling tells "yes" from "true" or "min" from
// "sec". The units s, ms and hr are plain names here, though they are accepted directly after a
// number.
TEST(WkxLexerTest, NamesAndWords) {
    check({
        {"abc", {{NAME_TOKEN, "abc"}}},
        {"_x1_", {{NAME_TOKEN, "_x1_"}}},
        {"Robot R1", {{NAME_TOKEN, "Robot"}, {NAME_TOKEN, "R1"}}},
        {"true yes on",
         {{BOOL_TRUE_TOKEN, "true"}, {BOOL_TRUE_TOKEN, "yes"}, {BOOL_TRUE_TOKEN, "on"}}},
        {"false no off",
         {{BOOL_FALSE_TOKEN, "false"}, {BOOL_FALSE_TOKEN, "no"}, {BOOL_FALSE_TOKEN, "off"}}},
        {"lmt now nmt", {{LMT_TOKEN, "lmt"}, {NOW_TOKEN, "now"}, {NMT_TOKEN, "nmt"}}},
        {"sec msec min hour day year",
         {{TIME_TOKEN, "sec"},
          {TIME_TOKEN, "msec"},
          {TIME_TOKEN, "min"},
          {TIME_TOKEN, "hour"},
          {TIME_TOKEN, "day"},
          {TIME_TOKEN, "year"}}},
        {"Byte KB Kb MB Mb GB Gb",
         {{SIZE_TOKEN, "Byte"},
          {SIZE_TOKEN, "KB"},
          {SIZE_TOKEN, "Kb"},
          {SIZE_TOKEN, "MB"},
          {SIZE_TOKEN, "Mb"},
          {SIZE_TOKEN, "GB"},
          {SIZE_TOKEN, "Gb"}}},
        // only whole runs are words; words are case-sensitive
        {"s ms hr Bytes kb nowhere",
         {{NAME_TOKEN, "s"},
          {NAME_TOKEN, "ms"},
          {NAME_TOKEN, "hr"},
          {NAME_TOKEN, "Bytes"},
          {NAME_TOKEN, "kb"},
          {NAME_TOKEN, "nowhere"}}},
        {"True YES Sec kB minute on_off",
         {{NAME_TOKEN, "True"},
          {NAME_TOKEN, "YES"},
          {NAME_TOKEN, "Sec"},
          {NAME_TOKEN, "kB"},
          {NAME_TOKEN, "minute"},
          {NAME_TOKEN, "on_off"}}},
    });
}

// The spelling is kept as written, so "010" keeps its leading zero. A dot straight after digits
// belongs to the number, which is why "1..5" gives "1.", "." and "5"; a RANGE_TOKEN after an
// integer needs a blank before it.
TEST(WkxLexerTest, Numbers) {
    check({
        {"0 12 010", {{INT_TOKEN, "0"}, {INT_TOKEN, "12"}, {INT_TOKEN, "010"}}},
        {"1. 1.5 0.25", {{NUM_TOKEN, "1."}, {NUM_TOKEN, "1.5"}, {NUM_TOKEN, "0.25"}}},
        {"1e5 1.5e-3 2.5e+10 3.e2",
         {{NUM_TOKEN, "1e5"}, {NUM_TOKEN, "1.5e-3"}, {NUM_TOKEN, "2.5e+10"}, {NUM_TOKEN, "3.e2"}}},
        // an exponent is a lower-case e
        {"1E5", {{INT_TOKEN, "1"}, {NAME_TOKEN, "E5"}}},
        {"10sec 1.5min 250ms 10s 5hr 1hour 2day 1year 3msec 2.sec",
         {{TIME_TOKEN, "10sec"},
          {TIME_TOKEN, "1.5min"},
          {TIME_TOKEN, "250ms"},
          {TIME_TOKEN, "10s"},
          {TIME_TOKEN, "5hr"},
          {TIME_TOKEN, "1hour"},
          {TIME_TOKEN, "2day"},
          {TIME_TOKEN, "1year"},
          {TIME_TOKEN, "3msec"},
          {TIME_TOKEN, "2.sec"}}},
        {"64KB 1.5MB 100Byte 1Kb 2Mb 3GB 4Gb",
         {{SIZE_TOKEN, "64KB"},
          {SIZE_TOKEN, "1.5MB"},
          {SIZE_TOKEN, "100Byte"},
          {SIZE_TOKEN, "1Kb"},
          {SIZE_TOKEN, "2Mb"},
          {SIZE_TOKEN, "3GB"},
          {SIZE_TOKEN, "4Gb"}}},
        {"10% 2.5% 1.%", {{PERCENT_TOKEN, "10%"}, {PERCENT_TOKEN, "2.5%"}, {PERCENT_TOKEN, "1.%"}}},
        // a complete number ends before any other letter
        {"10kB", {{INT_TOKEN, "10"}, {NAME_TOKEN, "kB"}}},
        {"10secs", {{TIME_TOKEN, "10sec"}, {NAME_TOKEN, "s"}}},
        {"10Bytes", {{SIZE_TOKEN, "10Byte"}, {NAME_TOKEN, "s"}}},
        {"10 B", {{INT_TOKEN, "10"}, {NAME_TOKEN, "B"}}},
        {"10 sec", {{INT_TOKEN, "10"}, {TIME_TOKEN, "sec"}}},
        // no unit or percent sign after an exponent
        {"1e5sec", {{NUM_TOKEN, "1e5"}, {TIME_TOKEN, "sec"}}},
        {"1e5%", {{NUM_TOKEN, "1e5"}, Bad}},
        {"1.5x", {{NUM_TOKEN, "1.5"}, {NAME_TOKEN, "x"}}},
        // longest match without backing up
        {"1..5", {{NUM_TOKEN, "1."}, {DOT_TOKEN, "."}, {INT_TOKEN, "5"}}},
        {"1 .. 5", {{INT_TOKEN, "1"}, {RANGE_TOKEN, ".."}, {INT_TOKEN, "5"}}},
        {"-5", {{MINUS_TOKEN, "-"}, {INT_TOKEN, "5"}}},
        {".5", {{DOT_TOKEN, "."}, {INT_TOKEN, "5"}}},
    });
}

// A letter that can begin a unit or an exponent is taken at once, and the digits before it are not
// given back. "10s" is complete, but "10se" has started on sec and becomes one bad token, not
// "10s" and "e". In "10kB" of the test above, k begins no unit, so the number ends first.
TEST(WkxLexerTest, UnfinishedUnitsAreUnrecognised) {
    check({
        {"10B", {Bad}},
        {"10m", {Bad}},
        {"10se", {Bad}},
        {"1e", {Bad}},
        {"1e+", {Bad}},
        {"10K", {Bad}},
        {"10h", {Bad}},
        {"10d", {Bad}},
        {"10y", {Bad}},
        {"10mse x", {Bad, {NAME_TOKEN, "x"}}},
    });
}

// The id tells the kind of quote and the spelling holds the text without it. The last row gives
// four bad tokens: the opening quote with caf, the two bytes of the accented letter, and the
// closing quote, which by then opens a new unclosed text.
TEST(WkxLexerTest, QuotedTexts) {
    check({
        {"\"abc\"", {{DQW_STR_TOKEN, "abc"}}},
        {"'10.0.0.1-3:8080'", {{SQW_STR_TOKEN, "10.0.0.1-3:8080"}}},
        {"`echo x = 1;`", {{BQW_STR_TOKEN, "echo x = 1;"}}},
        {"\"\" '' ``", {{DQW_STR_TOKEN, ""}, {SQW_STR_TOKEN, ""}, {BQW_STR_TOKEN, ""}}},
        // other quote characters are ordinary text
        {"\"it's\" 'say \"hi\"' \"`\"",
         {{DQW_STR_TOKEN, "it's"}, {SQW_STR_TOKEN, "say \"hi\""}, {DQW_STR_TOKEN, "`"}}},
        {"\"a b/*c*/\"", {{DQW_STR_TOKEN, "a b/*c*/"}}},
        // unclosed on its line, or holding a tab: unrecognised
        {"\"abc\nx", {Bad, {NAME_TOKEN, "x"}}},
        {"'abc", {Bad}},
        {"\"a\tb\"", {Bad, {NAME_TOKEN, "b"}, Bad}},
        {"\"caf\xc3\xa9\"", {Bad, Bad, Bad, Bad}},
    });
}

// Comment marks are ordinary tokens and the lexer does not skip what follows them, as the
// operators after "//" in the first row show.
TEST(WkxLexerTest, Operators) {
    check({
        {"// /* */ < <= > >=",
         {{LINE_COMMENT_TOKEN, "//"},
          {COMMENT_BEG_TOKEN, "/*"},
          {COMMENT_END_TOKEN, "*/"},
          {LT_TOKEN, "<"},
          {LE_TOKEN, "<="},
          {GT_TOKEN, ">"},
          {GE_TOKEN, ">="}}},
        {"&& || ^^ ! + - * / ^ =",
         {{AND_TOKEN, "&&"},
          {OR_TOKEN, "||"},
          {XOR_TOKEN, "^^"},
          {NOT_TOKEN, "!"},
          {PLUS_TOKEN, "+"},
          {MINUS_TOKEN, "-"},
          {MUL_TOKEN, "*"},
          {DIV_TOKEN, "/"},
          {CARET_TOKEN, "^"},
          {ASSIGN_TOKEN, "="}}},
        {"()][{}.;:,# .. **",
         {{LPAREN_TOKEN, "("},
          {RPAREN_TOKEN, ")"},
          {RBRACKET_TOKEN, "]"},
          {LBRACKET_TOKEN, "["},
          {LBRACE_TOKEN, "{"},
          {RBRACE_TOKEN, "}"},
          {DOT_TOKEN, "."},
          {SEMICOLON_TOKEN, ";"},
          {COLON_TOKEN, ":"},
          {COMMA_TOKEN, ","},
          {HASH_TOKEN, "#"},
          {RANGE_TOKEN, ".."},
          {CLONE_TOKEN, "**"}}},
        // the longest spelling first
        {"***", {{CLONE_TOKEN, "**"}, {MUL_TOKEN, "*"}}},
        {"...", {{RANGE_TOKEN, ".."}, {DOT_TOKEN, "."}}},
        {"/**/", {{COMMENT_BEG_TOKEN, "/*"}, {COMMENT_END_TOKEN, "*/"}}},
        {"///", {{LINE_COMMENT_TOKEN, "//"}, {DIV_TOKEN, "/"}}},
        {"^^^", {{XOR_TOKEN, "^^"}, {CARET_TOKEN, "^"}}},
        {"<=>", {{LE_TOKEN, "<="}, {GT_TOKEN, ">"}}},
        {"a=b;",
         {{NAME_TOKEN, "a"}, {ASSIGN_TOKEN, "="}, {NAME_TOKEN, "b"}, {SEMICOLON_TOKEN, ";"}}},
        // a single ampersand or vertical bar has no token
        {"& |", {Bad, Bad}},
        {"&&&", {{AND_TOKEN, "&&"}, Bad}},
    });
}

// The blanks after \x80 and \xff also end those escapes, since b and c would be read as further
// hex digits. The row with the zero byte passes its length, because a plain literal would end at
// the zero.
TEST(WkxLexerTest, BlanksAndOtherCharacters) {
    check({
        {"", {}},
        {" \t\n\n ", {}},
        {"a\tb\nc", {{NAME_TOKEN, "a"}, {NAME_TOKEN, "b"}, {NAME_TOKEN, "c"}}},
        {"$ ? \\ ~ @", {Bad, Bad, Bad, Bad, Bad}},
        // a carriage return is not a blank
        {"a\r\nb", {{NAME_TOKEN, "a"}, Bad, {NAME_TOKEN, "b"}}},
        // bytes outside the 7-bit range, 0xFF among them, are no end of input
        {"a\x80 b\xff c", {{NAME_TOKEN, "a"}, Bad, {NAME_TOKEN, "b"}, Bad, {NAME_TOKEN, "c"}}},
        {std::string("a\0b", 3), {{NAME_TOKEN, "a"}, Bad, {NAME_TOKEN, "b"}}},
    });
}

// The ids are plain numbers, so the table also pins their values, such as 2 for NAME_TOKEN and 1
// for END_TOKEN. atLineStart needs the first column: "#a" has it, " #b" does not. The bad and end
// tokens here do not get it, not even "$" at the very start.
TEST(WkxLexerTest, LocationsAndLineStarts) {
    struct Loc {
        int id;
        int line;
        bool atLineStart;

        bool operator==(const Loc &l) const {
            return id == l.id && line == l.line && atLineStart == l.atLineStart;
        }
    };
    struct LocCase {
        const char *text;
        std::vector<Loc> expected;
    } cases[] = {
        {"x = 1;\n", {{2, 1, true}, {29, 1, false}, {3, 1, false}, {37, 1, false}, {1, 2, false}}},
        {"#a\n #b", {{40, 1, true}, {2, 1, false}, {40, 2, false}, {2, 2, false}, {1, 2, false}}},
        {"\n\n  10sec", {{5, 3, false}, {1, 3, false}}},
        // an unclosed quote is reported where scanning stopped: the next line
        {"\"abc\nx", {{0, 2, false}, {2, 2, true}, {1, 2, false}}},
        {"$ x", {{0, 1, false}, {2, 1, false}, {1, 1, false}}},
    };
    for (const LocCase &c : cases) {
        std::istringstream is(c.text);
        WkxLexer lexer(is, "t.wkx");
        std::vector<Loc> locs;
        for (;;) {
            const LexToken t = lexer.nextToken();
            EXPECT_EQ(t.loc.name(), "t.wkx");
            locs.push_back({t.id, t.loc.line(), t.atLineStart});
            if (t.id == END_TOKEN)
                break;
        }
        EXPECT_EQ(locs.size(), c.expected.size()) << c.text;
        // Bounded by both sizes, so that after a size mismatch the common tokens are still
        // compared without reading past either vector.
        for (size_t i = 0; i < locs.size() && i < c.expected.size(); ++i) {
            EXPECT_TRUE(locs[i] == c.expected[i])
                << c.text << " token " << i << ": id " << locs[i].id << " line " << locs[i].line
                << " first " << locs[i].atLineStart;
        }
    }
}

TEST(WkxLexerTest, QuotesCountTowardsTheTokenLimit) {
    // Two quotes plus MaxLen - 2 letters make exactly MaxLen, although the returned spelling is
    // shorter.
    const std::string inner(LexToken::MaxLen - 2, 'x');
    EXPECT_EQ(lex('"' + inner + '"'), (std::vector<Tok>{{DQW_STR_TOKEN, inner}}));
}

TEST(WkxLexerDeathTest, TooLongTokenEndsTheRun) {
    // The opening quote and MaxLen - 1 letters already fill the 4096 characters, so the closing
    // quote is one too many. "x" and "=" are separate tokens and do not count.
    EXPECT_EXIT(lex("x = \"" + std::string(LexToken::MaxLen - 1, 'x') + '"'),
                ::testing::ExitedWithCode(255),
                "^t\\.wkx:1: input token is already 4096 characters long\n$");
}
