// A listener's buffer holds seven records; the eighth does not fit.
#include "monitor/RelayClient.h"

#include "MonitorTestUtil.h"
#include "runtime/StatusRelayRec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RelayClientTest, EighthPendingRecordDoesNotFit) {
    installScanner();
    Socket sock;
    ASSERT_TRUE(sock.create());
    // The listener count is static and shared by the whole process, so the test compares with the
    // value it found instead of with zero.
    const int before = RelayClient::TheListenerCount;
    {
        RelayClient client(std::move(sock), NetAddr("127.0.0.1", 9));
        EXPECT_EQ(RelayClient::TheListenerCount, before + 1);
        const std::string record(StatusRelayRec::TheSize, 'r');
        for (int i = 0; i < 7; ++i)
            EXPECT_TRUE(client.enqueue(record.data(), StatusRelayRec::TheSize)) << i;
        // A record is 132 bytes: seven make 924, and an eighth would make 1056. The refusal must
        // add no part of the record, so the pending size stays at 924.
        EXPECT_FALSE(client.enqueue(record.data(), StatusRelayRec::TheSize));
        EXPECT_EQ(client.pendingSize(), 7 * StatusRelayRec::TheSize);
        EXPECT_EQ(TheFileScanner->reservCount(), 1);
    }
    EXPECT_EQ(RelayClient::TheListenerCount, before);
    EXPECT_EQ(TheFileScanner->reservCount(), 0);
}

} // namespace
