// Expressions, built-in functions and procedures, and types of the interpreter.
#include "wkx/WkxSemx.h"

#include "WkxSemxTestUtil.h"
#include "base/UniqId.h"
#include "wkx/DistrSym.h"
#include "wkx/UniqIdSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "xstd/RndDistr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace {

using wkxtest::Parsed;
using wkxtest::Printed;
using wkxtest::SemxTest;
using wkxtest::ValueOf;

struct ExprCase {
    const char *type; // declared type of x
    const char *expr; // assigned to x
    // The printed form of x after the assignment, which therefore shows conversions to the
    // declared type as well.
    const char *value;
};

// Runs each row as its own small configuration. Reset() comes first because the interpreter keeps
// its results in statics, which would otherwise carry over from one row to the next. The length is
// passed separately since the array arrives as a plain pointer.
void expectValues(const ExprCase *cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        WkxSemx::Reset();
        EXPECT_EQ(ValueOf(cases[i].type, cases[i].expr), cases[i].value)
            << cases[i].type << " x = " << cases[i].expr;
    }
}

struct ErrorCase {
    // Configuration source; a newline inside it lets the expected message prove which line is
    // blamed.
    const char *text;
    const char *stderrText;
};

// Covers operator results, precedence and conversion to the declared type. Since only printed
// values are compared, a change in number or unit formatting shows up here too.
TEST_F(SemxTest, ExpressionTable) {
    // Some rows, traced: 1 / (10/sec) is 0.1 seconds, printed as 100msec. -7 / 2 divides first,
    // giving 3, and then negates. 2 ** 3 + 1 makes four items, because the addition is done before
    // the cloning. 1 ^ 1 is 1, so the single caret is not exclusive or, unlike ^^. In [1: 25%, 2]
    // the item without a share receives the remaining 75%, and an empty entry as in [, 4] is
    // skipped.
    const ExprCase cases[] = {
        {"rate", "5/sec", "5.00/sec"},
        {"time", "2 * 5sec", "10.00sec"},
        {"time", "5sec * 2", "10.00sec"},
        {"float", "1 + 2.5", "3.50"},
        {"float", "2.5 + 1", "3.50"},
        {"rate", "10 / 5sec", "2.00/sec"},
        {"rate", "2.5 / 5sec", "0.50/sec"},
        {"time", "1 / (10/sec)", "100msec"},
        // a number over the int 0 is a rate over a zero interval
        {"rate", "7 / 0", "-1.00/sec"},
        {"rate", "1.5 / 0", "-1.00/sec"},
        {"size", "2 * 1KB", "2048Byte"},
        {"rate", "3 * 2/sec", "6.00/sec"},
        {"int", "7 / 2", "3"},
        {"int", "1 + 2 * 3", "7"},
        {"int", "10 - 4 - 3", "3"},
        // unary operators apply to the whole expression on their right
        {"int", "-1 + 2", "-3"},
        {"int", "-7 / 2", "-3"},
        {"bool", "!0", "true"},
        // the int 0 converts to time, so it takes the number: int times int
        {"int", "5 * 0", "0"},
        {"time", "5sec + 0", "5.00sec"},
        // logical operators convert both sides to bool
        {"bool", "true && 5", "true"},
        {"bool", "true && 0", "false"},
        {"bool", "0 || 2", "true"},
        {"bool", "1 ^^ 1", "false"},
        {"int", "1 ^ 1", "1"},
        {"bwidth", "1KB / 1sec", "1024Byte/sec"},
        {"int[]", "5 .. 1", "[5:20.00%,4:20.00%,3:20.00%,2:20.00%,1:20.00%]"},
        {"time_distr", "lmt + exp(1sec)", "lmt+exp(1.00)"},
        // cloning
        {"int[]", "2 ** 3", "[2:33.33%,2:33.33%,2:33.33%]"},
        {"int[]", "2 ** 3 + 1", "[2:25.00%,2:25.00%,2:25.00%,2:25.00%]"},
        {"int[]", "[1, 2] ** 2", "[1:25.00%,2:25.00%,1:25.00%,2:25.00%]"},
        {"int[]", "7 ** 0", "[]"},
        {"addr[]", "'10.0.0.1' ** 2", "['10.0.0.1','10.0.0.1']"},
        // array literals fix their item type with the first item
        {"float[]", "[2.5, 1]", "[2.50:50.00%,1.00:50.00%]"},
        {"int[]", "[1, [2, 3]]", "[1:33.33%,2:33.33%,3:33.33%]"},
        {"int[]", "[1: 25%, 2]", "[1:25.00%,2:75.00%]"},
        {"int[]", "[1: 0.25, 2]", "[1:25.00%,2:75.00%]"},
        {"int[]", "[, 4]", "[4:100.00%]"},
    };
    // std::size works only where the array type is still known, so the count is taken here and not
    // in the helper.
    expectValues(cases, std::size(cases));
}

