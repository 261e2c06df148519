/*
 * Drives the parser with stub actions: each reduction logs its rule number and returns a TreeSym
 * whose text is put together from the right-hand side, so the text shows how the input was
 * grouped. Assignments, calls and declarations also add a line to TheEvents. parse() empties both
 * logs and runs lexer and parser over a string; tree() wraps an expression into an assignment to x
 * and returns the assigned text. The tests compare trees, events, rule numbers and error output.
 * The logs are globals and describe the latest parse() only.
 */
#include "wkx/WkxParser.h"
#include "wkx/WkxLexer.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Stub semantics: every reduction builds a node holding a text that shows the
// tree shape; statements append what they did to TheEvents.
class TreeSym : public SynSym {
public:
    explicit TreeSym(std::string aText) : SynSym("Tree"), theText(std::move(aText)) {}

    std::ostream &print(std::ostream &os, const String &) const override { return os << theText; }

private:
    std::string theText;
};

// Statement effects in the order of the reductions. The inner assignment of "Robot R = { a = 1;
// };" therefore comes before the "init" entry of R itself.
std::vector<std::string> TheEvents;
std::vector<int> TheReductions;
// EXPECT_EXIT runs its statement in a child process, whose TheReductions the test cannot read.
// With this flag on, the rule numbers go to stderr, where the expected pattern can match them.
bool TheReductionsToStderr = false;

std::string text(const std::unique_ptr<SynSym> &sym) {
    std::ostringstream os;
    sym->print(os, "");
    return os.str();
}

// Builds the text for one reduction of rule n, rhs[0] being the leftmost symbol. Operands are
// reduced before their operator, so in 1 + 2 * 3 the product becomes "(2 * 3)" first and is then
// the right operand in "(1 + (2 * 3))". The case numbers are the indexes of the shapes table in
// the last test.
std::string treeText(const int n, std::unique_ptr<SynSym> *rhs) {
    const auto t = [rhs](int i) { return text(rhs[i]); };
    // A list that is still empty gets no separator, which is why "f(, a)" comes out as "f(a)".
    const auto joined = [](const std::string &a, const std::string &b) {
        return a.empty() ? b : a + ", " + b;
    };
    switch (n) {
    case 13:
        return "{}";
    case 15:
        return t(0) + " " + t(1);
    case 18:
        return t(0) + "." + t(2);
    case 19:
        TheEvents.push_back(t(0) + " = " + t(2));
        return "";
    case 31:
        return "(" + t(0) + " " + t(1) + ")";
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 66:
        return "(" + t(0) + " " + t(1) + " " + t(2) + ")";
    case 41:
        // Grouping parentheses add nothing of their own, as the operator inside already brings a
        // pair: "(1 + 2) * 3" gives "((1 + 2) * 3)".
        return t(1);
    case 44:
    case 72:
        return t(0) + ":" + t(2);
    case 47:
    case 77:
        return t(0) + "(" + t(2) + ")";
    case 48:
    case 64:
    case 68:
        return joined(t(0), t(2));
    case 63:
        return "[" + t(1) + "]";
    case 65:
    case 69:
        return joined(t(0), t(2) + ":" + t(4));
    case 67:
        TheEvents.push_back("[" + t(1) + "] = " + t(4));
        return "";
    case 74:
        TheEvents.push_back("call " + t(0) + "(" + t(2) + ")");
        return "";
    case 75:
        return t(0) + "[]";
    case 76:
        TheEvents.push_back("init " + t(0) + " = " + t(2));
        return "";
    }
    const int len = WkxParser::RuleLength(n);
    // A declaration with a value is logged by rule 76 and reaches rule 10 with an empty text, so
    // only rule 9 has to add an entry here.
    if (n == 9) // a declaration without a value
        TheEvents.push_back("decl " + t(0));
    // Single-symbol rules hand the text up unchanged, so the chain 51, 22 keeps the literal "1".
    // The longer and empty rules that get here, such as statement sequences, have no text.
    return len == 1 ? t(0) : std::string();
}

