// Statements, names, contexts and constants of the interpreter, through whole parses.
#include "wkx/WkxSemx.h"

#include "WkxSemxTestUtil.h"
#include "wkx/WkxArraySym.h"
#include "wkx/WkxCtx.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "wkx/WkxNetAddrRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using wkxtest::Parsed;
using wkxtest::SemxTest;

struct ValueCase {
    const char *text;
    const char *name;  // looked up from the root after the parse
    const char *value; // as printed with two decimals
};

TEST_F(SemxTest, StatementsLeaveValues) {
    const ValueCase cases[] = {
        // constants
        {"int x = 010;", "x", "8"},
        {"int x = 08;", "x", "0"},
        {"int x = 0;", "x", "0"},
        {"int x = 2147483647;", "x", "2147483647"},
        {"int x = 99999999999;", "x", "2147483647"},
        {"float x = 10%;", "x", "0.10"},
        {"float x = 2.5%;", "x", "0.03"},
        {"float x = 1.5e3;", "x", "1500.00"},
        {"float x = 1.;", "x", "1.00"},
        {"bool x = yes;", "x", "true"},
        {"bool x = off;", "x", "false"},
        {"time x = sec;", "x", "1.00sec"},
        {"time x = 250ms;", "x", "250msec"},
        {"time x = 010sec;", "x", "8.00sec"},
        {"size x = KB;", "x", "1024Byte"},
        {"size x = 1.5MB;", "x", "1.50MB"},
        {"string x = \"a b\";", "x", "\"a b\""},
        {"time x = '2001/07/04';", "x", "994204800.000000"},
        {"time x = '2001/08/09 08:09';", "x", "997344540.000000"},
        {"addr x = '10.0.0.1:80';", "x", "'10.0.0.1:80'"},
        {"addr x = 'eth0::10.0.0.1:80/24';", "x", "'eth0::10.0.0.1:80/24'"},
        {"addr x = 'host.lab';", "x", "'host.lab'"},
        {"addr[] x = '10.0.1-2.1-250:80';", "x", "['10.0.1-2.1-250:80']"},
        {"addr[] x = 'eth0::10.0.0.1-3/24';", "x", "['eth0::10.0.0.1-3/24']"},
        // an int converts on assignment, and 0 also to the unit types
        {"float x = 3;", "x", "3.00"},
        {"time x = 0;", "x", "0usec"},
        {"size_distr x = 0;", "x", "<none>"},
        // an apostrophe in a block comment hides the comment's end on its line
        {"/* it's */ int y;\n*/ int z = 1;", "y", "<undeclared>"},
        {"/* it's */ int y;\n*/ int z = 1;", "z", "1"},
        // a block as a value changes nothing by itself
        {"int x = 5; x = { };", "x", "5"},
        // undef() makes a name undefined again
        {"int x = 5; x = undef();", "x", "undef()"},
        {"int x;", "x", "undef()"},
        // assignments store independent copies
        {"Robot R; R.kind = \"a\"; Robot R1 = R; R.kind = \"b\";", "R1.kind", "\"a\""},
        {"int y = 1; int x = y; y = 2;", "x", "1"},
        // inside the block of R, plain names are R's members
        {"Robot R = { kind = \"k\"; };", "R.kind", "\"k\""},
        {"string kind = \"outer\"; Robot R = { kind = \"inner\"; };", "kind", "\"outer\""},
        // a name the record lacks falls through to the enclosing declarations
        {"int n = 1; Robot R = { n = 2; };", "n", "2"},
        // members of nested records, dotted or in nested blocks
        {"Phase p = { goal.duration = 2min; };", "p.goal.duration", "2.00min"},
        {"Robot R = { pop_model = { hot_set_frac = 1%; }; };", "R.pop_model.hot_set_frac", "0.01"},
        {"Phase p; p.goal = { xactions = 5; };", "p.goal.xactions", "5"},
        {"Robot R; R = { kind = \"k\"; R.kind = \"q\"; };", "R.kind", "\"q\""},
        // reading another record's member from inside a block
        {"Server S = { kind = \"s\"; }; Robot R = { kind = S.kind; };", "R.kind", "\"s\""},
        // the shadowing declaration hides the outer one for the block only
        {"int x = 1; { int x = 2; x = 3; } int y = x;", "y", "1"},
        {"int x = 1; { int x = 2; x = 3; }", "x", "1"},
        // group assignments, not randomized
        {"int[] a; int[] b; [a, b] = [1, 2, 3, 4];", "a", "[1:50.00%,2:50.00%]"},
        {"int[] a; int[] b; [a, b] = [1, 2, 3, 4];", "b", "[3:50.00%,4:50.00%]"},
        {"int a; int b; [a, b] = 5;", "a", "5"},
        {"int a; int b; [a, b] = 5;", "b", "5"},
        {"float a; int b; [a, b] = 5;", "a", "5.00"},
        {"int[] a; int[] b; [a: 50%, b] = [1, 2];", "b", "[2:100.00%]"},
        {"int[] a; int[] b; [a, b] = [];", "b", "[]"},
        {"Robot R1; Robot R2; [R1.addresses, R2.addresses] = '10.0.1.1-10';", "R2.addresses",
         "['10.0.1.6-10']"},
    };
    for (const ValueCase &c : cases) {
        WkxSemx::Reset();
        testing::internal::CaptureStderr();
        Parsed parsed(c.text);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(parsed.value(c.name), c.value) << c.text;
    }
}