TEST_F(SemxTest, ExpressionErrors) {
    // Where source spans two lines, the message names the line of the offending operand, not that
    // of the statement. The cloning limit of 1048576 applies to the number of items made. [1, 2.5]
    // fails although [2.5, 1] works in the table above: the first item fixes the type, and an int
    // converts to float but not the other way round.
    const ErrorCase cases[] = {
        {"int[] a = 5 ** -1;", "cfg.wkx:1: negative cloning factor (-1)\n"},
        {"int[] a = 5 **\n1.5;", "cfg.wkx:2: cloning factor must be an integer expression\n"
                                 "cfg.wkx:2: no conversion from `float' to `int'\n"},
        {"int[] a = 5 ** 2000000;",
         "cfg.wkx:1: cloning factor (2000000) makes more than 1048576 items\n"},
        {"bool b = true &&\n\"a\";", "cfg.wkx:2: no conversion from `string' to `bool'\n"},
        {"bool b = \"a\" && true;", "cfg.wkx:1: no conversion from `string' to `bool'\n"},
        {"string s = -\"a\";", "cfg.wkx:1: type `string' has no unary operator `-'\n"},
        {"int x = 1 + \"a\";",
         "cfg.wkx:1: binary operator `+' cannot be applied to types `int' and `string'\n"},
        // the int 0 takes the float as a time would, and an int cannot multiply it
        {"float f = 2.5 * 0;",
         "cfg.wkx:1: binary operator `*' cannot be applied to types `int' and `float'\n"},
        {"time t = 1 / (0/sec);", "cfg.wkx:1: denominator is zero\n"},
        {"time t = 1e300 / (1/sec);", "cfg.wkx:1: time overflow as a result of `/'\n"},
        {"int[] a = [1, 2.5];", "cfg.wkx:1: cannot add `float' item to `int[]' array\n"},
        {"int x = { } + 1;",
         "cfg.wkx:1: binary operator `+' cannot be applied to types `NopExpr' and `int'\n"},
    };
    for (const ErrorCase &c : cases)
        EXPECT_CFG_ERROR(c.text, c.stderrText) << c.text;
}

TEST_F(SemxTest, CloneOfARecordIsAnArrayOfCopies) {
    // The kind is set before cloning, so R is no longer just its default object when it is copied.
    Parsed parsed("Robot R; R.kind = \"r\"; Robot[] rs = R ** 3;");
    const SymTblItem *const rs = parsed.item("rs");
    ASSERT_TRUE(rs && rs->sym());
    // A cast to a reference throws when the type is wrong, so the test fails there instead of
    // going on with a null pointer.
    const auto &array = dynamic_cast<const WkxArraySym &>(*rs->sym());
    EXPECT_EQ(array.type(), "Robot[]");
    ASSERT_EQ(array.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(array.item(i)->isA("Robot"));
        // Each item must be a separate object from R, or later assignments to R would show up in
        // the array.
        EXPECT_NE(array.item(i), parsed.item("R")->sym());
    }
}

