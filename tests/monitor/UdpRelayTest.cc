// The relay end to end in one process: datagrams in, records out to every listener.
#include "monitor/UdpRelay.h"

#include "MonitorTestUtil.h"
#include "monitor/RelayClients.h"
#include "monitor/TcpAcceptor.h"
#include "runtime/StatusMsg.h"
#include "runtime/StatusRelayRec.h"
#include "support/runtime/StatusTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class UdpRelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scanner must be in place before the acceptor and the relay, whose sockets it
        // watches.
        installScanner();
        Clock::Update();
        thePort = freePort();
        ASSERT_GT(thePort, 0);
        // One port number serves both: listeners connect to it over TCP and messages reach it over
        // UDP.
        theAcceptor = std::make_unique<TcpAcceptor>(thePort);
        theRelay = std::make_unique<UdpRelay>(thePort);
        ASSERT_TRUE(theSender.create(AF_INET, SOCK_DGRAM, 0));
        // Port 0 lets the kernel choose; RecordBytes asks the socket for the number it got.
        ASSERT_TRUE(theSender.bind(NetAddr("127.0.0.1", 0)));
    }

    void TearDown() override {
        // The limit and the client table are global, so they are reset here lest they leak into
        // the next test.
        Socket::TheLimit = -1;
        TheRelayClients->clear();
        theRelay.reset();
        theAcceptor.reset();
    }

    // a listener, accepted by the relay
    Socket listen() {
        const int before = RelayClient::TheListenerCount;
        Socket sock = connectTo(thePort);
        // The kernel completes the connection before the relay accepts it, so the count is what
        // tells. At 10 ms a scan, 100 rounds give up after about a second.
        for (int i = 0; i < 100 && RelayClient::TheListenerCount == before; ++i)
            pump(1);
        EXPECT_EQ(RelayClient::TheListenerCount, before + 1);
        return sock;
    }

    void sendDatagram(const std::string &bytes) {
        ASSERT_EQ(theSender.sendTo(bytes.data(), static_cast<int>(bytes.size()),
                                   NetAddr("127.0.0.1", thePort), 0),
                  static_cast<int>(bytes.size()));
    }

    static std::string messageImage(const int32_t xactCount) {
        StatusMsg msg("relayed");
        // A fixed sending time makes two images of the same count identical byte for byte, which
        // RecordBytes relies on.
        msg.theSent = Time(300, 400);
        msg.theXactCount = xactCount;
        msg.theLogCat = 1;
        msg.hton();
        char image[StatusMsg::TheSize];
        msg.store(image);
        return std::string(image, sizeof(image));
    }

    // what the listener received after the relay had its turns
    std::string received(Socket &sock, const size_t wanted) {
        std::string bytes;
        for (int i = 0; i < 100 && bytes.size() < wanted; ++i) {
            pump(1);
            bytes += readAvailable(sock);
        }
        // The extra rounds let surplus bytes arrive, so a caller that wants 0 bytes can show that
        // nothing comes.
        pump(3);
        return bytes + readAvailable(sock);
    }

    int thePort = -1;
    std::unique_ptr<TcpAcceptor> theAcceptor;
    std::unique_ptr<UdpRelay> theRelay;
    Socket theSender;
};

TEST_F(UdpRelayTest, OnlyMessagesOfTheExactSize) {
    Socket listener = listen();
    const std::string image = messageImage(1);
    struct Case {
        std::string datagram;
        size_t records;
    };
    // A message has 112 bytes, so 111 and 113 are refused. An accepted one leaves as 112 + 20 =
    // 132 bytes.
    const Case cases[] = {
        {image.substr(0, 111), 0},
        {image, 1},
        {image + "x", 0},
    };
    for (const Case &c : cases) {
        sendDatagram(c.datagram);
        EXPECT_EQ(received(listener, c.records * 132).size(), c.records * 132) << c.datagram.size();
    }
}

TEST_F(UdpRelayTest, RecordBytes) {
    Socket listener = listen();
    const Time before = TheClock.time();
    sendDatagram(messageImage(7));
    const std::string bytes = received(listener, 132);
    ASSERT_EQ(bytes.size(), 132u);

    EXPECT_EQ(bytes.substr(0, 112), messageImage(7));
    StatusRelayRec rec;
    ASSERT_TRUE(rec.load(bytes.data(), 132));
    const std::string trailer = hexWords(bytes.data() + 112, 20);
    char port[9];
    std::snprintf(port, sizeof(port), "%08x", static_cast<unsigned>(theSender.lport()));
    EXPECT_EQ(trailer.substr(18), std::string("7f000001 ") + port + " 00000001");
    // load() keeps the network byte order, so the times can be compared only after this.
    rec.ntoh();
    const Time received(rec.theRcvSec, rec.theRcvUsec);
    EXPECT_LE(before, received);
    EXPECT_LE(received, TheClock.time());
}