TEST_F(SemxTest, RootPrintsItemsInDeclarationOrder) {
    Parsed parsed("int b = 2;\nint a;\n");
    EXPECT_EQ(parsed.root(), "b = 2;\na = undef();\n");
}

struct ErrorCase {
    const char *text;
    const char *stderrText;
};

TEST_F(SemxTest, StatementErrorsReportTheirLocation) {
    const ErrorCase cases[] = {
        {"int x;\nint x;",
         "cfg.wkx:2: redeclaration of `x';\ncfg.wkx:1: possible location of the previous "
         "declaration\n"},
        {"Robot R;\n{ int x; int x; }",
         "cfg.wkx:2: redeclaration of `x';\ncfg.wkx:2: possible location of the previous "
         "declaration\n"},
        {"Robot R;\nint R.kind;", "cfg.wkx:2: declaration of a record member\n"},
        {"Robot R;\nR.x = 1;", "cfg.wkx:2: `R.x' or its component is not declared\n"},
        {"int R;\nR.x = 1;", "cfg.wkx:2: `R.x' or its component is not declared\n"},
        {"y = 1;", "cfg.wkx:1: `y' is not declared\n"},
        // a value's name carries the line of its declaration
        {"int x;\nint y;\ny = x;", "cfg.wkx:1: `x' is not defined\n"},
        // a block's declarations end with it
        {"{ int y = 1; }\nint z = y;", "cfg.wkx:2: `y' is not declared\n"},
        // the statement after a declaration gets a block without name
        {"Robot R;\n{ kind = \"b\"; }", "cfg.wkx:2: `kind' is not declared\n"},
        {"int x = \"a\";",
         "cfg.wkx:1: assignment of incompatible type; no default conversion from `string' to "
         "`int'\n"},
        {"time t;\nt = 1;",
         "cfg.wkx:2: assignment of incompatible type; no default conversion from `int' to "
         "`time'\n"},
        {"addr a;\na.host = \"x\";", "cfg.wkx:2: `a.host' or its component is not declared\n"},
        // the names carry the line where the first one was declared
        {"int[] a; int[] b;\n[a, b] = [1, 2, 3];",
         "cfg.wkx:1: mismatch in the array sizes in non-randomized group assignment: 3 is not "
         "divisible by 2\n"},
        {"int[] a;\n[a, b] = [1, 2];", "cfg.wkx:2: `b' is not declared\n"},
        {"time t = '2001/13/01';", "cfg.wkx:1: malformed time constant: '2001/13/01'\n"},
        {"time t = '1900/01/01';", "cfg.wkx:1: malformed time constant: '1900/01/01'\n"},
        {"time t = 08sec;", "cfg.wkx:1: malformed time constant: '08sec'\n"},
        {"size s = 09KB;", "cfg.wkx:1: malformed size constant: '09KB'\n"},
        {"float f = 1e999;", "cfg.wkx:1: malformed number constant: '1e999'\n"},
        {"addr[] a = '10.0.0.5-4';", "cfg.wkx:1: malformed address range constant: '10.0.0.5-4'\n"},
        {"addr a = 'host_1';", "cfg.wkx:1: malformed address constant: 'host_1'\n"},
        {"addr a = '10.0.0.1/33';", "cfg.wkx:1: malformed address constant: '10.0.0.1/33'\n"},
        // a host name with a dash is a range, which is no single address
        {"addr a = 'px-1:3128';",
         "cfg.wkx:1: assignment of incompatible type; no default conversion from `addr[]' to "
         "`addr'\n"},
    };
    for (const ErrorCase &c : cases)
        EXPECT_CFG_ERROR(c.text, c.stderrText) << c.text;
}