// Covers conversions, extremes, distributions and popularity models through their printed form,
// plus one case that must end the process.
TEST_F(SemxTest, FunctionTable) {
    const std::string table = TYXA_TEST_DATA "/semx/sizes.tbl";
    // The table below keeps a pointer into this string, so it has to be built first and stay
    // unchanged while the cases run.
    const std::string tableCall = "table(\"" + table + "\", \"size\")";
    // int() drops the fraction, so -2.7 becomes -2 and not -3. max() and min() look inside an
    // array argument. Distribution parameters print as plain numbers, times in seconds and sizes
    // in bytes. logn() prints the parameters of the logarithm: a mean of 604800 seconds and a
    // deviation of 86400 give a squared log deviation of ln(1 + 1/49), about 0.0202, so 0.14, and
    // a log mean of 13.31 - 0.01 = 13.30.
    const ExprCase cases[] = {
        {"int", "int(2.7)", "2"},
        {"int", "int(-2.7)", "-2"},
        {"int", "int(5)", "5"},
        {"int", "int(true && true)", "<no conversion>"},
        {"float", "float(3)", "3.00"},
        {"int", "count([1, 2, 3])", "3"},
        {"int", "count([])", "0"},
        {"int", "max(3, 7, 7)", "7"},
        {"int", "max(3, 9, 7)", "9"},
        {"time", "max(1sec, 500ms)", "1.00sec"},
        {"time", "min(1sec, 500ms)", "500msec"},
        {"int", "max([1, 9, 4])", "9"},
        {"int", "min([4, 1, 9])", "1"},
        {"size", "max(1KB, 2KB)", "2048Byte"},
        {"time_distr", "exp(2sec)", "exp(2.00)"},
        {"size_distr", "unif(1KB, 8KB)", "unif(1024.00, 8192.00)"},
        {"int_distr", "const(3)", "const(3.00)"},
        {"float_distr", "const(2.5)", "const(2.50)"},
        {"time_distr", "norm(250ms, 50ms)", "norm(0.25, 0.05)"},
        {"time_distr", "logn(7day, 1day)", "logn(13.30, 0.14)"},
        {"int_distr", "zipf(16)", "zipf(16)"},
        {"int_distr", "seq(5)", "seq(5)"},
        {"size_distr", tableCall.c_str(), "replySizes"},
        {"PopDistr", "popUnif()", "popUnif()"},
        {"PopDistr", "popZipf(0.6)", "popZipf(0.60)"},
    };
    for (const ExprCase &c : cases) {
        WkxSemx::Reset();
        const std::string text = std::string(c.type) + " x = " + c.expr + ";";
        // This value is a marker rather than a printed result. The row ends the interpreter, so it
        // runs in a child process and is checked by exit code and message.
        if (std::string(c.value) == "<no conversion>") {
            // The braces matter: with parentheses the statement would declare a variable named
            // text instead of parsing the string.
            EXPECT_EXIT(Parsed{text}, testing::ExitedWithCode(255),
                        "no conversion from `bool' to `int'")
                << text;
            continue;
        }
        testing::internal::CaptureStderr(); // the table loader's progress lines
        Parsed parsed(text);
        // Ends the capture and drops the text. Google Test allows one stderr capture at a time, so
        // this has to happen before the next row starts another.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(parsed.value("x"), c.value) << text;
    }
}

TEST_F(SemxTest, DistributionsReportTheirParameters) {
    // Times are held in seconds, so 250ms is a mean of 0.25. The zipf row expects a mean of -1 and
    // a deviation of 0.
    const struct {
        const char *text;
        const char *pdfName;
        double mean;
        double dev;
    } cases[] = {
        {"time_distr d = norm(250ms, 50ms);", "norm", 0.25, 0.05},
        {"int_distr d = zipf(16);", "zipf", -1, 0},
    };
    for (const auto &c : cases) {
        WkxSemx::Reset();
        Parsed parsed(c.text);
        // The reference points into the parsed configuration and is valid only while parsed lives,
        // that is, within this turn of the loop.
        const auto &sym = dynamic_cast<const DistrSym &>(*parsed.item("d")->sym());
        ASSERT_TRUE(sym.distr()) << c.text;
        EXPECT_STREQ(sym.distr()->pdfName(), c.pdfName);
        EXPECT_DOUBLE_EQ(sym.distr()->mean(), c.mean) << c.text;
        EXPECT_DOUBLE_EQ(sym.distr()->stdDev(), c.dev) << c.text;
    }
}

TEST_F(SemxTest, EachDistributionHasItsOwnGenerator) {
    // Identical calls on purpose: equal parameters must not lead to a shared distribution or
    // generator.
    Parsed parsed("time_distr a = exp(1sec); time_distr b = exp(1sec);");
    const auto &a = dynamic_cast<const DistrSym &>(*parsed.item("a")->sym());
    const auto &b = dynamic_cast<const DistrSym &>(*parsed.item("b")->sym());
    ASSERT_TRUE(a.distr() && b.distr());
    EXPECT_NE(a.distr(), b.distr());
    // Checked first because a null generator on one side only would also count as different in the
    // comparison below.
    ASSERT_TRUE(a.distr()->gen() && b.distr()->gen());
    EXPECT_NE(a.distr()->gen(), b.distr()->gen());
}

