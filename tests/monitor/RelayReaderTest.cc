// Relay records reassembled from a real TCP stream, and the end of the stream.
#include "monitor/RelayReader.h"

#include "MonitorTestUtil.h"
#include "monitor/RrdFeeder.h"
#include "runtime/StatusRelayRec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class RelayReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        installScanner();
        Clock::Update();
        ASSERT_TRUE(theListener.create());
        // Port 0 lets the kernel pick a free port; lport() then tells which one, and the expected
        // message at the end of the stream is built from it.
        ASSERT_TRUE(theListener.bind(NetAddr("127.0.0.1", 0)));
        ASSERT_TRUE(theListener.listen());
        theRelayAddr = NetAddr("127.0.0.1", theListener.lport());
        Socket sock = connectTo(theListener.lport());
        ASSERT_TRUE(sock.blocking(false));
        // The kernel completes the connection from the listen backlog, so connecting first and
        // accepting afterwards works in one thread.
        theRelaySide = theListener.accept();
        ASSERT_TRUE(theRelaySide.isOpen());
        theReader = std::make_unique<RelayReader>(std::move(sock), theRelayAddr, theFeeder);
    }

    // Writes the bytes in one call and then gives the loop three turns, so the reader has had its
    // chance to take them when this returns.
    void send(const std::string &bytes) {
        ASSERT_EQ(theRelaySide.write(bytes.data(), static_cast<int>(bytes.size())),
                  static_cast<int>(bytes.size()));
        pump(3);
    }

    // Builds the bytes of one record as they travel. The fields are set in host order, and hton()
    // must run before store(). The sender address and port are the ones history() looks up.
    static std::string recordImage(const int32_t xactCount) {
        StatusRelayRec rec;
        rec.theSenderAddr = NetAddr("10.0.0.1", 0).addrN();
        rec.theSenderPort = 4000;
        rec.theRcvSec = 5; // the feeder puts its own time here
        rec.theRcvUsec = 6;
        rec.theMsg.theXactCount = xactCount;
        rec.theMsg.theLogCat = 1;
        rec.hton();
        char image[StatusRelayRec::TheSize];
        rec.store(image);
        return std::string(image, sizeof(image));
    }

    const AgentHistory *history() const {
        return theFeeder.history(NetAddr("10.0.0.1", 0).addrN(), 4000);
    }

    Socket theListener;
    Socket theRelaySide;
    NetAddr theRelayAddr;
    // The command function does nothing and reports success, so no database tool is run here.
    RrdFeeder theFeeder{"tyxar.rrd", [](const std::string &) { return 0; }};
    std::unique_ptr<RelayReader> theReader;
};

TEST_F(RelayReaderTest, RecordsAcrossReads) {
    const std::string stream = recordImage(1) + recordImage(2);
    // 130 bytes are two short of the first 132-byte record, so they must wait in the reader and
    // nothing reaches the feeder.
    send(stream.substr(0, 130));
    EXPECT_EQ(theReader->pendingSize(), 130);
    EXPECT_FALSE(history());

    const Time before = TheClock.time();
    // The remaining 134 bytes finish the first record with 2 and carry the second whole with 132,
    // so both are fed and nothing stays pending.
    send(stream.substr(130));
    EXPECT_EQ(theReader->pendingSize(), 0);
    ASSERT_TRUE(history());
    EXPECT_EQ(history()->count(), 2);
    EXPECT_EQ(history()->newest().theMsg.theXactCount, 2);
    // The index counts back from the newest record, so 1 is the one before it.
    EXPECT_EQ(history()->record(1).theMsg.theXactCount, 1);
    EXPECT_LE(before, history()->newestTime());
    EXPECT_LE(history()->newestTime(), TheClock.time());
    EXPECT_FALSE(theReader->ended());
}

TEST_F(RelayReaderTest, EndOfStream) {
    // The stream is cut inside a record: the 50 waiting bytes must not keep the reader from
    // noticing the end.
    send(recordImage(1).substr(0, 50));
    testing::internal::CaptureStderr();
    theRelaySide.close();
    pump(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(theReader->ended());
    EXPECT_EQ(err, "dispatcher at 127.0.0.1:" + std::to_string(theRelayAddr.port()) + " quit.\n");
    EXPECT_EQ(TheFileScanner->reservCount(), 0);
}

} // namespace