TEST_F(SemxTest, PreprocessedTextReachesTheParser) {
    const ErrorCase cases[] = {
        // a # after blanks is no directive
        {"int x;\n  #include \"b.wkx\"\n", "cfg.wkx:2: syntax error near `#'\n"},
        // the apostrophe opens a quote that runs to the end of the line
        {"int x = 1; // don't\nint y = 2;\n", "cfg.wkx:2: syntax error\n"},
        {"int x = 1;\n*/\n", "cfg.wkx:2: syntax error near `*/'\n"},
    };
    for (const ErrorCase &c : cases)
        EXPECT_CFG_ERROR(c.text, c.stderrText) << c.text;
}

TEST_F(SemxTest, HugeAddressRangeConstantIsRefused) {
    EXPECT_CFG_ERROR("addr[] a = '10.0.0-255.0-255.1-255';",
                     "cfg.wkx:1: address range constant holds more than " +
                         std::to_string(WkxNetAddrRange::TheExpansionLimit) +
                         " addresses: '10.0.0-255.0-255.1-255'\n");
}

// A bench-sized range must parse and print in linear time; a quadratic path
// shows as a slow run, not as a failure.
TEST_F(SemxTest, RangeOfAHundredThousandAddressesParsesAndPrints) {
    Parsed parsed("addr[] a = '10.0-1.0-199.1-250';");
    const SymTblItem *const a = parsed.item("a");
    ASSERT_TRUE(a && a->sym());
    EXPECT_EQ(symAs<WkxNetAddrArraySym>(*a->sym(), "addr[]").count(), 100000);
    const std::string printed = parsed.value("a");
    EXPECT_EQ(printed.rfind("['10.0.0-199.1-250','10.1.0.1-250','10.1.1.1-250',", 0), 0u);
    const std::string tail = "'10.1.198.1-250','10.1.199.1-250']";
    EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail);
}

// Copies share their members, yet each warns about its own address shares once.
TEST_F(SemxTest, EveryCopyWarnsAboutItsSharesOnce) {
    const struct {
        const char *text;
        int warnings;
    } cases[] = {
        {"Robot R = { origins = ['10.0.0.1':10%, '10.0.0.2':10%]; };\n"
         "Robot[] c = R ** 3;\n",
         4},
        // an array in a record member, and copies of a copy that was written
        {"Robot R = { dns_resolver = { servers = ['10.0.0.1':10%, '10.0.0.2':10%]; }; };\n"
         "Robot C = R; C.kind = \"x\"; Robot[] c = [R, C] ** 2;\n",
         6},
    };
    for (const auto &c : cases) {
        WkxSemx::Reset();
        Parsed parsed(c.text);
        testing::internal::CaptureStderr();
        parsed.root();
        parsed.root();
        const std::string err = testing::internal::GetCapturedStderr();
        int warnings = 0;
        for (size_t pos = err.find("add up to"); pos != std::string::npos;
             pos = err.find("add up to", pos + 1))
            ++warnings;
        EXPECT_EQ(warnings, c.warnings) << c.text << err;
    }
}

// a folded range whose text would read as other addresses
TEST_F(SemxTest, RangeWithLiteralDashesPrintsItsItems) {
    EXPECT_EQ(wkxtest::ValueOf("addr[]", "'.0-11-10-2'"),
              "['.0-10-2','.1-10-2','.2-10-2','.3-10-2','.4-10-2','.5-10-2','.6-10-2','.7-10-2',"
              "'.8-10-2','.9-10-2','.10-10-2','.11-10-2']");
}

TEST_F(SemxTest, ShadowingDeclarationsWarnAndGoOn) {
    const ErrorCase cases[] = {
        {"int x = 1;\n{\nint x = 2;\n}",
         "cfg.wkx:3: warning: local `x' shadows earlier declaration\n"
         "cfg.wkx:1: warning: this is the shadowed declaration\n"},
        // a record member has no location: it is an internal declaration
        {"Robot R = {\nint kind;\n};", "cfg.wkx:2: warning: local `kind' shadows internal "
                                       "declaration\n"},
    };
    for (const ErrorCase &c : cases) {
        WkxSemx::Reset();
        testing::internal::CaptureStderr();
        Parsed parsed(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrText) << c.text;
    }
}

TEST_F(SemxTest, LocalOfAMemberNameIsHiddenByTheMember) {
    testing::internal::CaptureStderr();
    Parsed parsed("Robot R = { int kind = 1; kind = \"m\"; };");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(parsed.value("R.kind"), "\"m\"");
}

// the items of an int array symbol as numbers
std::vector<int> itemsOf(const Parsed &parsed, const char *name) {
    const SymTblItem *const item = parsed.item(name);
    EXPECT_TRUE(item && item->sym()) << name;
    std::vector<int> items;
    if (!item || !item->sym())
        return items;
    const auto &array = dynamic_cast<const WkxArraySym &>(*item->sym());
    for (int i = 0; i < array.count(); ++i)
        items.push_back(std::stoi(wkxtest::Printed(*array.item(i))));
    return items;
}

