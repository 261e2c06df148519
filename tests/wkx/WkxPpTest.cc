#include "wkx/WkxPp.h"

#include "wkx/WkxLexer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The build has to define TYXA_TEST_DATA as a string literal, or it would not join with "/pp".
const std::string DataDir = TYXA_TEST_DATA "/pp";

// "name:line: spelling", with "#id" in place of an empty spelling
std::string shown(const LexToken &token) {
    std::ostringstream os;
    // A location prints with its own ": " at the end, so the spelling can follow directly.
    os << token.loc;
    // The end of input (#1) and unrecognised input (#0) have an empty spelling and could not be
    // told apart without the id.
    if (token.spelling.len() > 0)
        os << token.spelling;
    else
        os << '#' << token.id;
    return os.str();
}

// every token the grammar would see, the end of input included
Lines tokensOf(const String &fname) {
    WkxPp pp(fname);
    Lines tokens;
    // token() is the token that next() has just delivered. The loop takes END_TOKEN in and stops
    // there, because a further next() ends the process, as a test below shows.
    do {
        tokens.push_back(shown(pp.next()));
    } while (pp.token().id != END_TOKEN);
    return tokens;
}

void setDirs(const Lines &dirs) {
    WkxPp::TheDirs = Array<String>();
    for (const std::string &dir : dirs)
        WkxPp::TheDirs.append(dir.c_str());
}

// the whole error stream of a run that ends with exit code -1
testing::Matcher<const std::string &> stderrIs(const std::string &text) {
    // A matcher made from a string demands equality, while a bare string given to EXPECT_EXIT is
    // taken as a regular expression to be found. Paths and quoted commands need no escaping this
    // way.
    return testing::Matcher<const std::string &>(text);
}

// Runs each test in a fresh working directory, since names as written are
// opened relative to it.
class WkxPpTest : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = testing::TempDir() + "wkxpp.XXXXXX";
        ASSERT_NE(mkdtemp(&tmpl[0]), nullptr);
        theDir = tmpl;
        theOldCwd = std::filesystem::current_path();
        std::filesystem::current_path(theDir);
        setDirs({});
    }

    void TearDown() override {
        setDirs({});
        // The directory is left before it is removed, so that the process does not go on in a
        // deleted one.
        std::filesystem::current_path(theOldCwd);
        std::filesystem::remove_all(theDir);
    }

    static void write(const std::string &name, const std::string &text) {
        // The temporary stream is closed at the end of the statement, so the text is written out
        // before the preprocessor opens the file. An existing file is replaced, which lets the
        // table loops reuse a.wkx.
        std::ofstream(name, std::ios::binary) << text;
    }

    std::filesystem::path theDir;
    std::filesystem::path theOldCwd;
};

struct TextCase {
    const char *title;
    const char *text; // of a.wkx
    Lines tokens;
    const char *warnings;
};

