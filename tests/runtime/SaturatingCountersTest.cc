// Counters of transactions, scan requests and connection uses and I/O that a run of days
// at 100,000 transactions a second takes past 2^31 stop at their limit instead of wrapping.
#include "base/UniqId.h"
#include "runtime/ConnDir.h"
#include "runtime/Connection.h"
#include "runtime/PubWorlds.h"
#include "runtime/ServerScan.h"
#include "runtime/SrvRep.h"
#include "runtime/Viserv.h"
#include "xstd/Array.h"
#include "xstd/FileScanner.h"
#include "xstd/NetAddr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace {

// counters that the tests start near their limit
class CountedRep : public SrvRep {
public:
    explicit CountedRep(const int32_t count) : SrvRep(NetAddr(), 0) { theXactCnt = count; }
};

class CountedDir : public ConnDir {
public:
    CountedDir(Connection &conn, const int32_t count)
        : ConnDir(conn, conn.rdBuf(), FileScanner::dirRead) {
        theIoCnt = count;
    }
};

class CountedConn : public Connection {
public:
    explicit CountedConn(const int32_t count) { theUseCnt = count; }
};

TEST(SaturatingCountersTest, CountersStopAtTheirLimit) {
    const int32_t nearLimit = INT32_MAX - 1;
    const struct {
        const char *what;
        std::function<int32_t()> counted; // twice from one below the limit
    } cases[] = {
        {"transactions to a server",
         [&] {
             CountedRep rep(nearLimit);
             rep.noteXact();
             rep.noteXact();
             return rep.xactCount();
         }},
        {"reads of a connection",
         [&] {
             Connection conn;
             CountedDir dir(conn, nearLimit);
             dir.noteIo();
             dir.noteIo();
             return dir.ioCnt();
         }},
        {"uses of a connection",
         [&] {
             CountedConn conn(nearLimit);
             conn.startUse();
             conn.startUse();
             return conn.useCnt();
         }},
        {"scan requests",
         [&] {
             EXPECT_EQ(Viserv::add(0), 0);
             auto pw = std::make_unique<PubWorld>();
             pw->create(UniqId(5, 5, 2));
             ThePubWorlds->append(std::move(pw));
             Array<int32_t> viservs;
             viservs.append(0);
             ServerScan scan;
             scan.init(viservs);
             ServerScan::TheRequestCount = nearLimit;
             scan.next();
             scan.next();
             return ServerScan::TheRequestCount;
         }},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.counted(), INT32_MAX) << c.what;
}

} // namespace
