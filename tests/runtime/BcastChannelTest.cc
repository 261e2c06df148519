/*
 * Checks which receivers a broadcast reaches, in what order and with what arguments, also when a
 * receiver changes the channel's list in the middle of it. Probes write a line to a shared log at
 * each call, and the tests compare that log and the channel's list with short strings such as
 * "CBA". A broadcast walks the list from its end, a removal fills the gap with the last entry, and
 * no receiver is called twice by one broadcast; the expected strings follow from these rules. A
 * probe refers to its log and its channel, so both have to outlive it.
 */
#include "runtime/BcastChannel.h"

#include "base/OLog.h"
#include "runtime/BcastRcver.h"
#include "xstd/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One line per call: the receiver's name, then what the event carried.
using CallLog = std::vector<std::string>;

// Records every event it gets; an optional action runs at its first call.
class Probe : public BcastRcver {
public:
    Probe(std::string aName, CallLog &aLog) : theName(std::move(aName)), theLog(aLog) {}

    // startListen() subscribes to the channels held in theChannels, so the channel has to be
    // appended first.
    void listenTo(BcastChannel *ch) {
        theChannels.append(ch);
        startListen();
    }
    void onFirstCall(std::function<void()> anAction) { theAction = std::move(anAction); }

    // The pointer is only stored as an address, so tests may pass null or the address of an
    // unrelated object.
    void noteConnEvent(BcastChannel *ch, const Connection *c) override { note(ch, "conn", c); }
    void noteXactEvent(BcastChannel *ch, const Xaction *x) override { note(ch, "xact", x); }
    void noteIcpXactEvent(BcastChannel *ch, const IcpXaction *x) override { note(ch, "icp", x); }
    void noteMsgStrEvent(BcastChannel *ch, const char *str) override {
        note(ch, std::string("text ") + str, nullptr);
    }
    void noteErrEvent(BcastChannel *ch, const Error &e) override {
        note(ch, "err " + std::to_string(e.no()), nullptr);
    }
    void noteInfoEvent(BcastChannel *ch, InfoEvent ev) override {
        note(ch, "info " + std::to_string(ev), nullptr);
    }
    void noteLogEvent(BcastChannel *ch, OLog &log) override { note(ch, "log", &log); }

    // the channel and the argument of the last call
    BcastChannel *lastChannel = nullptr;
    const void *lastArg = nullptr;

private:
    // The line is written before the action runs, so the calls of a broadcast started by the
    // action come after it in the log. A line reads like "C test xact".
    void note(BcastChannel *ch, const std::string &what, const void *arg) {
        lastChannel = ch;
        lastArg = arg;
        theLog.push_back(theName + " " + ch->name().cstr() + " " + what);
        if (theAction) {
            // The action is moved out and cleared before it runs. A nested broadcast can call this
            // same probe again, and with theAction still set that would start the action over and
            // over. The local variable also keeps the closure alive while it runs.
            const std::function<void()> action = std::move(theAction);
            theAction = nullptr;
            action();
        }
    }

    std::string theName;
    CallLog &theLog;
    std::function<void()> theAction;
};

// Subscribes to nothing and overrides nothing.
class DeafRcver : public BcastRcver {
public:
    void listenTo(BcastChannel *ch) {
        theChannels.append(ch);
        startListen();
    }
};

// Receivers A, B and C subscribed to one channel in that order; D is not.
class BcastTest : public ::testing::Test {
protected:
    BcastTest() : channel("test") {
        // The probes live on the heap, so one can be destroyed alone and the addresses known to
        // the channel stay the same while the vector grows.
        for (const char *name : {"A", "B", "C", "D"})
            rcvers.push_back(std::make_unique<Probe>(name, log));
        for (int i = 0; i < 3; ++i)
            rcvers[i]->listenTo(&channel);
    }

    // Maps 'A' to slot 0 and 'D' to slot 3. The slot must still hold a probe, not the null left by
    // a reset().
    Probe &rcver(char name) { return *rcvers[name - 'A']; }

    // the receivers in list order, as names
    std::string listed() const {
        std::string names;
        // Finds the entries by address. A destroyed probe leaves a null slot in rcvers, so the
        // other letters keep their places.
        for (int i = 0; i < channel.count(); ++i) {
            for (size_t k = 0; k < rcvers.size(); ++k) {
                if (channel.rcver(i) == rcvers[k].get())
                    names += static_cast<char>('A' + k);
            }
        }
        return names;
    }

    // the receivers called since the last look, as names
    std::string called() {
        std::string names;
        for (const std::string &line : log)
            names += line[0];
        log.clear();
        return names;
    }

