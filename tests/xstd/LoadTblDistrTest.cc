// Loading distribution table files: the tables made and every message of the loader.
#include "xstd/LoadTblDistr.h"

#include "xstd/DistrBin.h"
#include "xstd/String.h"
#include "xstd/TblDistr.h"
#include "xstd/TblDistrBin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string dataPath(const char *name) {
    // TYXA_TEST_DATA must be defined when this is compiled, as a string naming the fixture
    // directory.
    return std::string(TYXA_TEST_DATA) + "/" + name;
}

struct Loaded {
    // Null when the load failed, so tests must check it before they look into the table.
    std::unique_ptr<TblDistr> distr;
    std::string err; // what went to the error stream
};

Loaded load(const std::string &path, const char *typeName = "size") {
    // Capturing has to start before the load, as the loader writes its first message before it
    // reports any result.
    testing::internal::CaptureStderr();
    Loaded loaded;
    loaded.distr = LoadTblDistr(String(path.c_str()), String(typeName));
    loaded.err = testing::internal::GetCapturedStderr();
    return loaded;
}

// A table of value bins 0, 1, ... with the given contributions, too big to keep as a fixture.
std::string writeBigTable(const char *name, const std::vector<std::pair<int, const char *>> &runs) {
    const std::string path = name;
    // The path is relative, so the table lands in the working directory. The stream is closed when
    // the function returns, so the file is complete before a test loads it.
    std::ofstream out(path);
    out << "size_distr s = {\n";
    // The value runs on from one run to the next, so no two bins overlap: runs of 5854 and 146
    // bins give the values 0 to 5853 and 5854 to 5999.
    int value = 0;
    for (const auto &run : runs) {
        for (int i = 0; i < run.first; ++i)
            out << value++ << ' ' << run.second << '\n';
    }
    out << "}\n";
    return path;
}

// The loader prints this line first in every case tested here, even when the file cannot be
// opened, so the expected error text starts with it.
std::string startLine(const std::string &path) {
    return "loading distribution pdf from '" + path + "'...\n";
}

} // namespace

