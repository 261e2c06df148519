// Pacing a reply by the bytes its fetch made ready: never past them, the header of a
// complete object goes out even when it has no body, and a reply whose ready bytes end
// inside a tag waits for its fetch without watching its connection for writing.
#include "proxy/PxySrvXact.h"

#include "base/ResetFarm.h"
#include "proxy/CacheFetcher.h"
#include "proxy/DistrPoint.h"
#include "runtime/Connection.h"
#include "runtime/RepHttpHdr.h"
#include "support/proxy/PxyApp.h"
#include "support/server/SrvTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(PxySrvXactTest, PacingByReadyBytes) {
    struct Row {
        const char *name;
        int32_t ready, poured, objSize, buffered;
        int32_t available;
        bool waiting;
    };
    const Row rows[] = {
        {"fetch not started", -1, 0, -1, 0, 0, true},
        {"origin header only", 0, 0, -1, 0, 0, true},
        {"first body bytes", 100, 0, -1, 0, 100, false},
        {"caught up with the fetch", 100, 100, -1, 0, 0, true},
        {"caught up, bytes still buffered", 100, 100, -1, 50, 0, false},
        {"more arrived", 4096, 100, -1, 0, 3996, false},
        {"hit", 8192, 0, 8192, 0, 8192, false},
        {"whole object poured, buffered", 8192, 8192, 8192, 10, 0, false},
        {"empty object", 0, 0, 0, 0, 0, false},
        {"size known, body not all there", 10, 10, 20, 0, 0, true},
    };
    for (const Row &row : rows) {
        const PxySrvXact::Pace pace =
            PxySrvXact::Paced(row.ready, row.poured, row.objSize, row.buffered);
        EXPECT_EQ(pace.available, row.available) << row.name;
        EXPECT_EQ(pace.waiting, row.waiting) << row.name;
    }
}

// A fetch that stays in transit with the ready size it is given: the point's writer until
// the test ends it.
class SlowOrigin : public CacheFetcher {
public:
    Xaction *fetchForCache(const ObjId &, DistrPoint *dp) override {
        thePoint = dp;
        dp->addWriter(&theWriter);
        RepHttpHdr &h = dp->storeRepHdr();
        h.theStatus = 200;
        h.theContSize = 2048;
        dp->noteReadySize(theReady);
        if (theReady == h.theContSize) {
            dp->entry()->objSize(theReady);
            dp->delWriter(&theWriter);
            thePoint = nullptr;
        }
        return &theXact;
    }
    // the reader of the fetch in transit
    PxySrvXact *reader() const {
        return thePoint ? static_cast<PxySrvXact *>(thePoint->reader()) : nullptr;
    }
    // the rest arrives and the fetch ends
    void end() {
        thePoint->noteReadySize(2048);
        thePoint->entry()->objSize(2048);
        thePoint->delWriter(&theWriter);
        thePoint = nullptr;
    }

    int32_t theReady = 0;

private:
    class NoXact : public Xaction {
    public:
        Agent *owner() override { return nullptr; }
    };
    DistrPoint *thePoint = nullptr;
    DistrPointUser theWriter;
    NoXact theXact;
};

// runs the loop, the points' notifications included, the given number of times or, by
// default, until the proxy closes; false on time-out
bool Pump(TestClient &c, const int times = -1) {
    int left = times;
    return c.waitFor([&left](const std::string &) {
        DistrPoint::NotifyWaitingPoints();
        return --left == 0;
    });
}

TEST(PxySrvXactTest, AReplyWhoseReadyBytesEndInsideATagWaitsForItsFetch) {
    const int portS = FreePort();
    int portX = FreePort();
    while (portX == portS)
        portX = FreePort();
    ParseCfg("Content img = { kind = \"img\"; mime = { type = \"image/gif\"; };\n"
             "  size = const(300Byte); cachable = 0%; };\n"
             "Content page = { kind = \"page\"; mime = { type = \"text/html\"; };\n"
             "  size = const(2KB); cachable = 0%; may_contain = [ img ];\n"
             "  embedded_obj_cnt = const(8); };\n"
             "Server S = { kind = \"s\"; contents = [ page, img ]; addresses = [ '127.0.0.1:" +
             std::to_string(portS) +
             "' ]; };\n"
             "Server XS = { kind = \"xs\"; contents = [ page, img ]; };\n"
             "Proxy X = { kind = \"x\"; addresses = [ '127.0.0.1:" +
             std::to_string(portX) +
             "' ]; server = XS; cache = { capacity = 1MB; }; };\n"
             "use(S, X);\n");
    Clock::Update();
    ReqHttpHdr::Configure();
    FileScanner::Install(std::make_unique<SelectScanner>());
    TheFileScanner->configure(1024);
    ObjFarm<SrvXact> xacts(std::make_unique<ResetFarm<SrvXact, PxySrvXact>>());
    Server::TheXacts = nullptr;
    Server::SetXactFarm(&xacts);
    SlowOrigin origin;
    {
        PxyApp app;
        app.configureAll();
        app.cache().client(&origin);
        app.startAll();
        const std::string origin1 = "127.0.0.1:" + std::to_string(portS);
        const auto send = [&](TestClient &c) {
            c.send("GET http://" + origin1 + "/w00000001.00000002:00000003/t01/_00000005" +
                   " HTTP/1.0\r\nHost: " + origin1 + "\r\nX-Target: " + origin1 +
                   "\r\nX-Xact: 00000001.00000002:00000003 0000000a.0000000b:00000002\r\n\r\n");
        };
        // the whole object once, to find a tag of the body the proxy makes for it
        origin.theReady = 2048;
        TestClient whole(portX);
        send(whole);
        ASSERT_TRUE(Pump(whole) && whole.closed());
        const std::string body = whole.got().substr(whole.got().find("\r\n\r\n") + 4);
        ASSERT_EQ(body.size(), 2048u);
        const size_t tag = body.find("<embed");
        ASSERT_NE(tag, std::string::npos) << body;

        origin.theReady = static_cast<int32_t>(tag) + 3;
        TestClient c(portX);
        send(c);
        Pump(c, 50);
        PxySrvXact *const x = origin.reader();
        ASSERT_TRUE(x);
        EXPECT_TRUE(x->waitsForData());
        EXPECT_FALSE(x->conn()->wr().watched());
        const std::string got = c.got().substr(c.got().find("\r\n\r\n") + 4);
        EXPECT_EQ(got.size(), tag) << "the bytes before the tag go out";

        // the rest arrives: the reply resumes and ends whole
        origin.end();
        ASSERT_TRUE(Pump(c) && c.closed());
        EXPECT_EQ(c.got().size() - c.got().find("\r\n\r\n") - 4, 2048u);
    }
    Server::TheXacts = nullptr;
}

} // namespace