    // The cast picks the Xaction overload, since a bare nullptr would fit several pointer types.
    // Null is enough because the list tests look at who is called, not at the argument.
    void send() { Broadcast(&channel, static_cast<const Xaction *>(nullptr)); }

    // Members are destroyed in reverse order: the probes go first, while the channel they
    // unsubscribe from and the log still exist. Keep rcvers last.
    CallLog log;
    BcastChannel channel;
    std::vector<std::unique_ptr<Probe>> rcvers;
};

TEST_F(BcastTest, CallsLastSubscribedFirst) {
    send();
    EXPECT_EQ(called(), "CBA");
}

// A leaves slot 0 and C, the last entry, moves into it: A B C becomes C B. Walking from the end
// then calls B before C.
TEST_F(BcastTest, RemovalMovesTheLastIntoThePlace) {
    channel.remove(&rcver('A'));
    EXPECT_EQ(listed(), "CB");
    send();
    EXPECT_EQ(called(), "BC");
}

// The second add must leave B in its slot and not append it. A duplicate would show up in the list
// and would survive the first remove.
TEST_F(BcastTest, SubscribingTwiceKeepsOneEntry) {
    channel.add(&rcver('B'));
    EXPECT_EQ(listed(), "ABC");
    channel.remove(&rcver('B'));
    EXPECT_EQ(listed(), "AC");
    channel.remove(&rcver('B')); // absent: ignored
    EXPECT_EQ(listed(), "AC");
}

