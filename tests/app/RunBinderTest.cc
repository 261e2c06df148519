// The run's binding of parsed records: what it leaves in the records, and what each
// binding's hosts point into.
#include "app/RunBinder.h"

#include "runtime/HostCfg.h"
#include "runtime/HostMap.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/globals.h"
#include "support/app/ParseTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const ContentSel *ContentOf(const NetAddr &host) {
    int idx = -1;
    return TheHostMap->find(host, idx) ? TheHostMap->at(idx)->theContent : nullptr;
}

TEST(RunBinderTest, TheDefaultPhaseIsNoRecord) {
    ThePrgName = "tyxaclt";
    ParseCfg("Content C = { kind = \"c\"; size = const(1KB); };\n");
    RunBinder binder;
    testing::internal::CaptureStderr();
    binder.bindPhases();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tyxaclt: warning: no run phases were specified; generating and using default "
              "phase\n");
    EXPECT_EQ(TheStatPhaseMgr.phaseCount(), 1);
    EXPECT_EQ(WkxSemx::ThePhases.count(), 0) << "the interpreter's phases grew";
}

TEST(RunBinderTest, EachBindingHangsItsOwnSelectionsOnItsHosts) {
    const std::string cfg = "Content C = { kind = \"c\"; size = const(1KB); };\n"
                            "Server S = { contents = [C]; addresses = ['127.0.0.1:8080']; };\n"
                            "use(S);\n";
    const NetAddr host("127.0.0.1", 8080);
    RunBinder binder;
    ParseCfg(cfg);
    binder.bindHosts();
    const ContentSel *first = ContentOf(host);
    ASSERT_TRUE(first);

    // the records of the first parse are gone; their selection stays, unused
    ParseCfg(cfg);
    binder.bindHosts();
    const ContentSel *second = ContentOf(host);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first) << "the host kept the selection of the first binding";
}

} // namespace
