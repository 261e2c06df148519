// ICP transactions: what finishing with and without an error records and reports.
#include "runtime/IcpXaction.h"

#include "runtime/BcastRcver.h"
#include "runtime/ErrorMgr.h"
#include "runtime/IcpMsg.h"
#include "support/runtime/IcpTestUtil.h"
#include "support/runtime/StatTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// what the ICP end and error channels carry
class IcpListener : public BcastRcver {
public:
    IcpListener() {
        theChannels.append(TheIcpXactEndChannel);
        theChannels.append(TheErrChannel);
        startListen();
    }
    ~IcpListener() override { stopListen(); }
    void noteIcpXactEvent(BcastChannel *, const IcpXaction *x) override { ended.push_back(x); }
    void noteErrEvent(BcastChannel *, const Error &e) override { errors.push_back(e.no()); }

    std::vector<const IcpXaction *> ended;
    std::vector<int> errors;
};

} // namespace

TEST(IcpXactionTest, FinishingRecordsTheReplyTimeAndBroadcastsOnlySuccess) {
    TestClock clock;
    const struct {
        Error err;
        // A timeout counts as success here: it keeps its opcode and is broadcast, while both
        // errors leave 0.
        int32_t opcode; // after finishing
        bool ended;
        std::vector<int> errors;
    } cases[] = {
        {Error(), IcpMsg::opHit, true, {}},
        {Error(), IcpXaction::TheTimeoutOpcode, true, {}},
        {errIcpOpcode, 0, false, {errIcpOpcode.no()}},
        {errOther, 0, false, {}}, // reported by the caller already
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.err.no());
        // A new listener for each row keeps events of earlier rows out of the comparison.
        IcpListener listener;
        // Error rows start from opHit, so the 0 expected afterwards shows that finish cleared the
        // opcode.
        FakeIcpXact x(c.err ? IcpMsg::opHit : c.opcode);
        x.start();
        EXPECT_EQ(x.startTime(), TestClock::now());
        // The test clock moves only when told, so the reply time is exactly 250000 microseconds.
        TestClock::advance(Time(0, 250000));
        testing::internal::CaptureStdout();
        x.finish(c.err);
        testing::internal::GetCapturedStdout();
        // The reply time is recorded in the error rows too.
        EXPECT_EQ(x.repTime(), Time(0, 250000));
        EXPECT_EQ(x.repOpcode(), c.opcode);
        EXPECT_EQ(listener.ended, c.ended ? std::vector<const IcpXaction *>{&x}
                                          : std::vector<const IcpXaction *>{});
        // errOther ends the transaction without being broadcast again, whereas errIcpOpcode is
        // reported by finish itself.
        EXPECT_EQ(listener.errors, c.errors);
        x.reset();
        EXPECT_EQ(x.repOpcode(), 0);
        // The size was 100 from the constructor, so -1 proves that reset reached it.
        EXPECT_EQ(x.repSize(), -1);
        EXPECT_FALSE(x.startTime().known());
    }
}