TEST_F(BcastTest, ChannelWithoutReceiversDoesNothing) {
    BcastChannel empty("empty");
    Broadcast(&empty, "nobody listens");
    EXPECT_EQ(empty.count(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(BcastTest, DestroyedReceiverIsNeverCalled) {
    rcvers[1].reset();
    EXPECT_EQ(listed(), "AC");
    send();
    EXPECT_EQ(called(), "CA");
}

// stopListen() takes C off the channel but leaves the channel in C's own list, so startListen()
// needs no new append. C comes back as the last entry and is called first again.
TEST_F(BcastTest, StopListenKeepsTheChannelList) {
    rcver('C').stopListen();
    send();
    EXPECT_EQ(called(), "BA");
    rcver('C').startListen();
    send();
    EXPECT_EQ(called(), "CBA");
}

// What one receiver does to the list at its first call of a broadcast.
struct ChangeCase {
    const char *title;
    // Must be A, B or C: D is not subscribed at the start, so its action would not run.
    char actor;
    const char *removes; // receivers it removes, in this order
    const char *adds;    // receivers it adds after that
    // Destruction has to end the subscription by itself. The actor is not among the destroyed
    // ones, because its action is still running.
    bool deletes;        // the removed receivers are destroyed, not unsubscribed
    const char *calls;   // the receivers that broadcast calls, in order
    const char *after;   // the list once it is over
    const char *next;    // the receivers that the next broadcast calls
};

void PrintTo(const ChangeCase &c, std::ostream *os) {
    *os << c.title;
}

class ChangeDuringBcastTest : public BcastTest, public ::testing::WithParamInterface<ChangeCase> {};

// The action runs inside the first send(), at the actor's call, and changes the list that the
// broadcast is walking. The second send() has no action left and shows that the changed list is
// walked in full from its end.
TEST_P(ChangeDuringBcastTest, CallsEachReceiverOfTheStartAtMostOnce) {
    const ChangeCase &c = GetParam();
    rcver(c.actor).onFirstCall([this, &c] {
        for (const char *r = c.removes; *r; ++r) {
            if (c.deletes)
                rcvers[*r - 'A'].reset();
            else
                channel.remove(&rcver(*r));
        }
        for (const char *r = c.adds; *r; ++r)
            channel.add(&rcver(*r));
    });
    send();
    EXPECT_EQ(called(), c.calls);
    EXPECT_EQ(listed(), c.after);
    send();
    EXPECT_EQ(called(), c.next);
}

// A case starts with A B C. In MiddleRemovesItself, C has been called and B removes itself from
// slot 1; C moves into that slot, the walk goes on to slot 0 and calls A, which gives "CBA" and
// the list A C. In RemovesAndAddsANewOne, B removes A, C moves into slot 0 and D is appended: the
// list is C B D, yet C is not called again and D waits for the next broadcast.
const ChangeCase TheChangeCases[] = {
    {"CalledRemovesItself", 'C', "C", "", false, "CBA", "AB", "BA"},
    {"MiddleRemovesItself", 'B', "B", "", false, "CBA", "AC", "CA"},
    {"FirstRemovesItself", 'A', "A", "", false, "CBA", "CB", "BC"},
    // the called C moves into A's slot, below the cursor
    {"RemovesALowerOne", 'C', "A", "", false, "CB", "CB", "BC"},
    {"RemovesTheNextOne", 'C', "B", "", false, "CA", "AC", "CA"},
    {"RemovesACalledOne", 'A', "C", "", false, "CBA", "AB", "BA"},
    // the list shrinks below the cursor
    {"RemovesAllOthers", 'C', "AB", "", false, "C", "C", "C"},
    {"RemovesEveryone", 'C', "CAB", "", false, "C", "", ""},
    {"DestroysALowerOne", 'C', "A", "", true, "CB", "CB", "BC"},
    {"DestroysAllOthers", 'C', "BA", "", true, "C", "C", "C"},
    {"AddsANewOne", 'C', "", "D", false, "CBA", "ABCD", "DCBA"},
    {"AddsAnOldOne", 'B', "", "A", false, "CBA", "ABC", "CBA"},
    {"RemovesAndAddsANewOne", 'B', "A", "D", false, "CB", "CBD", "DBC"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChangeDuringBcastTest, ::testing::ValuesIn(TheChangeCases),
                         [](const auto &info) { return std::string(info.param.title); });

TEST_F(BcastTest, NestedBroadcastOwesItsOwnCalls) {
    // C removes A and broadcasts again: each broadcast calls B and C once
    rcver('C').onFirstCall([this] {
        channel.remove(&rcver('A'));
        send();
    });
    // The log shows outer C, nested B and C, then outer B. Calls made by the nested broadcast do
    // not count as calls of the outer one, so B is still due there.
    send();
    EXPECT_EQ(called(), "CBCB");
    EXPECT_EQ(listed(), "CB");
}

TEST(BcastGlobalsTest, SeventeenChannelsInOrder) {
    BcastChannel *const channels[] = {
        TheWaitBegChannel,   TheWaitEndChannel,    TheConnOpenChannel,   TheConnEstChannel,
        TheConnCloseChannel, TheXactBegChannel,    TheXactEndChannel,    TheXactErrChannel,
        TheXactRetrChannel,  TheIcpXactBegChannel, TheIcpXactEndChannel, TheIcpXactErrChannel,
        TheErrChannel,       TheInfoChannel,       TheLogCfgChannel,     TheLogStateChannel,
        ThePhasesEndChannel,
    };
    const char *const names[] = {
        "wait_beg", "wait_end", "conn_open", "conn_est",     "conn_close",   "xact_beg",
        "xact_end", "xact_err", "xact_retr", "icp_xact_beg", "icp_xact_end", "icp_xact_err",
        "error",    "info",     "log_cfg",   "log_state",    "shutdown",
    };
    // Ties the array to the literal 17 of the loop. names is read with the same index and needs as
    // many entries in the same order.
    static_assert(sizeof(channels) / sizeof(channels[0]) == 17, "seventeen channels");
    for (int i = 0; i < 17; ++i) {
        ASSERT_NE(channels[i], nullptr) << names[i];
        EXPECT_EQ(channels[i]->name(), names[i]);
        for (int j = 0; j < i; ++j)
            EXPECT_NE(channels[i], channels[j]) << names[i] << " and " << names[j];
    }
}

TEST(BcastRcverTest, InfoEventCodes) {
    EXPECT_EQ(BcastRcver::ieNone, 0);
    EXPECT_EQ(BcastRcver::ieWssFill, 1);
    EXPECT_EQ(BcastRcver::ieWssFreeze, 2);
}

// Each channel carries its kind of event, with the channel and the argument.
TEST(BcastKindsTest, EachKindReachesItsReceivers) {
    // Separate variables give distinct addresses, so a mixed-up argument would be noticed. The
    // probe does not dereference them.
    int conn = 0, xact = 0, icp = 0;
    const auto *connArg = reinterpret_cast<const Connection *>(&conn);
    const auto *xactArg = reinterpret_cast<const Xaction *>(&xact);
    const auto *icpArg = reinterpret_cast<const IcpXaction *>(&icp);
    OLog olog;
    const char *const text = "all 2 phases met their goals";

    struct KindCase {
        BcastChannel *channel;
        std::function<void(BcastChannel *)> send;
        std::string event; // as the probe records it
        const void *arg;
    };
    // The error number is expected in decimal: 0x10000002 is 268435456 + 2. A channel may occur
    // twice, as TheInfoChannel does, because a case leaves no receivers behind.
    const KindCase cases[] = {
        {TheWaitBegChannel, [&](BcastChannel *ch) { Broadcast(ch, xactArg); }, "xact", &xact},
        {TheWaitEndChannel, [&](BcastChannel *ch) { Broadcast(ch, xactArg); }, "xact", &xact},
        {TheConnOpenChannel, [&](BcastChannel *ch) { Broadcast(ch, connArg); }, "conn", &conn},
        {TheConnEstChannel, [&](BcastChannel *ch) { Broadcast(ch, connArg); }, "conn", &conn},
        {TheConnCloseChannel, [&](BcastChannel *ch) { Broadcast(ch, connArg); }, "conn", &conn},
        {TheXactBegChannel, [&](BcastChannel *ch) { Broadcast(ch, xactArg); }, "xact", &xact},
        {TheXactEndChannel, [&](BcastChannel *ch) { Broadcast(ch, xactArg); }, "xact", &xact},
        {TheXactErrChannel, [&](BcastChannel *ch) { Broadcast(ch, xactArg); }, "xact", &xact},
        {TheXactRetrChannel, [&](BcastChannel *ch) { Broadcast(ch, xactArg); }, "xact", &xact},
        {TheIcpXactBegChannel, [&](BcastChannel *ch) { Broadcast(ch, icpArg); }, "icp", &icp},
        {TheIcpXactEndChannel, [&](BcastChannel *ch) { Broadcast(ch, icpArg); }, "icp", &icp},
        {TheIcpXactErrChannel, [&](BcastChannel *ch) { Broadcast(ch, icpArg); }, "icp", &icp},
        {TheErrChannel, [&](BcastChannel *ch) { Broadcast(ch, Error(0x10000002)); },
         "err 268435458", nullptr},
        {TheInfoChannel, [&](BcastChannel *ch) { Broadcast(ch, BcastRcver::ieWssFill); }, "info 1",
         nullptr},
        {TheInfoChannel, [&](BcastChannel *ch) { Broadcast(ch, BcastRcver::ieWssFreeze); },
         "info 2", nullptr},
        {TheLogCfgChannel, [&](BcastChannel *ch) { Broadcast(ch, olog); }, "log", &olog},
        {TheLogStateChannel, [&](BcastChannel *ch) { Broadcast(ch, olog); }, "log", &olog},
        {ThePhasesEndChannel, [&](BcastChannel *ch) { Broadcast(ch, text); },
         std::string("text ") + text, nullptr},
        // the probe's form of the phases-end event
        {ThePhasesEndChannel, [&](BcastChannel *ch) { Broadcast(ch, BcastRcver::ieNone); },
         "info 0", nullptr},
    };

    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.channel->name().cstr() + (" " + c.event));
        CallLog log;
        // The probes live for one iteration and unsubscribe when destroyed, so the next case
        // starts without them. log is declared first to outlive them.
        Probe first("1", log), second("2", log);
        first.listenTo(c.channel);
        second.listenTo(c.channel);
        c.send(c.channel);
        const std::string tail = std::string(" ") + c.channel->name().cstr() + " " + c.event;
        EXPECT_EQ(log, (CallLog{"2" + tail, "1" + tail}));
        EXPECT_EQ(first.lastChannel, c.channel);
        EXPECT_EQ(first.lastArg, c.arg);
    }
    // every probe stopped listening as it went
    EXPECT_EQ(TheXactEndChannel->count(), 0);
}

TEST(BcastRcverDeathTest, UnhandledKindFailsAssertion) {
    int dummy = 0;
    OLog olog;
    const std::function<void(BcastChannel *)> sends[] = {
        [&](BcastChannel *ch) { Broadcast(ch, reinterpret_cast<const Connection *>(&dummy)); },
        [&](BcastChannel *ch) { Broadcast(ch, reinterpret_cast<const Xaction *>(&dummy)); },
        [&](BcastChannel *ch) { Broadcast(ch, reinterpret_cast<const IcpXaction *>(&dummy)); },
        [&](BcastChannel *ch) { Broadcast(ch, "text"); },
        [&](BcastChannel *ch) { Broadcast(ch, Error(1)); },
        [&](BcastChannel *ch) { Broadcast(ch, BcastRcver::ieWssFill); },
        [&](BcastChannel *ch) { Broadcast(ch, olog); },
    };
    for (const auto &send : sends) {
        // The statement runs in a child process, so the failed assertion does not end the test
        // program, and the channel and the receiver are made inside it. The pattern fixes the
        // source file and the condition but leaves the line number open.
        EXPECT_DEATH(
            {
                BcastChannel ch("deaf");
                DeafRcver r;
                r.listenTo(&ch);
                send(&ch);
            },
            "src/runtime/BcastRcver\\.cc:[0-9]+: assertion failed: 'false'");
    }
}

} // namespace