TEST_F(SemxTest, FirstOfEqualExtremesWins) {
    Parsed parsed("int x = max(3,\n7,\n7);");
    EXPECT_EQ(parsed.item("x")->sym()->loc().line(), 2);
}

TEST_F(SemxTest, DistributionsShareTheirDistributionWithCopies) {
    // The second declaration starts from d instead of calling exp() again, so e has to print the
    // same parameters.
    Parsed parsed("time_distr d = exp(1sec); time_distr e = d;");
    EXPECT_EQ(parsed.value("e"), "exp(1.00)");
    EXPECT_TRUE(parsed.item("e")->sym()->isA("Distr"));
}

TEST_F(SemxTest, FunctionErrors) {
    const ErrorCase cases[] = {
        {"int x = min();", "cfg.wkx:1: max() and min() functions need at least one argument\n"},
        {"int x = max([]);", "cfg.wkx:1: max() and min() functions need at least one argument\n"},
        {"int x = count(5);",
         "cfg.wkx:1: bad argument 1 for `count'; type `List' expected, got `int'\n"},
        {"size_distr d = unif(1KB);", "cfg.wkx:1: `unif' expected 2 arguments, got 1\n"},
        // the count comes before any argument is read
        {"time_distr d = exp();", "cfg.wkx:1: `exp' expected 1 arguments, got 0\n"},
        {"int_distr d = const();", "cfg.wkx:1: `const' expected 1 arguments, got 0\n"},
        {"int_distr d = zipf(1.5);",
         "cfg.wkx:1: invalid type `float' for argument #1 in `zipf'; integer expected\n"},
        {"int_distr d = seq(\"a\");",
         "cfg.wkx:1: invalid type `string' for argument #1 in `seq'\n"},
        {"time_distr d = exp(\n2sec, 1);", "cfg.wkx:1: `exp' expected 1 arguments, got 2\n"},
        {"int x = foo(1);",
         "cfg.wkx:1: unknown function, distribution, or popularity model `foo'\n"},
        {"int x = foo();",
         "cfg.wkx:1: unknown function, distribution, or popularity model `foo'\n"},
        {"int x = foo(\"a\");", "cfg.wkx:1: invalid type `string' for argument #1 in `foo'\n"},
        {"int x = foo(1,\n\"a\");", "cfg.wkx:2: invalid type `string' for argument #2 in `foo'\n"},
        // a time word before "(" names a function too
        {"int x = sec(1);",
         "cfg.wkx:1: unknown function, distribution, or popularity model `sec'\n"},
        {"int x = int(3e9);",
         "cfg.wkx:1: integer overflow as a result of `conversion to int' (|3e+09| > "
         "2147483647)\n"},
        {"int x = int();", "cfg.wkx:1: `int' expected 1 arguments, got 0\n"},
        {"int x = undef(1);", "cfg.wkx:1: `undef' expected 0 arguments, got 1\n"},
        {"uniq_id u = uniqId(1);", "cfg.wkx:1: `uniqId' expected 0 arguments, got 1\n"},
        {"size_distr d = unif(8KB, 1KB);", "cfg.wkx:1: bad parameters for `unif' distribution\n"},
        {"time_distr d = logn(0sec, 1sec);", "cfg.wkx:1: bad parameters for `logn' distribution\n"},
        {"int_distr d = zipf(0);", "cfg.wkx:1: bad parameters for `zipf' distribution\n"},
        {"PopDistr p = popZipf(0);", "cfg.wkx:1: bad parameters for `popZipf' popularity model\n"},
        {"PopDistr p = popUnif(1);", "cfg.wkx:1: `popUnif' expected 0 arguments, got 1\n"},
        {"rate_distr d = const(1/sec);",
         "cfg.wkx:1: invalid type `rate' for argument #1 in `const'\n"},
        {"size_distr d = table(\"a\");", "cfg.wkx:1: `table' expected 2 arguments, got 1\n"},
        {"size_distr d = table(1, \"size\");",
         "cfg.wkx:1: bad argument 1 for `table'; type `string' expected, got `int'\n"},
        {"size_distr d = table(\"none.tbl\", \"size\");",
         "loading distribution pdf from 'none.tbl'...\n"
         "error: cannot open 'none.tbl': (s2) No such file or directory\n"
         "cfg.wkx:1: failed to load the table with `size' distribution from `none.tbl'\n"},
        {"Bench B;\nint n = clientHostCount(B);",
         "cfg.wkx:2: clientHostCount() failed: peak_req_rate is not set for the bench\n"},
        {"int n = clientHostCount(1);",
         "cfg.wkx:1: bad argument 1 for `clientHostCount'; type `Bench' expected, got `int'\n"},
        {"Bench B;\nTamber4As s;\naddr[] a = proxyAddrs(s, B);",
         "cfg.wkx:3: proxyAddrs() call failed: address scheme does not support proxy-side "
         "addresses\n"},
        {"Bench B;\naddr[] a = robotAddrs(B, B);",
         "cfg.wkx:2: bad argument 1 for `robotAddrs'; type `AddrScheme' expected, got `Bench'\n"},
        {"Kestrel4As s;\naddr[] a = robotAddrs(s);",
         "cfg.wkx:2: `robotAddrs' expected 2 arguments, got 1\n"},
    };
    for (const ErrorCase &c : cases)
        EXPECT_CFG_ERROR(c.text, c.stderrText) << c.text;
}

