// The robots' start-up scan over three visible servers, one of which already has objects,
// and scans that leave some visible servers out.
#include "runtime/ServerScan.h"

#include "base/ObjId.h"
#include "runtime/Comment.h"
#include "runtime/PubWorlds.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/Viserv.h"
#include "support/runtime/StatTestUtil.h"
#include "xstd/Rnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// the process's running phase, locked as the first robot does
StatPhase &LockedPhase() {
    auto top = std::make_unique<StatPhase>();
    top->setName("top");
    StatPhase &phase = *top;
    TheStatPhaseMgr.add(std::move(top));
    testing::internal::CaptureStdout();
    TheStatPhaseMgr.start();
    testing::internal::GetCapturedStdout();
    phase.lock();
    return phase;
}

// three robots' public worlds, viservs 0 to 2
void AddThreeWorlds() {
    for (int32_t v = 0; v < 3; ++v) {
        ASSERT_EQ(Viserv::add(v), v);
        auto pw = std::make_unique<PubWorld>();
        pw->create(UniqId(5, 5, 2 * (v + 1)));
        ThePubWorlds->append(std::move(pw));
    }
}

// the process's scan state is shared, so one test walks the whole scan
TEST(ServerScan, OffersServersUntilEachHasObjects) {
    TestClock clock;
    TheVerbLevel = 5;
    StatPhase *const phase = &LockedPhase();
    // viserv 1 has objects already
    AddThreeWorlds();
    ObjId oid;
    ThePubWorlds->world(1).newOid(oid);

    // the shuffle the process's first scan makes
    std::vector<int32_t> order = {0, 1, 2};
    RndGen gen(RndGen::TheDefSeed);
    for (size_t j = 0; j < order.size(); ++j)
        std::swap(order[j], order[static_cast<size_t>(gen.trial() % 3)]);
    std::vector<int32_t> expected;
    for (const int32_t v : order) {
        if (v != 1)
            expected.push_back(v);
    }

    ServerScan scan;
    const Array<int32_t> viservs = *TheViservs;
    scan.init(viservs);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(scan.next(), expected[static_cast<size_t>(i % 2)]) << i;
        // not later than the due time yet
        TestClock::advance(Time(7, 500000));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(ServerScan::TheRequestCount, 6);
    EXPECT_EQ(scan.readyCount(), 1);

    testing::internal::CaptureStdout();
    TestClock::advance(Time(0, 1));
    EXPECT_EQ(scan.next(), expected[0]);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("| fyi: servers visible: 3 requests sent: 7 servers ready-to-be-hit:     1 "
                       "( 33.33%)\n"),
              std::string::npos)
        << out;

    // the next line is due 45 seconds after that one
    ThePubWorlds->world(expected[0]).newOid(oid);
    testing::internal::CaptureStdout();
    EXPECT_EQ(scan.next(), expected[1]);
    TestClock::advance(Time(45, 0));
    EXPECT_EQ(scan.next(), expected[1]);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    TestClock::advance(Time(0, 1));
    testing::internal::CaptureStdout();
    EXPECT_EQ(scan.next(), expected[1]);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("servers ready-to-be-hit:     2 ( 66.67%)\n"), std::string::npos) << out;
    EXPECT_TRUE(phase->locked());

    // the last server gets objects: the scan ends, once for the whole process
    ThePubWorlds->world(expected[1]).newOid(oid);
    testing::internal::CaptureStdout();
    EXPECT_EQ(scan.next(), -1);
    EXPECT_EQ(scan.next(), -1);
    ServerScan later;
    later.init(viservs);
    EXPECT_EQ(later.next(), -1);
    out = testing::internal::GetCapturedStdout();
    const std::string done =
        "| fyi: server scan completed with all local robots ready to hit all 3 visible servers\n";
    ASSERT_NE(out.find(done), std::string::npos) << out;
    EXPECT_EQ(out.find(done, out.find(done) + 1), std::string::npos) << out;
    EXPECT_TRUE(ServerScan::TheDone);
    EXPECT_FALSE(phase->locked());
    EXPECT_EQ(ServerScan::TheRequestCount, 10);
    TheVerbLevel = 0;
}

// Robots without a public interest do not scan, and their origins' public worlds may
// stay empty: the scans wait only for the servers they were given.
TEST(ServerScan, CompletesWhenTheScannedServersAreReady) {
    TestClock clock;
    TheVerbLevel = 3;
    StatPhase *const phase = &LockedPhase();
    // viserv 2 is visible, but no scan asks for it
    AddThreeWorlds();
    Array<int32_t> first;
    first.append(0);
    Array<int32_t> second;
    second.append(1);
    second.append(0);
    ServerScan a;
    a.init(first);
    ServerScan b;
    b.init(second);
    EXPECT_EQ(a.next(), 0);

    ObjId oid;
    ThePubWorlds->world(0).newOid(oid);
    testing::internal::CaptureStdout();
    EXPECT_EQ(a.next(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(phase->locked()) << "the other scan's server has no objects yet";

    ThePubWorlds->world(1).newOid(oid);
    testing::internal::CaptureStdout();
    EXPECT_EQ(b.next(), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("| fyi: server scan completed with all local robots ready to hit all 2 "
                       "visible servers\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(ServerScan::TheDone);
    EXPECT_FALSE(phase->locked());
    TheVerbLevel = 0;
}

} // namespace
