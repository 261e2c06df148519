/*
 * Checks how per-link statistics are collected, written as a binary image, merged into another
 * manager and printed as a report. The tests fill links through linkStats(), turn the sender into
 * bytes with ProbeImageOLog::Image() and hand these to loadImage() of a second manager. A link is
 * identified by its client and server address together, ports included. Expected images are
 * spelled out word by word, so a change of the layout shows as a byte difference, while merge
 * rules are tested with links built by hand.
 */
#include "probe/ProbeStatMgr.h"

#include "ProbeTestUtil.h"
#include "probe/ProbeImageOLog.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

Array<NetAddr> addrs(std::initializer_list<NetAddr> list) {
    Array<NetAddr> array;
    for (const NetAddr &addr : list)
        array.append(addr);
    return array;
}

// n reads of size bytes
void recordReads(ProbeLinkStat &stats, const int n, const int32_t size) {
    for (int i = 0; i < n; ++i)
        stats.readSizes.record(size);
}

// loads an image into mgr, the reader's messages kept in err
bool loadImage(ProbeStatMgr &mgr, const std::string &image, std::string *err = nullptr) {
    // The capture has to be closed again whether or not the load succeeds, because the test
    // library allows one stderr capture at a time and the next call would fail.
    testing::internal::CaptureStderr();
    const bool loaded = mgr.loadImage(image, "peer");
    const std::string printed = testing::internal::GetCapturedStderr();
    if (err)
        *err = printed;
    return loaded;
}

// Port -1 means that no particular port is set; the report prints such an address without a colon
// and port.
const NetAddr Clt1("10.0.0.1", -1);
const NetAddr Clt2("10.0.0.3", -1);
const NetAddr Srv("10.0.0.2", 8080);

} // namespace

TEST(ProbeStatMgrTest, AddsEachPairOnceInClientOrder) {
    ProbeStatMgr mgr;
    // Two clients and two servers give four links, with the server changing fastest: Clt1 takes
    // links 0 and 1, Clt2 takes 2 and 3. The second call names a pair that exists already and must
    // not add a fifth.
    mgr.addLinks(addrs({Clt1, Clt2}), addrs({Srv, NetAddr("10.0.0.4", 80)}));
    mgr.addLinks(addrs({Clt2}), addrs({Srv}));
    ASSERT_EQ(4, mgr.count());
    EXPECT_EQ(Clt1, mgr.link(0).clt);
    EXPECT_EQ(Srv, mgr.link(0).srv);
    EXPECT_EQ(NetAddr("10.0.0.4", 80), mgr.link(1).srv);
    EXPECT_EQ(Clt2, mgr.link(2).clt);
    EXPECT_EQ(Srv, mgr.link(2).srv);

    // a dotted text and the same number are one address; ports must match too
    EXPECT_EQ(&mgr.linkStats(Clt1, Srv), mgr.find(numAddr("10.0.0.1", -1), Srv));
    EXPECT_EQ(nullptr, mgr.find(NetAddr("10.0.0.1", 1), Srv));
    EXPECT_EQ(nullptr, mgr.find(NetAddr(), Srv));
    // Unlike find(), linkStats() adds the link it does not have, so the same client address with
    // port 1 instead of -1 becomes the fifth link.
    mgr.linkStats(NetAddr("10.0.0.1", 1), Srv);
    EXPECT_EQ(5, mgr.count());
}

TEST(ProbeStatMgrTest, ImageOfNoLinksIsTheHeaderAndTheCount) {
    ProbeStatMgr mgr;
    // The entry size counts its own word and the tag word: 4 + 4 + 4 for the link count gives 12.
    EXPECT_EQ(progHeader() + be(12) + be(256) + be(0), ProbeImageOLog::Image(mgr, "peer"));
}

TEST(ProbeStatMgrTest, ImageOfOneLinkReversesTheAddressOctets) {
    ProbeStatMgr mgr;
    ProbeLinkStat &stats = mgr.linkStats(Clt1, Srv);
    stats.readSizes.record(16384);
    stats.connCount = 1;
    stats.firstActivity = Time(100, 5);
    stats.lastActivity = Time(110, 7);

    const std::string link = be(0) + std::string("\x01\x00\x00\x0a", 4) + be(-1) +
                             std::string("\x02\x00\x00\x0a", 4) + be(8080) +
                             storedHist(stats.readSizes) + storedHist(stats.writeSizes) + be(1) +
                             be(0) + be(100) + be(5) + be(110) + be(7);
    // 8 covers the size and tag words, 4 the link count that precedes the links.
    const int32_t entrySize = static_cast<int32_t>(8 + 4 + link.size());
    EXPECT_EQ(progHeader() + be(entrySize) + be(256) + be(1) + link,
              ProbeImageOLog::Image(mgr, "peer"));
}