// Runs the address functions on a bench with enough values set for them to succeed; the error
// table above has a bench without a peak rate.
TEST_F(SemxTest, BenchFunctions) {
    Parsed parsed("Bench B = {\n"
                  "    peak_req_rate = 1000/sec;\n"
                  "    client_side = { max_host_load = 400/sec; max_agent_load = 400/sec;\n"
                  "                    addr_mask = '127.1.0.0'; };\n"
                  "};\n"
                  "Kestrel4As s = { agents_per_addr = 1; };\n"
                  "int n = clientHostCount(B);\n"
                  "addr[] robots = robotAddrs(s, B);\n");
    // A peak of 1000/sec at 400/sec per host needs 2.5 hosts, which is rounded up to 3.
    EXPECT_EQ(parsed.value("n"), "3");
    // three hosts, one robot each, in blocks of one third octet
    EXPECT_EQ(parsed.value("robots"), "['127.1.0-2.1/24']");
    // The result has to be the range-holding array type, which is why it prints as one compact
    // entry instead of three addresses.
    EXPECT_TRUE(dynamic_cast<const WkxNetAddrArraySym *>(parsed.item("robots")->sym()));
}

// Parses uniqId() calls in a process without identifiers yet, then fixes the
// space as the programs do; the exit code tells what went wrong.
int uniqIdsAfterSpace() {
    // These statics belong to the whole process. Overwriting them puts it back into the state
    // before any identifier exists, so this function must not run in the main test process.
    TheSessionId = UniqId();
    UniqId::TheSpace = 0;
    Parsed parsed("uniq_id a = uniqId(); uniq_id b = a; uniq_id c = uniqId();");
    // Parsing may only note that identifiers are wanted. A positive counter means that one was
    // already taken.
    if (TheSessionId.counter() > 0)
        return 1; // made before the space was known
    // The order is fixed: the space first, then the substitution, since the identifiers made by
    // substUniques() carry the space as their first field, here 00000007.
    UniqId::Space(7);
    WkxSemx::substUniques();
    if (parsed.value("a") != "00000007.00000001:00000002")
        return 2;
    // b was copied from a before the identifier existed, and both must still end up with the same
    // one.
    if (parsed.value("b") != parsed.value("a"))
        return 3;
    // The second uniqId() call gets a later number than the first, 4 after 2, within the same
    // space and session.
    return parsed.value("c") == "00000007.00000001:00000004" ? 0 : 4;
}

// The child process keeps the overwritten statics away from other tests. Its exit code is the
// function's result, so a failure reports 1 to 4 according to the step that went wrong.
TEST_F(SemxTest, UniqIdWaitsForTheIdentifierSpace) {
    // UniqId::Space would fail its assertion after an identifier was made
    EXPECT_EXIT(std::exit(uniqIdsAfterSpace()), testing::ExitedWithCode(0), "");
}