// The semantics table holds plain function pointers that receive only the right-hand side, so the
// rule number has to be built into each function as its template argument.
template <int N> std::unique_ptr<SynSym> stub(std::unique_ptr<SynSym> *rhs) {
    TheReductions.push_back(N);
    if (TheReductionsToStderr)
        std::cerr << "reduce " << N << std::endl;
    return std::make_unique<TreeSym>(treeText(N, rhs));
}

// Puts stub<n> at index n for each number below RuleCount, so the table follows the parser's rule
// numbering. Index 0 is filled as well, although the rules are counted from 1.
template <int... N> WkxParser::Semantics stubs(std::integer_sequence<int, N...>) {
    return WkxParser::Semantics{{&stub<N>...}, nullptr, nullptr};
}

const WkxParser::Semantics TheStubs =
    stubs(std::make_integer_sequence<int, WkxParser::RuleCount>());

// true when accepted; failures end the process
bool parse(const std::string &code) {
    TheEvents.clear();
    TheReductions.clear();
    std::istringstream is(code);
    // The death tests expect this name in front of the line number, as in "t:1:".
    WkxLexer lexer(is, "t");
    WkxParser parser(lexer, TheStubs);
    return parser.parse();
}

// the tree of the expression assigned to x
std::string tree(const std::string &expr) {
    EXPECT_TRUE(parse("x = " + expr + ";"));
    // A function that returns a value cannot use the ASSERT macros, so a missing event is only
    // recorded here and the next line guards the access. substr(4) there drops "x = ".
    EXPECT_EQ(TheEvents.size(), 1u) << expr;
    return TheEvents.empty() ? "" : TheEvents[0].substr(4);
}

// a regular expression matching the text literally
std::string literally(const std::string &text) {
    std::string re;
    for (const char c : text) {
        // Unescaped, the two stars in "near `**'" would be read as repetition instead of as
        // themselves.
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            re += '\\';
        re += c;
    }
    return re;
}

} // namespace

