// The ICP client: request numbers, and which replies reach which requester.
#include "runtime/IcpClient.h"

#include "runtime/BcastChannel.h"
#include "runtime/BcastRcver.h"
#include "runtime/Comment.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/IcpClientUser.h"
#include "support/runtime/ErrorLog.h"
#include "support/runtime/IcpTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const NetAddr ThePeer("127.0.0.3", 3130);

// The sender defaults to the peer that was asked, so a test names an address just to make it
// differ.
IcpMsg Reply(const int32_t reqNum, const ObjId &oid, const NetAddr &from = ThePeer) {
    IcpMsg msg;
    msg.theAddr = from;
    msg.theOid = oid;
    msg.theReqNum = reqNum;
    msg.theOpcode = IcpMsg::opHit;
    return msg;
}

} // namespace

// Numbers run from 1 to 8191 and start again at 1. Zero is left out, since a reply carrying it is
// taken as coming from a peer that does not bounce numbers.
TEST(IcpClientTest, RequestNumbersRunFromOneAndWrapBeforeTheSlotCount) {
    IcpClient client;
    FakeUser user(IcpOid(1));
    std::vector<int32_t> numbers;
    for (int i = 0; i < IcpClient::TheSlotCount + 1; ++i)
        numbers.push_back(client.addUser(&user, ThePeer));
    EXPECT_EQ(numbers.front(), 1);
    EXPECT_EQ(numbers[8190], 8191);
    EXPECT_EQ(numbers[8191], 1) << "the 8192nd number";
    EXPECT_EQ(numbers[8192], 2);
}

TEST(IcpClientTest, RepliesReachOnlyTheRequesterOfTheirNumberObjectAndPeer) {
    IcpClient client;
    FakeUser user(IcpOid(5));
    user.take(client, ThePeer);
    // The cases below address request 1, so they mean nothing if the user got another number.
    ASSERT_EQ(user.reserv(), 1);
    ObjId otherWorld = IcpOid(5);
    otherWorld.world(UniqId(0x5a000001, 0x12, 0x35));
    ObjId otherType = IcpOid(5);
    otherType.type(2); // names the same object
    const struct {
        const char *what;
        IcpMsg reply;
        int delivered;
        // What the log must hold afterwards. A reply to an empty slot is dropped without an error,
        // unlike one whose object or sender does not match.
        std::vector<Error> errors;
    } cases[] = {
        {"negative number", Reply(-1, IcpOid(5)), 0, {errIcpReqNum}},
        {"number of the slot count", Reply(IcpClient::TheSlotCount, IcpOid(5)), 0, {errIcpReqNum}},
        {"empty slot", Reply(2, IcpOid(5)), 0, {}},
        {"another name", Reply(1, IcpOid(6)), 0, {errIcpBacklog}},
        {"another world", Reply(1, otherWorld), 0, {errIcpBacklog}},
        {"another host", Reply(1, IcpOid(5), NetAddr("127.0.0.4", 3130)), 0, {errForeignIcpRep}},
        {"another port", Reply(1, IcpOid(5), NetAddr("127.0.0.3", 3131)), 0, {errForeignIcpRep}},
        {"the object", Reply(1, IcpOid(5)), 1, {}},
        {"the object of another type id", Reply(1, otherType), 1, {}},
    };
    // One client serves all the cases, so a refused reply must leave the slot filled. So must a
    // delivered one: the last two cases both reach request 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        user.replies.clear();
        ErrorLog log;
        testing::internal::CaptureStdout();
        client.noteReply(c.reply);
        // Capturing ends before the checks, so their failure messages still get printed.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(user.replies.size(), static_cast<size_t>(c.delivered));
        EXPECT_EQ(log.errors, c.errors);
    }
}

TEST(IcpClientTest, ARequestNumberOfZeroIsMentionedOnceAndDropped) {
    IcpClient client;
    FakeUser user(IcpOid(5));
    user.take(client, ThePeer);
    TheVerbLevel = 1;
    // Both rounds use the same client, which has to remember that it gave the warning; the loop
    // value doubles as the expected result.
    for (const bool first : {true, false}) {
        ErrorLog log;
        testing::internal::CaptureStdout();
        client.noteReply(Reply(0, IcpOid(5)));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("| warning: ICP peer 127.0.0.3:3130 does not bounce reqnums\n") !=
                      std::string::npos,
                  first)
            << out;
        EXPECT_TRUE(log.errors.empty());
    }
    TheVerbLevel = 0;
    EXPECT_TRUE(user.replies.empty());
}

TEST(IcpClientTest, AnOlderHolderOfANumberLeavesTheNewerOneItsSlot) {
    IcpClient client;
    FakeUser older(IcpOid(1));
    FakeUser newer(IcpOid(1));
    older.take(client, ThePeer);
    // These 8190 requests use up the numbers 2 to 8191, so the next one wraps to 1 and takes over
    // the slot while older still holds that number.
    for (int i = 1; i < IcpClient::TheSlotCount - 1; ++i)
        client.addUser(&older, ThePeer);
    newer.take(client, ThePeer);
    ASSERT_EQ(newer.reserv(), older.reserv());
    // The slot now belongs to newer, so this may clear older's own number but not the slot.
    client.delUser(&older);
    EXPECT_EQ(older.reserv(), -1);
    client.noteReply(Reply(newer.reserv(), IcpOid(1)));
    EXPECT_EQ(newer.replies.size(), 1u);
    EXPECT_TRUE(older.replies.empty());
    client.delUser(&newer);
    client.noteReply(Reply(1, IcpOid(1)));
    EXPECT_EQ(newer.replies.size(), 1u) << "the slot is empty now";
}

TEST(IcpClientDeathTest, OnlyHeldNumbersAreGivenBack) {
    IcpClient client;
    FakeUser user(IcpOid(1));
    // This user never took a number, so what it holds is out of range. Giving a number back twice
    // would be caught alike, as delUser() leaves -1 behind.
    EXPECT_DEATH(client.delUser(&user), "0 <= reqNum && reqNum < TheSlotCount");
}