TEST_F(SemxTest, UniqIdCopiesKeptByUseSeeTheIdentifier) {
    // use() copies R while its world member is still waiting for an identifier, so the copy has to
    // be reached by the later substitution as well.
    Parsed parsed("Robot R = { world = uniqId(); };\nuse(R);");
    WkxSemx::substUniques();
    ASSERT_EQ(WkxSemx::TheAgents.count(), 1);
    const std::string kept = parsed.value("R.world");
    // Only the shape is checked, three groups of eight hex digits, because the numbers depend on
    // what ran earlier in the process. The expression has to match the whole string.
    EXPECT_TRUE(std::regex_match(kept, std::regex("[0-9a-f]{8}\\.[0-9a-f]{8}:[0-9a-f]{8}")))
        << kept;
    std::ostringstream os;
    WkxSemx::TheAgents[0]->print(os, "");
    // The kept agent must show the very same identifier as the variable, not merely one of the
    // right shape.
    EXPECT_NE(os.str().find("world = " + kept + ";"), std::string::npos) << os.str();
}

// Agents, pipes and address maps accumulate over several use() calls, while the bench is a single
// slot that a later call replaces with a warning.
TEST_F(SemxTest, UseKeepsCopiesOfAgentsAndTheBench) {
    testing::internal::CaptureStderr();
    {
        // The inner block ends the parsed configuration before the checks, so what use() kept has
        // to survive without it.
        Parsed parsed("Bench B1;\n"
                      "Bench B2;\n"
                      "Robot R1; Robot R2; Robot R3; Server S; NetPipe P; AddrMap M;\n"
                      "use(R1, [R2, R3], B1);\n"
                      "use(B2, S, P, M);\n"
                      "R1.kind = \"late\";\n");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "cfg.wkx:5: warning: new bench selected with use()\n"
              "cfg.wkx:2: possible location of the new bench declaration\n"
              "cfg.wkx:1: possible location of the old bench declaration\n");
    // R1, the two robots inside the array, and S make four: arrays are taken apart and the order
    // of the arguments is kept, which puts the server at index 3.
    ASSERT_EQ(WkxSemx::TheAgents.count(), 4);
    EXPECT_EQ(WkxSemx::TheAgents[0]->type(), "Robot");
    EXPECT_EQ(WkxSemx::TheAgents[3]->type(), "Server");
    // kept copies do not see later changes
    EXPECT_EQ(Printed(*WkxSemx::TheAgents[0]).find("late"), std::string::npos);
    EXPECT_EQ(WkxSemx::TheNetPipes.count(), 1);
    EXPECT_EQ(WkxSemx::TheAddrMaps.count(), 1);
    ASSERT_TRUE(WkxSemx::TheBench);
    EXPECT_EQ(WkxSemx::TheBench->loc().line(), 2);
}

TEST_F(SemxTest, ScheduleAndWorkingSetProceduresFillTheStatics) {
    // Before any procedure call, -1 and an unknown time stand for limits that were not set.
    EXPECT_EQ(WkxSemx::TheWorkingSetCap, -1);
    EXPECT_FALSE(WkxSemx::TheWorkingSetLength.known());
    {
        // One configuration calls the four procedures with single entries and arrays mixed, and
        // ends before the statics are read.
        Parsed parsed("Phase p1 = { name = \"one\"; }; Phase p2 = { name = \"two\"; };\n"
                      "StatsSample s;\n"
                      "schedule(p1, [p2], s);\n"
                      "working_set_cap(100);\n"
                      "working_set_length(2min);\n"
                      "note_substitutes('10.0.0.1-2', ['10.0.1.1', '10.0.1.2']);\n");
    }
    // The phase inside the array follows the single one in call order. The stats sample in the
    // same call goes to a list of its own.
    ASSERT_EQ(WkxSemx::ThePhases.count(), 2);
    EXPECT_NE(Printed(*WkxSemx::ThePhases[0]).find("\"one\""), std::string::npos);
    EXPECT_NE(Printed(*WkxSemx::ThePhases[1]).find("\"two\""), std::string::npos);
    EXPECT_EQ(WkxSemx::TheStatsSamples.count(), 1);
    EXPECT_EQ(WkxSemx::TheWorkingSetCap, 100);
    EXPECT_EQ(WkxSemx::TheWorkingSetLength, Time(120, 0));
    // Here each argument forms one group and arrays stay whole, unlike in schedule(); the range in
    // the first group is not expanded either.
    ASSERT_EQ(WkxSemx::TheSubstGroups.count(), 2);
    EXPECT_EQ(Printed(*WkxSemx::TheSubstGroups[0]), "['10.0.0.1-2']");
    EXPECT_TRUE(WkxSemx::TheSubstGroups[1]->isA("addr[]"));

    // Clears the two minutes set above, so the next check cannot be met by an old value.
    WkxSemx::Reset();
    { Parsed parsed("working_set_length(0);"); }
    // The int 0 is accepted as a time and gives a known zero length, which is different from the
    // unknown length at the start. Other ints are refused, as the 5 in the procedure errors shows.
    EXPECT_EQ(WkxSemx::TheWorkingSetLength, Time(0, 0));
}