TEST_F(UdpRelayTest, EveryListenerGetsEveryRecord) {
    Socket first = listen();
    Socket second = listen();
    for (int i = 1; i <= 3; ++i)
        sendDatagram(messageImage(i));
    const std::string toFirst = received(first, 3 * 132);
    // These records were relayed while the first listener was being served and have waited in this
    // socket's own buffer.
    const std::string toSecond = received(second, 3 * 132);
    ASSERT_EQ(toFirst.size(), 3u * 132);
    EXPECT_EQ(toFirst, toSecond);
    for (int i = 0; i < 3; ++i) {
        StatusRelayRec rec;
        ASSERT_TRUE(rec.load(toFirst.data() + i * 132, 132));
        rec.ntoh();
        EXPECT_EQ(rec.theMsg.theXactCount, i + 1);
        EXPECT_EQ(rec.theListenerCount, 2);
    }
}

TEST_F(UdpRelayTest, ListenerThatNeverReadsIsDropped) {
    Socket reader = listen();
    Socket stalled = listen();
    const std::string image = messageImage(5);
    std::string toReader;
    int sent = 0;
    // the kernel's buffers fill first; then the relay's 1024 bytes overflow
    while (RelayClient::TheListenerCount == 2 && sent < 200000) {
        sendDatagram(image);
        ++sent;
        pump(1);
        // Emptying the reader in each round leaves the stalled listener as the only one whose
        // buffers can fill.
        toReader += readAvailable(reader);
    }
    EXPECT_EQ(RelayClient::TheListenerCount, 1);
    toReader += received(reader, static_cast<size_t>(sent) * 132);
    // The reader has every record sent, so dropping its neighbour cost it none.
    EXPECT_EQ(toReader.size(), static_cast<size_t>(sent) * 132);

    // the emptied slot is taken by the next listener
    const int slots = TheRelayClients->slotCount();
    Socket next = listen();
    EXPECT_EQ(TheRelayClients->slotCount(), slots);
}

// counts sockets that are not there, so that the count reaches a limit that no descriptor
// number does
class PretendedSockets {
public:
    explicit PretendedSockets(const int32_t count) : theCount(count) {
        Socket::TheOpenCount += theCount;
    }
    // The destructor takes the count back even when a failed assertion leaves the test early.
    ~PretendedSockets() { Socket::TheOpenCount -= theCount; }

private:
    const int32_t theCount;
};

// The limit is the count of sockets, far below the process's descriptor limit, so that a
// sanitizer build keeps descriptors for its own checks (UBSan's vptr check opens a pipe).
TEST_F(UdpRelayTest, AtTheSocketLimitAcceptingPausesUntilAListenerGoes) {
    Socket first = listen();
    // This connection waits in the kernel's queue, as no scan runs before the limit is reached.
    Socket waiting = connectTo(thePort);
    Socket::TheLimit = 1000;
    // Fills the count exactly to the limit: with 6 sockets open, 994 are added.
    const PretendedSockets pretended(Socket::TheLimit - Socket::TheOpenCount);
    const int watched = TheFileScanner->reservCount();
    testing::internal::CaptureStderr();
    pump();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("(s24) Too many open files"), std::string::npos) << err;
    EXPECT_EQ(RelayClient::TheListenerCount, 1);
    EXPECT_EQ(TheFileScanner->reservCount(), watched - 1) << "the listening socket rests";
    // Asking to resume changes nothing while the listener count has not fallen.
    theAcceptor->checkResume();
    pump();
    EXPECT_EQ(RelayClient::TheListenerCount, 1) << "no listener has gone yet";

    // a record that cannot be written drops the gone listener; then the waiting one is taken
    first.close();
    for (int i = 0; i < 100 && RelayClient::TheListenerCount > 0; ++i) {
        // The first write after the close may still succeed; the reset that the peer answers with
        // makes a later one fail, hence the loop.
        sendDatagram(messageImage(i));
        pump(1);
    }
    ASSERT_EQ(RelayClient::TheListenerCount, 0);
    theAcceptor->checkResume();
    for (int i = 0; i < 100 && RelayClient::TheListenerCount == 0; ++i)
        pump(1);
    ASSERT_EQ(RelayClient::TheListenerCount, 1);
    sendDatagram(messageImage(7));
    EXPECT_EQ(received(waiting, 132).size(), 132u);
}

TEST_F(UdpRelayTest, WithoutListenersMessagesAreDiscarded) {
    sendDatagram(messageImage(1));
    pump();
    Socket listener = listen();
    // Nothing was kept for a listener that came after the message.
    EXPECT_EQ(received(listener, 0), "");
}

} // namespace