TEST(ProbeStatMgrTest, LoadedLinksComeBackAsNumbers) {
    ProbeStatMgr sender;
    ProbeLinkStat &stats = sender.linkStats(Clt1, Srv);
    recordReads(stats, 3, 1000);
    stats.writeSizes.record(7);
    stats.connCount = 4;
    stats.errCount = 2;
    stats.firstActivity = Time(100, 5);
    stats.lastActivity = Time(110, 7);
    // A second link without any activity shows that idle links travel too and that the order of
    // links is kept.
    sender.linkStats(numAddr("10.0.0.9", 40000), Srv);

    ProbeStatMgr receiver;
    ASSERT_TRUE(loadImage(receiver, ProbeImageOLog::Image(sender, "peer")));
    ASSERT_EQ(2, receiver.count());
    const ProbeLink &link = receiver.link(0);
    // An image carries the address number but no host text, so a loaded address can only be
    // compared by number.
    EXPECT_FALSE(link.clt.host());
    EXPECT_EQ(numAddr("10.0.0.1", -1), link.clt);
    EXPECT_EQ(numAddr("10.0.0.2", 8080), link.srv);
    EXPECT_EQ(3, link.stats.readSizes.stats().count());
    // doubles travel as mantissa and exponent
    EXPECT_NEAR(3000, link.stats.readSizes.stats().sum(), 0.001);
    EXPECT_EQ(1, link.stats.writeSizes.stats().count());
    EXPECT_EQ(4, link.stats.connCount);
    EXPECT_EQ(2, link.stats.errCount);
    EXPECT_EQ(Time(100, 5), link.stats.firstActivity);
    EXPECT_EQ(Time(110, 7), link.stats.lastActivity);
    EXPECT_EQ(numAddr("10.0.0.9", 40000), receiver.link(1).clt);
}

// Each direction is decided on its own: a loaded histogram replaces the local one when it has
// samples, but fewer than the local one. With 3 local and 2 loaded reads the 2 win; with 2 and 2,
// or when either side has none, the local one stays.
TEST(ProbeStatMgrTest, MergeKeepsLocalCountsAndTakesSmallerNonEmptyHistograms) {
    const struct {
        const char *name;
        int localSamples;
        int loadedSamples;
        bool loadedWins;
    } cases[] = {
        {"loaded has fewer", 3, 2, true}, {"loaded has more", 2, 3, false}, {"equal", 2, 2, false},
        {"loaded is empty", 2, 0, false}, {"local is empty", 0, 2, false},
    };
    for (const auto &c : cases) {
        ProbeStatMgr mgr;
        ProbeLinkStat &local = mgr.linkStats(Clt1, Srv);
        // Local samples are 100 bytes and loaded ones 200, so the maximum tells which histogram
        // survived even where the counts are equal.
        recordReads(local, c.localSamples, 100);
        local.connCount = 1;
        local.firstActivity = Time(1, 0);

        ProbeLink loaded(numAddr("10.0.0.1", -1), numAddr("10.0.0.2", 8080));
        recordReads(loaded.stats, c.loadedSamples, 200);
        loaded.stats.writeSizes.record(5); // the other direction has more locally
        local.writeSizes.record(5);
        local.writeSizes.record(5);
        loaded.stats.connCount = 9;
        loaded.stats.errCount = 9;
        loaded.stats.firstActivity = Time(7, 0);
        mgr.merge(loaded);

        ASSERT_EQ(1, mgr.count()) << c.name;
        const ProbeLinkStat &merged = *mgr.find(Clt1, Srv);
        const int expected = c.loadedWins ? c.loadedSamples : c.localSamples;
        EXPECT_EQ(expected, merged.readSizes.stats().count()) << c.name;
        // An empty histogram has no maximum to compare.
        if (expected) {
            EXPECT_EQ(c.loadedWins ? 200 : 100, merged.readSizes.stats().max()) << c.name;
        }
        // One loaded write against two local ones makes the loaded histogram win here in every
        // case, whatever happened to the reads.
        EXPECT_EQ(1, merged.writeSizes.stats().count()) << c.name;
        // Counts and times stay local even when a histogram is replaced; the loaded values 9 and 7
        // must not show up.
        EXPECT_EQ(1, merged.connCount) << c.name;
        EXPECT_EQ(0, merged.errCount) << c.name;
        EXPECT_EQ(Time(1, 0), merged.firstActivity) << c.name;
    }
}

TEST(ProbeStatMgrTest, MergeAppendsLinksItDoesNotHave) {
    ProbeStatMgr mgr;
    mgr.linkStats(Clt1, Srv);
    ProbeLink other(numAddr("10.0.0.1", 40000), numAddr("10.0.0.2", 8080));
    other.stats.connCount = 3;
    // An address that was never set is still a key of its own and gets its own link, the third.
    ProbeLink unset(NetAddr(), numAddr("10.0.0.2", 8080));
    mgr.merge(other);
    mgr.merge(unset);
    ASSERT_EQ(3, mgr.count());
    EXPECT_EQ(3, mgr.link(1).stats.connCount);
    EXPECT_EQ(numAddr("10.0.0.1", 40000), mgr.link(1).clt);
}