TEST_F(SemxTest, ClearFreesAgentsAndPhasesOnly) {
    testing::internal::CaptureStderr();
    {
        // Puts at least one entry into each static list and selects a bench, so the checks below
        // can tell emptied from kept.
        Parsed parsed("Robot R; NetPipe P; AddrMap M; Bench B; Phase p; StatsSample s;\n"
                      "use(R, P, M, B); schedule(p, s); note_substitutes('10.0.0.1-2');\n");
    }
    testing::internal::GetCapturedStderr();
    // Empties the lists of agents, pipes, address maps, phases and stats samples.
    WkxSemx::clear();
    EXPECT_EQ(WkxSemx::TheAgents.count(), 0);
    EXPECT_EQ(WkxSemx::TheNetPipes.count(), 0);
    EXPECT_EQ(WkxSemx::TheAddrMaps.count(), 0);
    EXPECT_EQ(WkxSemx::ThePhases.count(), 0);
    EXPECT_EQ(WkxSemx::TheStatsSamples.count(), 0);
    // Substitute groups and the bench outlive clear(), so code that runs after it can still read
    // them.
    EXPECT_EQ(WkxSemx::TheSubstGroups.count(), 1);
    EXPECT_TRUE(WkxSemx::TheBench);
}

TEST_F(SemxTest, ProcedureErrors) {
    const ErrorCase cases[] = {
        {"schedule(5);", "cfg.wkx:1: entry of type `int' cannot be scheduled\n"},
        {"Robot R;\nschedule([R]);", "cfg.wkx:1: entry of type `Robot' cannot be scheduled\n"},
        {"use(\n5);", "cfg.wkx:2: entry of type `int' in `use()' argument list\n"},
        {"working_set_cap(2.5);",
         "cfg.wkx:1: bad argument 1 for `working_set_cap'; type `int' expected, got `float'\n"},
        {"working_set_cap();", "cfg.wkx:1: `working_set_cap' expected 1 arguments, got 0\n"},
        {"working_set_length(5);",
         "cfg.wkx:1: bad argument 1 for `working_set_length'; type `time' expected, got "
         "`int'\n"},
        {"note_substitutes('10.0.0.1');",
         "cfg.wkx:1: entry of type `addr' in `note_substitutes()' argument list\n"},
        {"foo(1);", "cfg.wkx:1: unknown procedure call `foo'\n"},
    };
    for (const ErrorCase &c : cases)
        EXPECT_CFG_ERROR(c.text, c.stderrText) << c.text;
}