// Every token list ends with "#1" at the line where the input ended. Tokens from a command carry
// the command as their file name, kept whole up to 13 characters; a longer one is cut to its first
// 10 plus three dots, so "echo abcdefghi" (14) becomes "echo abcde...". After the output, reading
// goes on at the line of the command.
const TextCase TheTextCases[] = {
    {"line comment ends at the next line",
     "x = 1; // tail y = 2;\nz;",
     {"a.wkx:1: x", "a.wkx:1: =", "a.wkx:1: 1", "a.wkx:1: ;", "a.wkx:2: z", "a.wkx:2: ;",
      "a.wkx:2: #1"},
     ""},
    {"line comment at the end of input", "x // tail", {"a.wkx:1: x", "a.wkx:1: #1"}, ""},
    {"block comment over lines", "a /* b\nc */ d", {"a.wkx:1: a", "a.wkx:2: d", "a.wkx:2: #1"}, ""},
    {"nested block comment is one comment",
     "a /* one\n/* two */\nstill */ b",
     {"a.wkx:1: a", "a.wkx:3: b", "a.wkx:3: #1"},
     "a.wkx:2: warning: nested /* comments */\n"
     "a.wkx:1: warning: start of a surrounding /* comment */\n"},
    {"each nesting level warns about its own surrounding comment",
     "/* 1\n/* 2\n/* 3 */ */ */ x",
     {"a.wkx:3: x", "a.wkx:3: #1"},
     "a.wkx:2: warning: nested /* comments */\n"
     "a.wkx:1: warning: start of a surrounding /* comment */\n"
     "a.wkx:3: warning: nested /* comments */\n"
     "a.wkx:2: warning: start of a surrounding /* comment */\n"},
    {"unclosed block comment ends with its file",
     "a /* never\nclosed b",
     {"a.wkx:1: a", "a.wkx:2: #1"},
     ""},
    {"stray comment end reaches the parser",
     "a */ b",
     {"a.wkx:1: a", "a.wkx:1: */", "a.wkx:1: b", "a.wkx:1: #1"},
     ""},
    {"apostrophe in a block comment hides the rest of its line",
     "a /* it's */ b\n*/ c",
     {"a.wkx:1: a", "a.wkx:2: c", "a.wkx:2: #1"},
     ""},
    {"apostrophe in a line comment gives unrecognised input on the next line",
     "a // don't\nb",
     {"a.wkx:1: a", "a.wkx:2: #0", "a.wkx:2: b", "a.wkx:2: #1"},
     ""},
    {"commands in comments are not run",
     "a // `exit 1`\nb /* `exit 1` */ c",
     {"a.wkx:1: a", "a.wkx:2: b", "a.wkx:2: c", "a.wkx:2: #1"},
     ""},
    {"# after blanks is no directive",
     "  #include \"b.wkx\"",
     {"a.wkx:1: #", "a.wkx:1: include", "a.wkx:1: b.wkx", "a.wkx:1: #1"},
     ""},
    {"# inside a line is no directive",
     "a # b",
     {"a.wkx:1: a", "a.wkx:1: #", "a.wkx:1: b", "a.wkx:1: #1"},
     ""},
    {"# alone on its line is dropped",
     "#\nname = 1;",
     {"a.wkx:2: name", "a.wkx:2: =", "a.wkx:2: 1", "a.wkx:2: ;", "a.wkx:2: #1"},
     ""},
    {"empty command contributes nothing",
     "a `` b",
     {"a.wkx:1: a", "a.wkx:1: b", "a.wkx:1: #1"},
     ""},
    {"command output is read in place of the command",
     "a = `printf 'b = 1;\\nc'`; d\ne",
     {"a.wkx:1: a", "a.wkx:1: =", "`printf 'b ...`:1: b",
      "`printf 'b ...`:1: =", "`printf 'b ...`:1: 1", "`printf 'b ...`:1: ;",
      "`printf 'b ...`:2: c", "a.wkx:1: ;", "a.wkx:1: d", "a.wkx:2: e", "a.wkx:2: #1"},
     ""},
    {"command of 13 characters keeps its whole name",
     "`echo abcdefgh`",
     {"`echo abcdefgh`:1: abcdefgh", "a.wkx:1: #1"},
     ""},
    {"command of 14 characters is cut",
     "`echo abcdefghi`",
     {"`echo abcde...`:1: abcdefghi", "a.wkx:1: #1"},
     ""},
    {"command of 20 characters is cut",
     "`echo abcdefghijklmno`",
     {"`echo abcde...`:1: abcdefghijklmno", "a.wkx:1: #1"},
     ""},
};

TEST_F(WkxPpTest, DeliversGrammarTokens) {
    for (const TextCase &c : TheTextCases) {
        SCOPED_TRACE(c.title);
        write("a.wkx", c.text);
        testing::internal::CaptureStderr();
        const Lines tokens = tokensOf("a.wkx");
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(tokens, c.tokens);
        EXPECT_EQ(warnings, c.warnings);
    }
}

struct ErrorCase {
    const char *title;
    const char *text; // of a.wkx
    Lines dirs;
    const char *stderrText;
};

// A name is tried as written first and then under each search directory in order, so two
// directories give three locations. When the failing text was itself pulled in, an "inclusion of"
// line comes before the error.
const ErrorCase TheErrorCases[] = {
    {"directive name is a number",
     "x;\n#5",
     {},
     "a.wkx:2: malformed preprocessor directive near `5'\n"},
    {"# at the end of input", "#", {}, "a.wkx:1: malformed preprocessor directive near `'\n"},
    {"unknown directive", "#define X 1", {}, "a.wkx:1: unknown preprocessor #directive `define'\n"},
    {"include of a name",
     "#include b.wkx",
     {},
     "a.wkx:1: `#include' expects \"FILENAME\", got `b'\n"},
    {"include of a single-quoted name",
     "#include 'b.wkx'",
     {},
     "a.wkx:1: `#include' expects \"FILENAME\", got `b.wkx'\n"},
    {"include at the end of input",
     "#include",
     {},
     "a.wkx:1: `#include' expects \"FILENAME\", got `'\n"},
    {"missing include lists every location tried",
     "\n#include \"missing.wkx\"",
     {"d1", "d2"},
     "a.wkx:2: cannot open `missing.wkx'; tried 3 location(s):\n"
     "\t missing.wkx\n"
     "\t d1/missing.wkx\n"
     "\t d2/missing.wkx\n"},
    {"command exits with a non-zero status",
     "x = `exit 3`;",
     {},
     "a.wkx:1: command `exit 3' probably failed.\n"},
    {"command killed by a signal",
     "x = `kill -9 $$`;",
     {},
     "a.wkx:1: command `kill -9 $$' probably failed.\n"},
    {"missing include in a command output names the command",
     "x;\ny = `echo '#include \"zz\"'`;",
     {},
     "a.wkx:2: inclusion of ``echo '#inc...`'\n"
     "`echo '#inc...`:1: cannot open `zz'; tried 1 location(s):\n"
     "\t zz\n"},
};

