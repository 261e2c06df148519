// The bench and its sides: which member a side name reads, the sides' way back
// to their bench, and the client host count.
#include "RecordTestUtil.h"

#include "wkx/RateSym.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The member name is the side name plus `_side`, so "client" is checked against the record member
// `client_side`. Comparing pointers shows that side() hands out the symbol held in that member and
// not a copy of it.
TEST(BenchSymTest, ASideNameReadsItsMemberAndTheSideKnowsItsBench) {
    BenchSym bench;
    for (const char *side : {"client", "server", "proxy"}) {
        SCOPED_TRACE(side);
        SymTblItem *const item = member(bench, std::string(side) + "_side");
        BenchSideSym *const found = bench.side(side);
        EXPECT_EQ(item->sym(), found);
        ASSERT_TRUE(found);
        EXPECT_EQ(&bench, found->bench());
    }
    EXPECT_EQ(bench.clientSide(), bench.side("client"));
    EXPECT_EQ(bench.serverSide(), bench.side("server"));
    EXPECT_EQ(bench.proxySide(), bench.side("proxy"));
}

// The original's side is read first, so it already knows its bench when the clone is made and the
// copy has a link it could wrongly inherit. The copied side is then read straight from the member
// table, before clientSide() of the copy is called, because that accessor is what gives the side
// its bench.
TEST(BenchSymTest, CopiedSidesDoNotKnowABench) {
    BenchSym bench;
    ASSERT_TRUE(bench.clientSide());
    std::unique_ptr<SynSym> benchCopy = bench.clone("Bench");
    auto *const copied = dynamic_cast<BenchSym *>(benchCopy.get());
    ASSERT_TRUE(copied);
    SymTblItem *const side = member(*copied, "client_side");
    EXPECT_FALSE(dynamic_cast<BenchSideSym &>(*side->sym()).bench());
    EXPECT_EQ(copied, copied->clientSide()->bench());

    std::unique_ptr<SynSym> sideCopy = bench.clientSide()->clone("BenchSide");
    EXPECT_FALSE(dynamic_cast<BenchSideSym &>(*sideCopy).bench());
}

TEST(BenchSymTest, ClientHostCountNeedsAPositivePeakAndHostLoad) {
    struct CountCase {
        const char *title;
        double peak;     // per second; 0: unset
        double hostLoad; // per second; 0: unset
        bool withSide;
        std::string error; // empty: the count
        int count;
    };
    // The count is the peak divided by the host load, rounded up: 1000 / 400 = 2.5 gives 3, 1200 /
    // 400 gives exactly 3, and 10 / 400 still needs 1 host.
    const std::vector<CountCase> cases = {
        {"1000 over 400", 1000, 400, true, "", 3},
        {"an exact multiple", 1200, 400, true, "", 3},
        {"below one host load", 10, 400, true, "", 1},
        {"no client side", 1000, 400, false, "client side of the bench is not configured", 0},
        {"no peak rate", 0, 400, true, "peak_req_rate is not set for the bench", 0},
        {"a negative peak rate", -5, 400, true, "peak_req_rate is not positive for the bench", 0},
        {"no host load", 1000, 0, true, "max_host_load is not set for the client side of the bench",
         0},
        {"a negative host load", 1000, -1, true,
         "max_host_load is not positive for the client side of the bench", 0},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.title);
        BenchSym bench;
        // A zero skips the call, so the member keeps the state of a new bench; -5 and -1 are not
        // zero and do get stored.
        if (c.peak)
            setMember(bench, "peak_req_rate", std::make_unique<RateSym>(c.peak));
        if (c.hostLoad)
            setMember(bench, "client_side.max_host_load", std::make_unique<RateSym>(c.hostLoad));
        // The side is cleared last, since the path `client_side.max_host_load` above runs through
        // it.
        if (!c.withSide)
            setMember(bench, "client_side", nullptr);
        // A value no case expects, so the check after a failure can tell that the count was left
        // untouched.
        int count = -7;
        const String error = bench.clientHostCount(count);
        if (c.error.empty()) {
            EXPECT_FALSE(error);
            EXPECT_EQ(c.count, count);
        } else {
            ASSERT_TRUE(error);
            EXPECT_EQ(c.error, error.cstr());
            EXPECT_EQ(-7, count);
        }
    }
}

// The rate is set, but its interval is zero, so the error must be the one for a rate that is not
// positive and not the one for a missing rate.
TEST(BenchSymTest, ARateOverZeroSecondsIsNotPositive) {
    BenchSym bench;
    setMember(bench, "peak_req_rate", std::make_unique<RateSym>(10, Time(0, 0)));
    int count = 0;
    EXPECT_STREQ("peak_req_rate is not positive for the bench",
                 bench.clientHostCount(count).cstr());
}

} // namespace
