// Counters of transactions, scan requests and I/O that a run of days at 100,000
// transactions a second takes past 2^31 stop at their limit instead of wrapping.
#include "base/UniqId.h"
#include "runtime/Connection.h"
#include "runtime/PubWorlds.h"
#include "runtime/ServerScan.h"
#include "runtime/SrvRep.h"
#include "runtime/Viserv.h"
#include "xstd/Array.h"
#include "xstd/NetAddr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace {

TEST(SaturatingCountersTest, CountersStopAtTheirLimit) {
    // the counters without a way in are counted up one by one
    const int64_t pastTheLimit = int64_t{INT32_MAX} + 2;
    const struct {
        const char *what;
        std::function<int64_t()> counted;
    } cases[] = {
        {"transactions to a server",
         [&] {
             SrvRep rep(NetAddr(), 0);
             for (int64_t i = 0; i < pastTheLimit; ++i)
                 rep.noteXact();
             return int64_t{rep.xactCount()};
         }},
        {"reads of a connection",
         [&] {
             Connection conn;
             for (int64_t i = 0; i < pastTheLimit; ++i)
                 conn.rd().noteIo();
             return int64_t{conn.rd().ioCnt()};
         }},
        {"scan requests",
         [] {
             EXPECT_EQ(Viserv::add(0), 0);
             auto pw = std::make_unique<PubWorld>();
             pw->create(UniqId(5, 5, 2));
             ThePubWorlds->append(std::move(pw));
             Array<int32_t> viservs;
             viservs.append(0);
             ServerScan scan;
             scan.init(viservs);
             ServerScan::TheRequestCount = INT32_MAX - 1;
             scan.next();
             scan.next();
             return int64_t{ServerScan::TheRequestCount};
         }},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.counted(), INT32_MAX) << c.what;
}

} // namespace