TEST_F(SemxTest, KnownTypes) {
    // A name may carry one _distr and one [] after a known base, as in size_distr[]. Repeating
    // either suffix, or leaving the base empty, makes it unknown. Case matters, and names that
    // appear only in messages or as member types, such as AddrScheme and Socket, cannot be
    // declared.
    const struct {
        const char *name;
        bool known;
    } cases[] = {
        {"bool", true},        {"uniq_id", true},    {"NetPipe", true},
        {"Robot[]", true},     {"time_distr", true}, {"size_distr[]", true},
        {"Kestrel4As", true},  {"int[][]", false},   {"Goal", false},
        {"Socket", false},     {"Dumper", false},    {"AddrScheme", false},
        {"HostsBased", false}, {"robot", false},     {"Robots", false},
        {"_distr", false},     {"", false},          {"int_distr_distr", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WkxSemx::isKnownType(c.name), c.known) << c.name;
}

TEST_F(SemxTest, KnownTypeNamesInTheirOrder) {
    // The list is compared by index, so a type inserted in the middle of TheKnownTypes has to go
    // into the same place here.
    const char *const expected[] = {
        "bool",        "int",        "float",      "time",         "size",       "rate",
        "bwidth",      "addr",       "string",     "uniq_id",      "Agent",      "Server",
        "Robot",       "Proxy",      "PopDistr",   "PopModel",     "Cache",      "Bench",
        "BenchSide",   "Saltire3As", "Saltire4As", "Tamber4As",    "Kestrel4As", "Rptmstat",
        "DnsResolver", "AddrMap",    "Mime",       "ObjLifeCycle", "Content",    "Phase",
        "StatsSample", "NetPipe"};
    // Fatal because the loop below indexes this array up to KnownTypeCount and would read past its
    // end if the lengths differed.
    ASSERT_EQ(std::size(expected), static_cast<size_t>(WkxSemx::KnownTypeCount));
    for (int i = 0; i < WkxSemx::KnownTypeCount; ++i)
        EXPECT_STREQ(WkxSemx::TheKnownTypes[i], expected[i]) << i;
}

// All declarations are parsed as one configuration, so this also shows that the default objects
// can exist side by side.
TEST_F(SemxTest, DeclarationsMakeDefaultObjects) {
    // the types with a default object get an empty record of their own type
    const char *const records[] = {
        "Rptmstat",    "DnsResolver", "AddrMap", "Agent",     "Server",       "Robot",
        "Proxy",       "PopModel",    "Bench",   "BenchSide", "Saltire3As",   "Saltire4As",
        "Tamber4As",   "Kestrel4As",  "Cache",   "Mime",      "ObjLifeCycle", "Phase",
        "StatsSample", "Content",     "NetPipe"};
    // other known types start undefined
    const char *const others[] = {"bool",    "int",   "addr",       "uniq_id",     "PopDistr",
                                  "Robot[]", "int[]", "time_distr", "size_distr[]"};
    // Each record variable is named after its type with an r in front, for example "Robot
    // rRobot;", so a lookup can rebuild the name from the type alone.
    std::string text;
    for (const char *const type : records)
        text += std::string(type) + " r" + type + ";\n";
    // These names are numbered instead, because a type such as Robot[] cannot be part of a
    // variable name.
    int n = 0;
    for (const char *const type : others)
        text += std::string(type) + " u" + std::to_string(n++) + ";\n";
    Parsed parsed(text);
    for (const char *const type : records) {
        const SymTblItem *const item = parsed.item(std::string("r") + type);
        ASSERT_TRUE(item) << type;
        EXPECT_EQ(item->typeName(), type);
        ASSERT_TRUE(item->sym()) << type;
        EXPECT_EQ(item->sym()->type(), type);
        EXPECT_TRUE(item->sym()->isA("Rec")) << type;
    }
    // Starts again from zero so that the second walk over the array produces the same names, u0
    // onwards, as the declarations.
    n = 0;
    for (const char *const type : others) {
        const SymTblItem *const item = parsed.item("u" + std::to_string(n++));
        ASSERT_TRUE(item) << type;
        EXPECT_EQ(item->typeName(), type);
        // The variable exists with its type but holds no symbol at all, which is how undefined is
        // represented.
        EXPECT_EQ(item->sym(), nullptr) << type;
    }
    // Samples of what default objects contain: a member without a default prints as undef(), a
    // nested record is there with its own defaults, and an address scheme already knows its kind.
    EXPECT_EQ(parsed.value("rRobot.kind"), "undef()");
    EXPECT_EQ(parsed.value("rRobot.socket.nagle"), "false");
    EXPECT_EQ(parsed.value("rKestrel4As.kind"), "\"Kestrel-4\"");
}

TEST_F(SemxTest, UnknownTypesStopTheDeclaration) {
    EXPECT_CFG_ERROR("Goal g;", "cfg.wkx:1: unknown type `Goal'\n");
    EXPECT_CFG_ERROR("\nSocket s;", "cfg.wkx:2: unknown type `Socket'\n");
    // A second pair of brackets is already stopped by the grammar, so the error is about syntax
    // and the type name is never looked up.
    EXPECT_CFG_ERROR("Robot[][] r;", "cfg.wkx:1: syntax error near `['\n");
}

} // namespace