TEST(ProbeStatMgrTest, ImagesThatDoNotReadMergeNothing) {
    ProbeStatMgr sender;
    recordReads(sender.linkStats(Clt1, Srv), 3, 1000);
    sender.linkStats(Clt2, Srv);
    const std::string image = ProbeImageOLog::Image(sender, "peer");
    // Skipping the log header and the 8 bytes of entry size and tag leaves the link count followed
    // by the links.
    const std::string body = image.substr(progHeader().size() + 8);

    // Each image fails at a different check. 0x10100 equals 256 in its low 16 bits, so comparing
    // just these would accept it. In the shorter entry 8 + 32 bytes match the announced 40, but
    // the first link ends inside its read histogram. The count of 1000 is followed by a single
    // word.
    const struct {
        const char *name;
        std::string image;
    } cases[] = {
        {"another tag", progHeader() + be(12) + be(257) + be(0)},
        {"a category", progHeader() + be(12) + be(0x10100) + be(0)},
        {"cut short", image.substr(0, image.size() - 5)},
        {"entry shorter than its links", progHeader() + be(40) + be(256) + body.substr(0, 32)},
        {"more links than bytes", progHeader() + be(16) + be(256) + be(1000) + be(0)},
        {"no entry", progHeader()},
        {"unknown format", "GIF89a" + std::string(40, 'x')},
        {"too new", "TyxaLog." + be(0) + be(7) + be(7) + be(0) + body},
    };
    for (const auto &c : cases) {
        ProbeStatMgr mgr;
        // The manager already has the link the sender filled, so a partial merge would show up as
        // samples in it and not just as a higher count.
        mgr.linkStats(Clt1, Srv);
        std::string err;
        EXPECT_FALSE(loadImage(mgr, c.image, &err)) << c.name;
        EXPECT_FALSE(err.empty()) << c.name;
        EXPECT_EQ(1, mgr.count()) << c.name;
        EXPECT_EQ(0, mgr.link(0).stats.readSizes.stats().count()) << c.name;
    }
}

TEST(ProbeStatMgrTest, AnImageOfAnotherReadableVersionIsReadAtOnce) {
    ProbeStatMgr sender;
    recordReads(sender.linkStats(Clt1, Srv), 3, 1000);
    std::string image = ProbeImageOLog::Image(sender, "peer");
    // Offset 12 follows the 8 bytes of magic text and one word. The next word stays 6, the oldest
    // version able to read the log, which is why this image loads while one with 7 in both places
    // does not.
    image.replace(12, 4, be(7)); // written by a newer writer that version 6 can read

    ProbeStatMgr mgr;
    const Time start = Time::Now();
    std::string err;
    EXPECT_TRUE(loadImage(mgr, image, &err));
    // The warning must not come with a pause; reading has to finish within a second.
    EXPECT_LT(Time::Now() - start, Time(1, 0));
    EXPECT_EQ("peer: log version 7\n"
              "peer: this program supports version 6\n"
              "peer: continuing at your own risk...\n",
              err);
    EXPECT_EQ(3, mgr.link(0).stats.readSizes.stats().count());
}

// Rates are bytes over the link's active time: 640 reads of 16384 bytes are 10 MB, over 10 seconds
// that is 8 Mbps. The second link has 1.25 MB in 15 seconds, 0.67 Mbps. The total is no sum of
// rates: 11.25 MB over the whole span from 100 to 120 gives 4.50.
TEST(ProbeStatMgrTest, ReportPrintsALinePerLinkAndTheTotal) {
    ProbeStatMgr mgr;
    ProbeLinkStat &first = mgr.linkStats(Clt1, Srv);
    recordReads(first, 640, 16384); // 10 MB
    for (int i = 0; i < 320; ++i)
        first.writeSizes.record(16384);
    first.connCount = 2;
    first.errCount = 1;
    first.firstActivity = Time(100, 0);
    first.lastActivity = Time(110, 0);

    ProbeLinkStat &second = mgr.linkStats(Clt2, Srv);
    recordReads(second, 80, 16384);
    second.firstActivity = Time(105, 0);
    second.lastActivity = Time(120, 0);

    // A link that was never active has no time span to divide by and prints -1.00 for both rates.
    mgr.linkStats(numAddr("10.0.0.4", 45678), Srv);

    std::ostringstream os;
    mgr.report(os);
    EXPECT_EQ("#link         client_address        server_address  inMbps outMbps  conn   err\n"
              "    1               10.0.0.1         10.0.0.2:8080    8.00    4.00     2     1\n"
              "    2               10.0.0.3         10.0.0.2:8080    0.67    0.00     0     0\n"
              "    3         10.0.0.4:45678         10.0.0.2:8080   -1.00   -1.00     0     0\n"
              "\n"
              "    0                    any                   any    4.50    2.00     2     1\n",
              os.str());
}