TEST(WkxParserTest, OperatorsGroupByPrecedenceAndAssociativity) {
    // Each row pairs a source expression with its tree, every operator and its operands in one
    // pair of parentheses. ^ shares the level of *, so 2 * 3 ^ 2 is (2 * 3) ^ 2, and ** binds
    // looser than +, so 2 ** 3 + 1 has 3 + 1 on its right.
    const std::pair<const char *, const char *> cases[] = {
        // multiplicative over additive; one level for * / ^, left-associative
        {"1 + 2 * 3", "(1 + (2 * 3))"},
        {"a - b - c", "((a - b) - c)"},
        {"a - b + c", "((a - b) + c)"},
        {"a ^ b * c", "((a ^ b) * c)"},
        {"a * b ^ c", "((a * b) ^ c)"},
        {"2 * 3 ^ 2", "((2 * 3) ^ 2)"},
        {"a / b * c", "((a / b) * c)"},
        {"a * b + c * d", "((a * b) + (c * d))"},
        // then ^^, &&, ||, each left-associative
        {"a + b ^^ c", "((a + b) ^^ c)"},
        {"a ^^ b && c", "((a ^^ b) && c)"},
        {"a && b || c ^^ d", "((a && b) || (c ^^ d))"},
        {"a || b && c", "(a || (b && c))"},
        {"a || b || c", "((a || b) || c)"},
        {"a && b && c", "((a && b) && c)"},
        {"a ^^ b ^^ c", "((a ^^ b) ^^ c)"},
        // ** and .. bind loosest of the binary operators
        {"2 ** 3 + 1", "(2 ** (3 + 1))"},
        {"R ** 3", "(R ** 3)"},
        {"1 .. 5", "(1 .. 5)"},
        {"a || b .. c", "((a || b) .. c)"},
        // a unary operator applies to the whole expression to its right
        {"-1 + 2", "(- (1 + 2))"},
        {"!a && b", "(! (a && b))"},
        {"+a * b", "(+ (a * b))"},
        {"-1 .. 5", "(- (1 .. 5))"},
        {"2 * -3 + 1", "(2 * (- (3 + 1)))"},
        {"- - 1", "(- (- 1))"},
        {"(-1) + 2", "((- 1) + 2)"},
        {"(1 + 2) * 3", "((1 + 2) * 3)"},
        {"a * (b - c)", "(a * (b - c))"},
        // operands of every kind
        {"5/sec", "(5 / sec)"},
        {"2 * 5sec", "(2 * 5sec)"},
        {"10% + 1.5 + 64KB", "((10% + 1.5) + 64KB)"},
        {"true && off", "(true && off)"},
        {"'10.0.0.1' ** 2", "(10.0.0.1 ** 2)"},
        {"\"text\"", "text"},
        {"nmt + const(0sec)", "(nmt + const(0sec))"},
        {"lmt - now", "(lmt - now)"},
        {"S.addresses", "S.addresses"},
        {"a.b.c * 2", "(a.b.c * 2)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tree(c.first), c.second) << c.first;
}

TEST(WkxParserTest, CallsArraysAndLists) {
    // An empty place before the first comma is accepted and dropped, so "[ , a ]" equals "[a]",
    // whereas a comma before the closing bracket is a syntax error.
    const std::pair<const char *, const char *> cases[] = {
        {"f()", "f()"},
        {"f(1, 2 + 3)", "f(1, (2 + 3))"},
        {"f(, a)", "f(a)"},
        {"norm(250ms, 50ms)", "norm(250ms, 50ms)"},
        {"max(f(1), [2, 3])", "max(f(1), [2, 3])"},
        // the time unit word min names the built-in function before "("
        {"min(1, 2)", "min(1, 2)"},
        {"min (3sec)", "min(3sec)"},
        {"max(min(1), 2) * min", "(max(min(1), 2) * min)"},
        {"[]", "[]"},
        {"[1, 2: 50%, 3]", "[1, 2:50%, 3]"},
        {"[ , a ]", "[a]"},
        {"[a: 65%, b]", "[a:65%, b]"},
        {"[[1, 2], 3]", "[[1, 2], 3]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tree(c.first), c.second) << c.first;
}

TEST(WkxParserTest, StatementsActInSourceOrder) {
    const std::pair<const char *, std::vector<std::string>> cases[] = {
        {"", {}},
        {";;", {}},
        {"int[] a;", {"decl int[] a"}},
        {"Robot R;", {"decl Robot R"}},
        {"int R.x;", {"decl int R.x"}},
        {"int x = 5;", {"init int x = 5"}},
        {"x = 1; y = 2;", {"x = 1", "y = 2"}},
        {"a.b = 1;", {"a.b = 1"}},
        {"f(1, 2);", {"call f(1, 2)"}},
        {"use(S, [R1, R2]);", {"call use(S, [R1, R2])"}},
        {"f();", {"call f()"}},
        {"x = f(1);", {"x = f(1)"}},
        {"[a, b: 25%] = 1;", {"[a, b:25%] = 1"}},
        {"[a: 70%, b: 30%] = '10.0.1.1-10';", {"[a:70%, b:30%] = 10.0.1.1-10"}},
        {"{ x = 1; } y = 2;", {"x = 1", "y = 2"}},
        {"{ { x = 1; } }", {"x = 1"}},
        {"Robot R = { kind = \"client\"; };", {"kind = client", "init Robot R = {}"}},
        {"Phase p = { goal.duration = 2min; };", {"goal.duration = 2min", "init Phase p = {}"}},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(parse(c.first)) << c.first;
        EXPECT_EQ(TheEvents, c.second) << c.first;
    }
}

TEST(WkxParserTest, ActionsRunAtReductionTime) {
    // a declaration takes effect before its block is read, so the block's
    // assignments see it; the block opens once the token after "{" is read
    EXPECT_TRUE(parse("Robot R = { a = 1; };"));
    // In groups: 73 reads the type, 17 16 15 the declared name, 20 opens the block, 17 16 70 51 22
    // 19 is a = 1, 11 7 5 makes it a statement, 1 4 3 ends the block's code, 14 13 30 turns the
    // block into an expression, and the rest finishes the outer statement and the input. Rule 1,
    // the empty sequence, comes after the statement, so sequences are built from the right.
    const std::vector<int> expected = {73, 17, 16, 15, 20, 17, 16, 70, 51, 22, 19, 11, 7, 5,
                                       1,  4,  3,  14, 13, 30, 76, 10, 8,  5,  1,  4,  3};
    EXPECT_EQ(TheReductions, expected);
}

// As a sequence is built from its last statement backwards, each finished statement stays on the
// stack until the input ends. 4000 of them fit under the limit of 4096 symbols, which the test
// with 5000 runs into.
TEST(WkxParserTest, StackHoldsFourThousandStatements) {
    std::string code;
    for (int i = 0; i < 4000; ++i)
        code += "x = 1;\n";
    EXPECT_TRUE(parse(code));
}

TEST(WkxParserDeathTest, SyntaxErrorsShowTheTokenAndItsLocation) {
    const std::pair<const char *, const char *> cases[] = {
        // comparisons lex but have no rule
        {"x = 1 < 2;", "t:1: syntax error near `<'"},
        {"x = a >= b;", "t:1: syntax error near `>='"},
        // ** and .. do not associate
        {"x = a ** b ** c;", "t:1: syntax error near `**'"},
        {"x = a ** b .. c;", "t:1: syntax error near `..'"},
        {"x = a .. b .. c;", "t:1: syntax error near `..'"},
        {"x = 1..5;", "t:1: syntax error near `.'"},
        // a comma before the closing bracket
        {"x = [a, ];", "t:1: syntax error near `]'"},
        {"f(a, );", "t:1: syntax error near `)'"},
        {"R;", "t:1: syntax error near `;'"},
        {"x = ;", "t:1: syntax error near `;'"},
        {"int x = ;", "t:1: syntax error near `;'"},
        {"x = 1 2;", "t:1: syntax error near `2'"},
        {"x = 1;\n}", "t:2: syntax error near `}'"},
        {"x = 1; */", "t:1: syntax error near `*/'"},
        {"# include \"a.wkx\"", "t:1: syntax error near `#'"},
        {"x =\n\n  + ;", "t:3: syntax error near `;'"},
        // at statement start a name before "(" calls a procedure, and min is no name
        {"min(1, 2);", "t:1: syntax error near `min'"},
        {"x = 5 min(1);", "t:1: syntax error near `min'"},
        // unrecognised input, the end of input and empty quotes have no spelling
        {"x = 10B;", "t:1: syntax error\n"},
        {"x = 1;\ny = $;", "t:2: syntax error\n"},
        {"x = \"abc\n;", "t:2: syntax error\n"},
        {"x = 1", "t:1: syntax error\n"},
        {"x = 1;\n{\n", "t:3: syntax error\n"},
        {"x = \"a\" \"\";", "t:1: syntax error\n"},
    };
    for (const auto &c : cases) {
        std::string expected = literally(c.second);
        // Rows for tokens without a spelling already end in a newline, to show that no "near"
        // follows; the others get it here.
        if (expected.back() != '\n')
            expected += '\n';
        EXPECT_EXIT(parse(c.first), ::testing::ExitedWithCode(255), "^" + expected + "$")
            << c.first;
    }
}

// Rules 51 and 22 would turn the 1 into an expression. Their absence from the first pattern shows
// that the parser looks at the next token before it reduces. In the second pattern both operands
// have been reduced, but ** itself has not.
TEST(WkxParserDeathTest, NoActionRunsOnAnUnexpectedToken) {
    // x becomes a known name when "=" is read; nothing reduces the 1 before "<"
    EXPECT_EXIT(
        {
            TheReductionsToStderr = true;
            parse("x = 1 < 2;");
        },
        ::testing::ExitedWithCode(255),
        "^reduce 17\nreduce 16\nreduce 70\nt:1: syntax error near `<'\n$");
    // the second ** is an error before the first one is reduced
    EXPECT_EXIT(
        {
            TheReductionsToStderr = true;
            parse("x = 1 ** 2 ** 3;");
        },
        ::testing::ExitedWithCode(255),
        "^reduce 17\nreduce 16\nreduce 70\nreduce 51\nreduce 22\nreduce 51\nreduce 22\n"
        "t:1: syntax error near `\\*\\*'\n$");
}

TEST(WkxParserDeathTest, TooManyStatementsInOneBlockEndTheRun) {
    std::string code = "{\n";
    for (int i = 0; i < 5000; ++i)
        code += "x = 1;\n";
    code += "}\n";
    EXPECT_EXIT(parse(code), ::testing::ExitedWithCode(255),
                "^t:[0-9]+: parsing stack grew suspiciously large \\(4096 symbols\\)\n$");
}

TEST(WkxParserTest, RulesHaveTheGrammarsShapes) {
    enum {
        // Symbol numbers as RuleLhs() reports them, counting up by one from 46, so Expression is
        // 61. The order of the names is part of the expectation: a new one in the middle shifts
        // all that follow.
        Code = 46,
        StatementSeq,
        Statement,
        SimpleStatement,
        BlockStatement,
        ExprStatement,
        DeclStatement,
        PureDecl,
        InitDecl,
        Assignment,
        Call,
        BlockOpen,
        BlockClose,
        Type,
        CtxName,
        Expression,
        KnownCtxName,
        KnownNames,
        Bool,
        Int,
        Num,
        Time,
        Size,
        Str,
        Qualif,
        ObjName,
        UnOper,
        Array,
        List
    };
    const int E = Expression;
    // rule number -> left side, right-hand length
    const std::pair<int, int> shapes[WkxParser::RuleCount] = {
        {0, 0},
        {StatementSeq, 0},
        {SimpleStatement, 0},
        {Code, 1},
        {StatementSeq, 2},
        {Statement, 2},
        {Statement, 1},
        {SimpleStatement, 1},
        {SimpleStatement, 1},
        {DeclStatement, 1},
        {DeclStatement, 1},
        {ExprStatement, 1},
        {ExprStatement, 1},
        {BlockStatement, 3},
        {BlockClose, 1},
        {PureDecl, 2},
        {CtxName, 1},
        {ObjName, 1},
        {ObjName, 3},
        {Assignment, 3},
        {BlockOpen, 1},
        {E, 1},
        {E, 1},
        {E, 1},
        {E, 1},
        {E, 1},
        {E, 1},
        {E, 1},
        {E, 1},
        {E, 1},
        {E, 1},
        {E, 2},
        {E, 3},
        {E, 3},
        {E, 3},
        {E, 3},
        {E, 3},
        {E, 3},
        {E, 3},
        {E, 3},
        {E, 3},
        {E, 3},
        {Array, 0},
        {Array, 1},
        {Array, 3},
        {List, 0},
        {List, 1},
        {E, 4},
        {List, 3},
        {Bool, 1},
        {Bool, 1},
        {Int, 1},
        {Num, 1},
        {Num, 1},
        {Time, 1},
        {Size, 1},
        {Str, 1},
        {Qualif, 1},
        {Qualif, 1},
        {Qualif, 1},
        {UnOper, 1},
        {UnOper, 1},
        {UnOper, 1},
        {E, 3},
        {Array, 3},
        {Array, 5},
        {E, 3},
        {Assignment, 5},
        {KnownNames, 3},
        {KnownNames, 5},
        {KnownCtxName, 1},
        {KnownNames, 1},
        {KnownNames, 3},
        {Type, 1},
        {Call, 4},
        {Type, 3},
        {InitDecl, 3},
        {E, 4}, // min(...): a time word before "(" names a function
    };
    // Entry 0 only keeps the index equal to the rule number, so the check starts at 1. A row left
    // out of the table would leave a zero pair at its end and fail here.
    for (int n = 1; n < WkxParser::RuleCount; ++n) {
        EXPECT_EQ(WkxParser::RuleLhs(n), shapes[n].first) << "rule " << n;
        EXPECT_EQ(WkxParser::RuleLength(n), shapes[n].second) << "rule " << n;
    }
    EXPECT_EQ(WkxParser::AcceptState, 3);
}
