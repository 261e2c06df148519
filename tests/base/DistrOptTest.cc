// Distribution option values: kinds, parameter types, and every message.
#include "OptTestUtil.h"

#include "base/DistrOpt.h"
#include "xstd/RndDistr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using opttest::parse;
using opttest::reported;

namespace {

const char *const Malformed = "distribution value (e.g., `exp(13KB)' or `norm:3sec,1sec' or "
                              "`table:/tmp/t,size') expected for the `--distr` option; got `";

// Joins a bare file name onto the data directory, which comes in as the macro TYXA_TEST_DATA and
// has to be something a std::string can be made from.
std::string dataPath(const char *name) {
    return std::string(TYXA_TEST_DATA) + "/" + name;
}

// The option keeps no distribution it makes: each test takes them over.
class DistrOptTest : public ::testing::Test {
protected:
    // parses into a fresh option of the value type; the distribution is ours afterwards
    opttest::Parsed parseAs(const char *valType, const char *value) {
        // The option lives just for this call, so the outcome has to be carried out through made
        // and reportText.
        DistrOpt opt(nullptr, "distr <distr>", "h", nullptr);
        opt.valType(valType);
        const auto r = parse(opt, "--distr", value);
        // Done even when the parse failed. The value of a fresh option is then null, so the
        // distribution of an earlier call is deleted and made ends up empty, which is what the
        // failure tests look for.
        made.reset(opt.value());
        // The option still points at the distribution that made now owns, so the report has to be
        // taken before anything resets made.
        reportText = reported(opt);
        return r;
    }