TEST(LoadTblDistrTest, LoadsTablesAndReportsTheirIndex) {
    struct Case {
        const char *file;
        const char *message; // after the file name
        // Counts bins, not index entries. In tbl-comments.tbl two bins of weights 1 and 2 take 3
        // entries; in tbl-wild-card.tbl the weights 30, 30 and 40 reduce to 3, 3 and 4, which
        // makes 10.
        int bins;
    };
    const std::vector<Case> cases = {
        {"tbl-two-halves.tbl", ":4: loaded `s' idx entries: 2 idx depth: 1", 2},
        {"tbl-comments.tbl", ":8: loaded `replySizes' idx entries: 3 idx depth: 1", 2},
        {"tbl-wild-card.tbl", ":6: loaded `s' idx entries: 10 idx depth: 1", 3},
        {"tbl-extras.tbl", ":4: loaded `s' idx entries: 10240 idx depth: 2", 2},
        {"tbl-no-close.tbl", ":5: loaded `s' idx entries: 3 idx depth: 1", 3},
        {"tbl-longest-line.tbl", ":3: loaded `s' idx entries: 1 idx depth: 1", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dataPath(c.file);
        const Loaded loaded = load(path);
        ASSERT_TRUE(loaded.distr);
        // The whole error stream is compared, so an additional warning would fail the test as
        // well.
        EXPECT_EQ(startLine(path) + path + c.message + "\n", loaded.err);
        EXPECT_EQ(c.bins, loaded.distr->binCount());
    }
}

TEST(LoadTblDistrTest, TwoHalves) {
    const Loaded loaded = load(dataPath("tbl-two-halves.tbl"));
    ASSERT_TRUE(loaded.distr);
    const TblDistr &t = *loaded.distr;
    EXPECT_EQ(String("s"), t.name());
    ASSERT_EQ(2, t.binCount());
    EXPECT_EQ(0.5, t.bin(0).probability());
    EXPECT_EQ(0.5, t.bin(1).probability());
    // The draws are random, but the check holds for any sequence: a bin of a single value can only
    // yield that value.
    for (int i = 0; i < 100; ++i) {
        const double v = loaded.distr->trial();
        ASSERT_TRUE(v == 1 || v == 2) << v;
    }
}

TEST(LoadTblDistrTest, CommentsUnitsAndDroppedBins) {
    const Loaded loaded = load(dataPath("tbl-comments.tbl"));
    ASSERT_TRUE(loaded.distr);
    const TblDistr &t = *loaded.distr;
    // The dropped bin takes no index, so the range from 5 to 7 is bin 1.
    ASSERT_EQ(2, t.binCount());
    // "1KB" reads 1; "3 0" is dropped
    EXPECT_EQ(1, t.bin(0).minBound().value());
    EXPECT_EQ(1, t.bin(0).weight());
    EXPECT_EQ(5, t.bin(1).minBound().value());
    EXPECT_EQ(7, t.bin(1).supBound().value());
    EXPECT_EQ(2, t.bin(1).weight());
}

TEST(LoadTblDistrTest, WildCardTakesWhatTheTotalLeaves) {
    const Loaded loaded = load(dataPath("tbl-wild-card.tbl"));
    ASSERT_TRUE(loaded.distr);
    const TblDistr &t = *loaded.distr;
    ASSERT_EQ(3, t.binCount());
    // The weights add up to 100: the two plain bins take 60 and the wild card gets the remaining
    // 40.
    EXPECT_EQ(30, t.bin(0).weight());
    EXPECT_EQ(30, t.bin(1).weight());
    // added last, after the bins that follow it in the file
    EXPECT_EQ(3, t.bin(2).minBound().value());
    EXPECT_EQ(10, t.bin(2).supBound().value());
    EXPECT_EQ(40, t.bin(2).weight());
}

TEST(LoadTblDistrTest, OpenRangesStartWhereThePreviousBinEnded) {
    const Loaded loaded = load(dataPath("tbl-no-close.tbl"));
    ASSERT_TRUE(loaded.distr);
    const TblDistr &t = *loaded.distr;
    ASSERT_EQ(3, t.binCount());
    // The first bin has no predecessor, so it starts at 0. A bin for the single value 25 spans 25
    // to 26, and although it is dropped for its zero contribution, the next open range still
    // starts at its end.
    EXPECT_EQ(0, t.bin(0).minBound().value());
    EXPECT_EQ(10, t.bin(1).minBound().value());
    EXPECT_EQ(20, t.bin(1).supBound().value());
    // after the dropped value bin 25
    EXPECT_EQ(26, t.bin(2).minBound().value());
    EXPECT_EQ(30, t.bin(2).supBound().value());
}

TEST(LoadTblDistrTest, UnlikelyBinGoesToTheExtrasTable) {
    const Loaded loaded = load(dataPath("tbl-extras.tbl"));
    ASSERT_TRUE(loaded.distr);
    const TblDistr &t = *loaded.distr;
    EXPECT_EQ(2, t.depth());
    // In the main table a nested table bin stands in place of the unlikely bin, whose own bounds
    // are found in extras(). The assertion on extras() keeps the last line from dereferencing
    // null.
    ASSERT_TRUE(dynamic_cast<const TblDistrBin *>(&t.bin(1)));
    ASSERT_TRUE(t.extras());
    EXPECT_EQ(2, t.extras()->bin(0).minBound().value());
}

TEST(LoadTblDistrTest, ErrorsFailTheLoad) {
    struct Case {
        const char *file;
        const char *message; // after the file name
        // The type the caller asks for decides which header is accepted: "size" wants `size_distr'
        // and "num" wants `num_distr'. That is why tbl-header-type.tbl appears twice with
        // different messages.
        const char *typeName = "size";
    };
    // The number after the file name is the line the loader had reached. It is 0 for an empty
    // file, because no line was read.
    const std::vector<Case> cases = {
        {"tbl-empty-file.tbl", ":0: malformed or missing header line for a table distribution"},
        {"tbl-header-words.tbl", ":1: malformed or missing header line for a table distribution"},
        {"tbl-header-type.tbl", ":1: expected `size_distr', got `time_distr'"},
        {"tbl-header-type.tbl", ":1: expected `num_distr', got `time_distr'", "num"},
        {"tbl-header-equals.tbl", ":1: expected `=', got `:'"},
        {"tbl-header-brace.tbl", ":1: expected `{', got `('"},
        {"tbl-syntax.tbl", ":3: syntax error, expected `<min:max> <contribution>'"},
        {"tbl-not-number.tbl", ":3: expected a number, got `abc'"},
        {"tbl-not-finite.tbl", ":3: expected a number, got `inf'"},
        {"tbl-wild-no-number.tbl", ":3: expected a number, got `'"},
        {"tbl-min-max.tbl", ":2: min must be smaller than max"},
        {"tbl-overlap.tbl", ":4: bin overlaps with earlier bin(s)\n\t 0:10\t 0\n\t 10:20\t 0"},
        {"tbl-two-wild-cards.tbl", ":4: only one wild card per pdf is allowed"},
        {"tbl-wild-no-total.tbl",
         ":3: wild card entry requires total contribution field (e.g., '*/100')"},
        {"tbl-wild-exceeded.tbl",
         ":5: specified total contribution of 100 is less than actual contribution of 120"},
        {"tbl-empty.tbl", ":2: : error: empty pdf declaration"},
        {"tbl-header-eof.tbl", ":2: : error: empty pdf declaration"},
        {"tbl-sum-too-large.tbl", ":3: sum of contributions is too large"},
        {"tbl-long-line.tbl", ":2: line is longer than 8191 characters"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dataPath(c.file);
        const Loaded loaded = load(path, c.typeName);
        EXPECT_FALSE(loaded.distr);
        EXPECT_EQ(startLine(path) + path + c.message + "\n", loaded.err);
    }
}

TEST(LoadTblDistrTest, RefusesTablesWithTooManyBins) {
    struct Case {
        std::string path;
        const char *message;
    };
    const std::vector<Case> cases = {
        {writeBigTable("tbl-too-many-bins.tbl", {{10241, "1"}}),
         ":10242: too many bins for a table distribution (at most 10240)"},
        // weights whose selector would outgrow its index
        {writeBigTable("tbl-index-too-large.tbl", {{5854, "1.01"}, {146, "0.6"}}),
         ":6002: too many bins for a table distribution (its index would need more than 10240 "
         "entries)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const Loaded loaded = load(c.path);
        EXPECT_FALSE(loaded.distr);
        EXPECT_EQ(startLine(c.path) + c.path + c.message + "\n", loaded.err);
    }
}

// every bin is checked against all earlier ones; a full table must not take quadratic time
TEST(LoadTblDistrTest, LoadsAFullTable) {
    // A table exactly at the limit must still load. With equal weights each bin needs one index
    // entry, so both counts equal the limit.
    const std::string path = writeBigTable("tbl-full.tbl", {{TblDistr::TheIdxLmt, "1"}});
    const Loaded loaded = load(path);
    ASSERT_TRUE(loaded.distr);
    EXPECT_EQ(loaded.distr->binCount(), TblDistr::TheIdxLmt);
    EXPECT_EQ(loaded.distr->idxEntries(), TblDistr::TheIdxLmt);
}

TEST(LoadTblDistrTest, MissingFile) {
    const std::string path = dataPath("no-such-table.tbl");
    const Loaded loaded = load(path);
    EXPECT_FALSE(loaded.distr);
    // No line has been read, so the message carries the system error in place of a line number; 2
    // is ENOENT.
    EXPECT_EQ(startLine(path) + "error: cannot open '" + path +
                  "': (s2) No such file or directory\n",
              loaded.err);
}

TEST(LoadTblDistrDeathTest, FileNameMustBeSet) {
    // An unset file name is a caller's mistake and aborts, unlike a missing file, which gives a
    // null table and a message.
    EXPECT_DEATH(LoadTblDistr(String(), String("size")), "assertion failed: 'fname'");
}
