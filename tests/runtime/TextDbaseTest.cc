// Text databases: lines kept, empty lines skipped, long lines cut, empty files refused.
#include "runtime/TextDbase.h"

#include "LoadTestUtil.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Each string is built from pointer and length, so a NUL inside a line is kept and compared.
std::vector<std::string> LinesOf(const TextDbase &tdb) {
    std::vector<std::string> lines;
    for (int i = 0; i < tdb.count(); ++i)
        lines.emplace_back(tdb.line(i), static_cast<size_t>(tdb.lineLen(i)));
    return lines;
}

TEST(TextDbaseTest, KeepsEachNonEmptyLine) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string longest(TextDbase::TheMaxLineLen, 'x');
    // Empty text loads successfully with no lines; only loadFile refuses that. A last line without
    // a newline still counts. The length 4 is needed because the literal contains a NUL, and a
    // line of exactly the maximum length is kept whole without a warning.
    const Case cases[] = {
        {"", {}},
        {"one\ntwo\n", {"one", "two"}},
        {"\n\none\n\n\ntwo", {"one", "two"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {longest + "\n" + longest, {longest, longest}},
    };
    for (const Case &c : cases) {
        std::istringstream in(c.text);
        TextDbase tdb;
        EXPECT_EQ(ConsoleOf([&] { EXPECT_TRUE(tdb.load(in, "in")); }), "");
        EXPECT_EQ(LinesOf(tdb), c.lines);
    }
}

TEST(TextDbaseTest, LongLinesAreCutWithOneWarning) {
    const std::string longest(TextDbase::TheMaxLineLen, 'x');
    const TestFile file("tdb-long",
                        "one\n" + longest + "yz\n\n" + longest + std::string(40000, 'w') + "\nend");
    const std::string &path = file.path();
    TextDbase tdb;
    EXPECT_EQ(ConsoleOf([&] { EXPECT_TRUE(tdb.loadFile(path.c_str())); }),
              "warning: text database `" + path +
                  "': 2 lines were longer than 16383 characters and cut to that length, the first "
                  "at line 2\n");
    EXPECT_EQ(LinesOf(tdb), (std::vector<std::string>{"one", longest, longest, "end"}));
}

TEST(TextDbaseTest, RefusedFilesSayWhy) {
    const TestFile emptyFile("tdb-empty", "");
    const TestFile blankFile("tdb-blank", "\n\n\n");
    const std::string &empty = emptyFile.path();
    const std::string &blank = blankFile.path();
    const std::string missing = testing::TempDir() + "tdb-not-there";
    const std::pair<std::string, std::string> cases[] = {
        {empty, "error: text database `" + empty + " appears to be empty\n"},
        {blank, "error: text database `" + blank + " appears to be empty\n"},
        {missing, "error: cannot load text database from `" + missing +
                      "; (s2) No such file or directory\n"},
    };
    for (const auto &c : cases) {
        TextDbase tdb;
        EXPECT_EQ(ConsoleOf([&] { EXPECT_FALSE(tdb.loadFile(c.first.c_str())); }), c.second);
    }
}

} // namespace