    std::unique_ptr<RndDistr> made;
    std::string reportText;
};

TEST_F(DistrOptTest, KindsAndParameters) {
    const struct {
        const char *valType;
        const char *value;
        const char *pdf;
        // In seconds for time and bytes for size: 1.5min is 90 and 13KB is 13 * 1024 = 13312. An
        // expected -1 here or in dev switches that check off.
        double mean;
        double dev;
    } cases[] = {
        {"time", "norm:3sec,1sec", "norm", 3.0, 1.0},
        {"time", "norm(3sec,1sec)", "norm", 3.0, 1.0},
        {"time", "exp:1.5min", "exp", 90.0, 90.0},
        {"time", "const:30msec", "const", 0.03, 0},
        {"time", "unif:1sec,3sec", "unif", 2.0, -1},
        {"size", "exp(13KB)", "exp", 13312, 13312},
        {"size", "exp:13KB", "exp", 13312, 13312},
        {"size", "unif:1KB,3KB", "unif", 2048, -1},
        {"num", "const:2.5", "const", 2.5, 0},
        {"num", "norm:-1,0.5", "norm", -1, 0.5},
        {"num", "unif:5,5", "unif", 5, -1},
        {"num", "logn:10,2", "logn", 10, 2},
        {"time", "logn:2sec,1sec", "logn", 2, 1},
        {"num", "zipf:10", "zipf", -1, -1},
        {"num", "zipf:10abc", "zipf", -1, -1},
        {"num", "seq:3", "seq", -1, -1},
        // the zipf and seq counts read the same with any value type
        {"", "seq(3)", "seq", -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const auto r = parseAs(c.valType, c.value);
        ASSERT_TRUE(r.ok) << r.err;
        EXPECT_EQ(r.err, "");
        // A null here must end the test, as the checks below dereference made.
        ASSERT_TRUE(made);
        EXPECT_STREQ(made->pdfName(), c.pdf);
        if (c.mean != -1) {
            // The tolerance grows with the mean: about 1e-9 for 0.03 sec, about 1.3e-5 for 13312
            // bytes.
            EXPECT_NEAR(made->mean(), c.mean, 1e-9 * (1 + std::abs(c.mean)));
        }
        if (c.dev != -1) {
            EXPECT_NEAR(made->stdDev(), c.dev, 1e-9 * (1 + std::abs(c.dev)));
        }
    }
}

TEST_F(DistrOptTest, DrawsFromAGeneratorOfItsOwn) {
    ASSERT_TRUE(parseAs("num", "unif:1,2").ok);
    ASSERT_NE(made->gen(), nullptr);
    const double v = made->trial();
    EXPECT_GE(v, 1);
    // The upper end is excluded, so a draw of exactly 2 would be wrong.
    EXPECT_LT(v, 2);

    // parseAs resets made and would delete the first distribution. Moving it out keeps both alive,
    // so that comparing their generators means something.
    std::unique_ptr<RndDistr> first = std::move(made);
    ASSERT_TRUE(parseAs("num", "unif:1,2").ok);
    EXPECT_NE(made->gen(), first->gen());
}

TEST_F(DistrOptTest, ReportsTheDistributionOrNone) {
    ASSERT_TRUE(parseAs("size", "exp(13KB)").ok);
    std::ostringstream os;
    configureStream(os, 2);
    made->print(os);
    // The expected text comes from the distribution's own print, so a change of the print format
    // needs no change here as long as the option reports the same way.
    EXPECT_EQ(reportText, os.str());

    // The value none is a successful parse that leaves a null value, unlike the failures below,
    // which return false.
    ASSERT_TRUE(parseAs("size", "none").ok);
    EXPECT_FALSE(made);
    EXPECT_EQ(reportText, "<none>");
}

// One option takes two values here, so the second meets the distribution made by the first.
TEST_F(DistrOptTest, NoneDropsWithoutDeleting) {
    const auto shared = std::make_unique<DistrOpt>(nullptr, "distr <distr>", "h", nullptr);
    shared->valType("num");
    ASSERT_TRUE(parse(*shared, "--distr", "const:1").ok);
    // Taken over before the second parse, since none drops the option's pointer and nobody else
    // could delete the object afterwards.
    std::unique_ptr<RndDistr> earlier(shared->value());
    ASSERT_TRUE(parse(*shared, "--distr", "none").ok);
    EXPECT_EQ(shared->value(), nullptr);
    // the earlier distribution is still alive and usable
    EXPECT_DOUBLE_EQ(earlier->trial(), 1);
}

// There are three messages: one for a value without a name and parameters, one for an unknown
// name, and one for parameters the named distribution refuses. The first two quote the whole
// value, the last just the parameters. Names are case sensitive, and a time needs its unit, so
// exp:5 fails for time.
TEST_F(DistrOptTest, Failures) {
    const struct {
        const char *valType;
        const char *value;
        // A std::string rather than a pointer, because some rows are joined from Malformed at run
        // time.
        std::string err;
    } cases[] = {
        {"time", "5", std::string(Malformed) + "5'\n"},
        {"time", "", std::string(Malformed) + "'\n"},
        {"time", nullptr, std::string(Malformed) + "<none>'\n"},
        {"time", "foo:1", "unknown distribution `foo' for the `--distr` option; got `foo:1'\n"},
        {"time", "Exp:1sec",
         "unknown distribution `Exp' for the `--distr` option; got `Exp:1sec'\n"},
        {"num", "zipf:0",
         "bad parameters for `zipf' distribution in the `--distr` option; got `0'\n"},
        {"num", "seq:-2",
         "bad parameters for `seq' distribution in the `--distr` option; got `-2'\n"},
        {"num", "exp:5x",
         "bad parameters for `exp' distribution in the `--distr` option; got `5x'\n"},
        {"time", "exp:5",
         "bad parameters for `exp' distribution in the `--distr` option; got `5'\n"},
        {"size", "exp:1.5KB",
         "bad parameters for `exp' distribution in the `--distr` option; got `1.5KB'\n"},
        {"time", "norm:3sec",
         "bad parameters for `norm' distribution in the `--distr` option; got `3sec'\n"},
        {"num", "exp:nan",
         "bad parameters for `exp' distribution in the `--distr` option; got `nan'\n"},
        // parameters the distributions cannot take are refused, not asserted
        {"num", "unif:5,1",
         "bad parameters for `unif' distribution in the `--distr` option; got `5,1'\n"},
        {"num", "logn:0,1",
         "bad parameters for `logn' distribution in the `--distr` option; got `0,1'\n"},
        {"time", "logn:-1sec,1sec",
         "bad parameters for `logn' distribution in the `--distr` option; got `-1sec,1sec'\n"},
        {"time", "exp:100year",
         "bad parameters for `exp' distribution in the `--distr` option; got `100year'\n"},
        // the table's type must be the option's
        {"time", "table:/tmp/t,size",
         "bad parameters for `table' distribution in the `--distr` option; got `/tmp/t,size'\n"},
        {"size", "table:/tmp/t",
         "bad parameters for `table' distribution in the `--distr` option; got `/tmp/t'\n"},
        // ")" drops the last character, whatever it is
        {"size", "exp(13KB)x",
         "bad parameters for `exp' distribution in the `--distr` option; got `13KB)'\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "<none>");
        const auto r = parseAs(c.valType, c.value);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.err, c.err);
        // parseAs replaced made in this round, so an empty pointer speaks for this row and not for
        // an earlier one.
        EXPECT_FALSE(made);
    }
}

// The second value names a known distribution and fails on its range, 5 being above 1. Such a
// failure must leave the option's pointer as it was.
TEST_F(DistrOptTest, FailureKeepsTheEarlierDistribution) {
    DistrOpt opt(nullptr, "distr <distr>", "h", nullptr);
    opt.valType("num");
    ASSERT_TRUE(parse(opt, "--distr", "const:1").ok);
    std::unique_ptr<RndDistr> earlier(opt.value());
    EXPECT_FALSE(parse(opt, "--distr", "unif:5,1").ok);
    // Compared by address: an equal distribution made anew would not do.
    EXPECT_EQ(opt.value(), earlier.get());
}

TEST_F(DistrOptTest, LoadsTablesOfTheOptionsType) {
    // The part after the comma names the table's type and has to agree with the value type given
    // to parseAs.
    const std::string value = "table:" + dataPath("reply-sizes.tbl") + ",size";
    const auto r = parseAs("size", value.c_str());
    ASSERT_TRUE(r.ok) << r.err;
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->pdfName(), "table");
    for (int i = 0; i < 20; ++i) {
        const double v = made->trial();
        // A draw has to be one of the two sizes, with nothing in between. The test does not ask
        // that both turn up in 20 draws.
        EXPECT_TRUE(v == 100 || v == 200) << v;
    }

    // a table file that does not load is a bad parameter; the loader says why
    const std::string missing = "table:" + dataPath("no-such.tbl") + ",size";
    const auto bad = parseAs("size", missing.c_str());
    EXPECT_FALSE(bad.ok);
    // Searched for rather than compared whole, because the loader's own message stands in the same
    // text.
    EXPECT_NE(bad.err.find("bad parameters for `table' distribution in the `--distr` option; "
                           "got `" +
                           dataPath("no-such.tbl") + ",size'\n"),
              std::string::npos)
        << bad.err;
    EXPECT_FALSE(made);
}

// No value type is set, so exp cannot tell how to read its parameter and the program stops on an
// assertion instead of returning a failed parse. A count such as seq(3) needs no type, as the
// table of kinds shows.
TEST(DistrOptDeathTest, ParametersNeedAValueType) {
    DistrOpt opt(nullptr, "distr <distr>", "h", nullptr);
    EXPECT_DEATH(opt.parse("--distr", "exp:1"), "assertion failed: 'theValType == \"size\"'");
}

} // namespace