TEST_F(WkxPpTest, ReportsErrorsWithLocations) {
    for (const ErrorCase &c : TheErrorCases) {
        SCOPED_TRACE(c.title);
        write("a.wkx", c.text);
        setDirs(c.dirs);
        // The child ends with exit code -1, of which the parent sees the low eight bits, 255.
        EXPECT_EXIT(tokensOf("a.wkx"), testing::ExitedWithCode(255), stderrIs(c.stderrText));
    }
}

TEST_F(WkxPpTest, SameCommandWithStatusZeroIsSpliced) {
    write("a.wkx", "x = `exit 0`; `echo y`");
    EXPECT_EQ(tokensOf("a.wkx"),
              (Lines{"a.wkx:1: x", "a.wkx:1: =", "a.wkx:1: ;", "`echo y`:1: y", "a.wkx:1: #1"}));
}

// The configuration is found in the third directory, outer.wkx and inner.wkx
// only in the second; shared.wkx is in the first two, and the first wins.
TEST_F(WkxPpTest, FindsNestedIncludesInSearchDirectories) {
    const std::string dir1 = DataDir + "/dir1";
    const std::string dir2 = DataDir + "/dir2";
    setDirs({dir1, dir2, DataDir});
    // Locations show the path under which a file was opened, here search directory plus name, and
    // not the name written in the directive.
    const std::string main = DataDir + "/main.wkx:";
    const std::string outer = dir2 + "/outer.wkx:";
    const std::string inner = dir2 + "/inner.wkx:";
    const std::string shared = dir1 + "/shared.wkx:";
    const Lines expected = {
        main + "1: first",
        main + "1: =",
        main + "1: 1",
        main + "1: ;",
        outer + "1: outer",
        outer + "1: =",
        outer + "1: 3",
        outer + "1: ;",
        inner + "1: inner",
        inner + "1: =",
        inner + "1: 5",
        inner + "1: ;",
        shared + "1: shared",
        shared + "1: =",
        shared + "1: 6",
        shared + "1: ;",
        outer + "4: outer_end",
        outer + "4: =",
        outer + "4: 4",
        outer + "4: ;",
        // the comment after the include is read once the include has ended
        main + "3: last",
        main + "3: =",
        main + "3: 2",
        main + "3: ;",
        main + "4: #1",
    };
    EXPECT_EQ(tokensOf("main.wkx"), expected);
}

TEST_F(WkxPpTest, MissingNestedIncludePrintsInclusionChain) {
    const std::string dir1 = DataDir + "/dir1";
    const std::string dir2 = DataDir + "/dir2";
    setDirs({dir1, dir2});
    const std::string expected = DataDir + "/usesbroken.wkx:1: inclusion of `" + dir2 +
                                 "/broken.wkx'\n" + dir2 +
                                 "/broken.wkx:2: cannot open `missing.wkx'; tried 3 location(s):\n"
                                 "\t missing.wkx\n"
                                 "\t " +
                                 dir1 +
                                 "/missing.wkx\n"
                                 "\t " +
                                 dir2 + "/missing.wkx\n";
    EXPECT_EXIT(tokensOf((DataDir + "/usesbroken.wkx").c_str()), testing::ExitedWithCode(255),
                stderrIs(expected));
}

TEST_F(WkxPpTest, IncludeLoopStopsAtNestingLimit) {
    setDirs({DataDir});
    const std::string loop = DataDir + "/loop.wkx";
    std::string expected;
    // 256 lexers are open, the configuration file among them
    for (int i = 0; i < WkxPp::MaxDepth - 1; ++i)
        expected += loop + ":1: inclusion of `" + loop + "'\n";
    expected += loop + ":1: nesting is too deep in preprocessor\n";
    EXPECT_EXIT(tokensOf("loop.wkx"), testing::ExitedWithCode(255), stderrIs(expected));
}