struct RandomizedCase {
    const char *names;         // the left side
    int n;                     // items 1 .. n on the right
    std::vector<size_t> sizes; // the items each name receives
};

TEST_F(SemxTest, RandomizedGroupAssignmentsShareShuffledItems) {
    const RandomizedCase cases[] = {
        {"[a: 25%, b: 75%]", 8, {2, 6}},
        // rounding up must not take an item for binary noise: 70% of 10 is 7
        {"[a: 70%, b: 30%]", 10, {7, 3}},
        {"[a: 55%, b: 45%]", 20, {11, 9}},
        // rounding up uses the items up before the last names
        {"[a: 40%, b: 40%, c: 20%]", 3, {2, 1, 0}},
        // names without a percentage share what is left
        {"[a: 10%, b, c]", 20, {2, 9, 9}},
    };
    for (const RandomizedCase &c : cases) {
        WkxSemx::Reset();
        std::string values;
        for (int i = 1; i <= c.n; ++i)
            values += (i > 1 ? ", " : "") + std::to_string(i);
        Parsed parsed(std::string("int[] a; int[] b; int[] c; ") + c.names + " = [" + values +
                      "];");
        std::vector<int> all;
        const char *const names[] = {"a", "b", "c"};
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            const std::vector<int> items = itemsOf(parsed, names[i]);
            EXPECT_EQ(items.size(), c.sizes[i]) << c.names << " " << names[i];
            all.insert(all.end(), items.begin(), items.end());
        }
        // every item went to at most one name, none twice
        const std::set<int> distinct(all.begin(), all.end());
        EXPECT_EQ(distinct.size(), all.size()) << c.names;
        EXPECT_TRUE(std::all_of(all.begin(), all.end(), [&](int v) { return 1 <= v && v <= c.n; }))
            << c.names;
    }
}

TEST_F(SemxTest, RandomizedSplitIsTheSameInEveryProcess) {
    // the shuffle generator starts with the default seed, so two parses agree
    const char *const text = "int[] a; int[] b; [a: 25%, b: 75%] = [1, 2, 3, 4, 5, 6, 7, 8];";
    std::vector<int> first;
    {
        Parsed parsed(text);
        first = itemsOf(parsed, "a");
    }
    WkxSemx::Reset();
    Parsed parsed(text);
    EXPECT_EQ(itemsOf(parsed, "a"), first);
    // and the items are not simply taken in order
    const std::vector<int> inOrder = {1, 2};
    const std::vector<int> b = itemsOf(parsed, "b");
    EXPECT_FALSE(first == inOrder && b == std::vector<int>({3, 4, 5, 6, 7, 8}));
}

TEST_F(SemxTest, GroupSplitOfAnAddressRangeKeepsAddressArrays) {
    Parsed parsed("Robot R1; Robot R2; [R1.addresses, R2.addresses] = '10.0.1.1-10';");
    EXPECT_EQ(parsed.value("R1.addresses"), "['10.0.1.1-5']");
}

TEST_F(SemxTest, InterpreterCanParseAgainAfterReset) {
    { Parsed parsed("int x = 1;"); }
    EXPECT_EQ(TheRootCtx, nullptr);
    WkxSemx::Reset();
    Parsed parsed("int x = 2; int y = x;");
    EXPECT_EQ(parsed.value("y"), "2");
}

TEST_F(SemxTest, StopDeletesEveryOpenContext) {
    // a parser destroyed in the middle of blocks must not leave contexts behind
    WkxSemx::start();
    WkxSemx::TheCtxName = "R";
    WkxSemx::BlockOpen(nullptr);
    WkxSemx::BlockOpen(nullptr);
    EXPECT_NE(WkxSemx::TheCtx, TheRootCtx);
    WkxSemx::stop();
    EXPECT_EQ(WkxSemx::TheCtx, nullptr);
    EXPECT_EQ(TheRootCtx, nullptr);
    WkxSemx::start();
    EXPECT_EQ(WkxSemx::TheCtx, TheRootCtx);
    WkxSemx::stop();
}

} // namespace

// Each named block asks its parents for its own name and for the key; deep
// nesting must still resolve a plain name to the outermost record's member.
TEST_F(SemxTest, DeepNamedBlocksResolveOuterMembers) {
    const int depth = 40;
    std::string text = "Robot R = { ";
    for (int i = 0; i < depth; ++i)
        text += "socket = { ";
    text += "kind = \"deep\"; ";
    for (int i = 0; i < depth; ++i)
        text += "}; ";
    text += "};";
    wkxtest::Parsed parsed(text);
    EXPECT_EQ(parsed.value("R.kind"), "\"deep\"");
}