TEST_F(WkxPpTest, NestingLimitCountsTheConfigurationFile) {
    const int levels = WkxPp::MaxDepth;
    for (int i = 1; i < levels; ++i)
        write("f" + std::to_string(i), "#include \"f" + std::to_string(i + 1) + "\"\n");
    write("f" + std::to_string(levels), "x");
    EXPECT_EQ(tokensOf("f1"), (Lines{"f256:1: x", "f1:2: #1"}));

    write("f" + std::to_string(levels), "#include \"deeper\"");
    // This file exists, so the error below can only come from the depth and not from a failed
    // search.
    write("deeper", "x");
    std::string expected;
    // The chain is printed from the inside out: f255 including f256 comes first, f1 including f2
    // last.
    for (int i = levels - 1; i > 0; --i)
        expected += "f" + std::to_string(i) + ":1: inclusion of `f" + std::to_string(i + 1) + "'\n";
    expected += "f256:1: nesting is too deep in preprocessor\n";
    EXPECT_EXIT(tokensOf("f1"), testing::ExitedWithCode(255), stderrIs(expected));
}

TEST_F(WkxPpTest, DirectoryIsNoFile) {
    setDirs({DataDir});
    const std::string incdir = DataDir + "/incdir.wkx";
    // dir1 exists under DataDir, but as a directory. Opening it counts as not found, so the search
    // goes on and the message lists both places.
    EXPECT_EXIT(tokensOf(incdir.c_str()), testing::ExitedWithCode(255),
                stderrIs(incdir +
                         ":1: cannot open `dir1'; tried 2 location(s):\n"
                         "\t dir1\n"
                         "\t " +
                         DataDir + "/dir1\n"));

    setDirs({});
    EXPECT_EXIT(tokensOf(DataDir.c_str()), testing::ExitedWithCode(255),
                stderrIs("cannot open `" + DataDir +
                         "'; tried 1 location(s):\n"
                         "\t " +
                         DataDir + "\n"));
}

TEST_F(WkxPpTest, MissingConfigurationHasNoLocation) {
    setDirs({"d1"});
    // No file is open yet, so the message has no location in front; the search directories are
    // tried all the same.
    EXPECT_EXIT(tokensOf("none.wkx"), testing::ExitedWithCode(255),
                stderrIs("cannot open `none.wkx'; tried 2 location(s):\n"
                         "\t none.wkx\n"
                         "\t d1/none.wkx\n"));
}

TEST_F(WkxPpTest, ReadsStandardInputAsDash) {
    write("in.wkx", "x = 1;\n#include \"b.wkx\"\ny");
    write("b.wkx", "b");
    // Keeps the real standard input, so that it can be put back on descriptor 0 after the tokens
    // have been read.
    const int saved = dup(0);
    ASSERT_GE(saved, 0);
    const int fd = open("in.wkx", O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(dup2(fd, 0), 0);
    close(fd);
    // An end-of-file state left in stdin or cin by an earlier read could stop the new input at
    // once, so both are cleared here and again after the switch back.
    std::clearerr(stdin);
    std::cin.clear();

    const Lines tokens = tokensOf("-");

    dup2(saved, 0);
    close(saved);
    std::clearerr(stdin);
    std::cin.clear();
    EXPECT_EQ(tokens,
              (Lines{"-:1: x", "-:1: =", "-:1: 1", "-:1: ;", "b.wkx:1: b", "-:3: y", "-:3: #1"}));
}

// END_TOKEN is delivered once and is not repeated, so a caller has to stop there, as tokensOf()
// does. EXPECT_DEATH only needs to find the pattern somewhere in the error output.
TEST_F(WkxPpTest, ReadingPastTheEndIsAnInternalError) {
    write("a.wkx", "x");
    EXPECT_DEATH(
        {
            WkxPp pp("a.wkx");
            while (pp.next().id != END_TOKEN) {
            }
            pp.next();
        },
        "internal error, lost lexer\\?");
}

// A handler that recursed once per consumed token would overflow the stack here.
TEST_F(WkxPpTest, LongRunsOfCommentsAreSkipped) {
    std::string text = "a\n";
    for (int i = 0; i < 100000; ++i)
        text += "/**/ // c\n";
    text += "b";
    write("a.wkx", text);
    EXPECT_EQ(tokensOf("a.wkx"), (Lines{"a.wkx:1: a", "a.wkx:100002: b", "a.wkx:100002: #1"}));
}

} // namespace
