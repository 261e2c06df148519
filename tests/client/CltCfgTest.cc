// Robot configurations: the settings read, the origins turned into viservs, the refused
// records, the warm-up plan, the object and request-kind choices.
#include "client/CltCfg.h"
#include "app/AddrMapSymCfg.h"
#include "app/AgentSymCfg.h"
#include "app/RobotCfgFiller.h"
#include "base/ObjId.h"
#include "base/OidGenStat.h"
#include "runtime/AddrMap.h"
#include "runtime/HostMap.h"
#include "runtime/ObjWorld.h"
#include "runtime/PubWorld.h"
#include "runtime/PubWorlds.h"
#include "runtime/SrvRep.h"
#include "runtime/Viserv.h"
#include "support/app/ParseTestUtil.h"
#include "wkx/AddrMapSym.h"
#include "wkx/recordMembers.h"
#include "xstd/Rnd.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// the first Robot of the text, after a fresh address map, host map and viserv list with
// servers at the given addresses
class CltCfgTest : public testing::Test {
protected:
    // All four belong to the process and would otherwise carry servers and viservs from one test
    // into the next. With an empty list the first origin becomes viserv 0, which the warm-up test
    // relies on.
    void SetUp() override {
        *TheAddrMap = AddrMap();
        *TheHostMap = HostMap(16);
        *TheViservs = Array<int32_t>();
        *ThePubWorlds = PubWorlds();
    }

    // Gives the server no content, as the configuration only needs to find the address in the host
    // map. Call it before configure(), and once per address: a second call fails the assertion.
    void addServer(const NetAddr &addr) {
        int idx = -1;
        ASSERT_FALSE(TheHostMap->find(addr, idx));
        TheHostMap->add(idx, addr);
    }

    // the address maps of the text are configured too
    RobotGroupCfg robot(const std::string &text) {
        ParseCfg(text);
        Array<const AddrMapCfg *> maps;
        for (int i = 0; i < WkxSemx::TheAddrMaps.count(); ++i) {
            theMapCfgs.push_back(std::make_unique<AddrMapSymCfg>(
                *symAs<AddrMapSym>(WkxSemx::TheAddrMaps[i].get(), "AddrMap")));
            maps.append(theMapCfgs.back().get());
        }
        TheAddrMap->configure(maps);
        const AgentSymCfg cfg(*symAs<AgentSym>(WkxSemx::TheAgents[0].get(), "Robot"), NetAddr());
        return RobotCfgFiller::FillGroup(cfg, CltCfg::ReqTypeNames());
    }

    // robot() runs first and sets up the address map, which has to be ready when configure() looks
    // up the origins.
    void configure(const std::string &text) { theCfg.configure(robot(text)); }

    std::vector<std::unique_ptr<AddrMapSymCfg>> theMapCfgs;
    CltCfg theCfg;
};

TEST_F(CltCfgTest, SettingsAndDefaults) {
    addServer(NetAddr("127.0.0.5", 8080));
    configure("Robot R = { origins = ['127.0.0.5:8080']; addresses = ['127.0.0.1'];\n"
              "  wait_xact_lmt = 2; peer_http = '127.0.0.7:3128'; peer_icp = '127.0.0.7:3130';\n"
              "  icp_port = 3131; launch_win = 10sec; public_interest = 40%;\n"
              "  unique_urls = true; };\nuse(R);\n");
    EXPECT_EQ(theCfg.theSettings.waitXactLmt, 2);
    EXPECT_EQ(theCfg.theSettings.peerHttp, NetAddr("127.0.0.7", 3128));
    EXPECT_EQ(theCfg.theSettings.peerIcp, NetAddr("127.0.0.7", 3130));
    EXPECT_EQ(theCfg.theSettings.icpPort, 3131);
    EXPECT_EQ(theCfg.theSettings.launchWin, Time(10, 0));
    EXPECT_DOUBLE_EQ(theCfg.theSettings.publicInterest, 0.4);
    EXPECT_TRUE(theCfg.theSettings.uniqueUrls);
    EXPECT_TRUE(theCfg.wantsPublic());
    // unset members keep their defaults
    EXPECT_DOUBLE_EQ(theCfg.theSettings.recurrence, -1.0);
    EXPECT_DOUBLE_EQ(theCfg.theSettings.embedRecur, -1.0);
    EXPECT_FALSE(theCfg.thePopModel);
}

TEST_F(CltCfgTest, OriginsBecomeViservsWithServerRepresentatives) {
    const NetAddr a("127.0.0.5", 80), b("127.0.0.6", 80);
    addServer(a);
    addServer(b);
    // the name maps to both servers; the plain address is its own name
    configure("AddrMap M = { names = ['www.test:80']; addresses = ['127.0.0.5:80', "
              "'127.0.0.6:80']; };\n"
              "Robot R = { origins = ['127.0.0.6:80', 'www.test:80', '127.0.0.6:80'];\n"
              "  addresses = ['127.0.0.1']; };\nuse(M, R);\n");
    // The list keeps one entry for each origin in the record, repeated ones included, while
    // TheViservs below holds a name once: three origins, two viservs.
    ASSERT_EQ(theCfg.theOrigins.count(), 3);
    // a name given twice is one viserv
    EXPECT_EQ(theCfg.theOrigins[0], theCfg.theOrigins[2]);
    EXPECT_NE(theCfg.theOrigins[0], theCfg.theOrigins[1]);
    EXPECT_EQ(TheViservs->count(), 2);
    ASSERT_EQ(ThePubWorlds->count(), 2);
    EXPECT_TRUE(ThePubWorlds->world(0).hasLocalSlice());
    // Each viserv has a public world with its own id, so objects of different viservs cannot be
    // taken for each other.
    EXPECT_NE(ThePubWorlds->world(0).localSlice().id(), ThePubWorlds->world(1).localSlice().id());
    EXPECT_EQ(Viserv::addr(theCfg.theOrigins[0]), b);

    int idx = -1;
    ASSERT_TRUE(TheHostMap->find(a, idx));
    const SrvRep *repA = TheHostMap->srvRep(idx);
    ASSERT_TRUE(repA);
    EXPECT_EQ(repA->addr(), a);
    EXPECT_EQ(repA->viserv(), theCfg.theOrigins[1]);
    // the first viserv that reaches a server keeps its representative
    ASSERT_TRUE(TheHostMap->find(b, idx));
    ASSERT_TRUE(TheHostMap->srvRep(idx));
    EXPECT_EQ(TheHostMap->srvRep(idx)->viserv(), theCfg.theOrigins[0]);
}

// A request rate of 0 makes the robot passive. The same record without the rate is refused in
// RefusedRecords for its missing origins.
TEST_F(CltCfgTest, PassiveRobotNeedsNoOrigins) {
    configure("Robot R = { req_rate = 0/sec; addresses = ['127.0.0.1']; };\nuse(R);\n");
    EXPECT_FALSE(theCfg.active());
    EXPECT_TRUE(theCfg.theOrigins.empty());
}

struct RefusedCase {
    const char *label;
    const char *text;
    // Matched as a regular expression, so the parentheses of a message are escaped in the table.
    const char *message;
};

TEST_F(CltCfgTest, RefusedRecords) {
    addServer(NetAddr("127.0.0.5", 80));
    const RefusedCase cases[] = {
        {"unknown name", "Robot R = { origins = ['www.test:80']; addresses = ['127.0.0.1']; };",
         "visible server name www.test:80 is not found in address maps"},
        {"no server there", "Robot R = { origins = ['127.0.0.9:80']; addresses = ['127.0.0.1']; };",
         "Robot cannot find configuration for server@127.0.0.9:80 \\(visible as 127.0.0.9:80\\)"},
        {"no origins", "Robot R = { kind = \"r1\"; addresses = ['127.0.0.1']; };",
         "no origin addresses specified for active robot r1"},
        {"recurrence without popularity",
         "Robot R = { kind = \"r1\"; origins = ['127.0.0.5:80']; recurrence = 50%;\n"
         "  addresses = ['127.0.0.1']; };",
         "popularity model must be specified for positive recurrence ratio \\(robot r1\\)"},
    };
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.label);
        RobotGroupCfg group = robot(std::string(c.text) + "\nuse(R);\n");
        // console lines go to the standard output: send them where the check looks
        EXPECT_EXIT(
            {
                ::dup2(2, 1);
                CltCfg cfg;
                cfg.configure(std::move(group));
            },
            testing::ExitedWithCode(255), c.message);
    }
}

TEST_F(CltCfgTest, WarmupVisitsEveryOriginUntilAllHaveObjects) {
    // Two servers at two origins give viservs 0 and 1, each with a public world that has no
    // objects yet.
    addServer(NetAddr("127.0.0.5", 80));
    addServer(NetAddr("127.0.0.6", 80));
    configure("Robot R = { origins = ['127.0.0.5:80', '127.0.0.6:80'];\n"
              "  addresses = ['127.0.0.1']; };\nuse(R);\n");
    theCfg.startWarmup();
    ASSERT_TRUE(theCfg.theWarmupPlan);
    std::set<int32_t> seen;
    // The plan visits each origin once before it repeats one, so two draws must give both viservs.
    // Independent random draws could give the same one twice.
    for (int i = 0; i < 2; ++i)
        seen.insert(theCfg.genViserv());
    EXPECT_EQ(seen, (std::set<int32_t>{0, 1}));
    // A visit is not enough to finish the warm-up: the worlds are still empty.
    EXPECT_FALSE(theCfg.didWarmup);

    ObjId oid;
    // Puts an object into each public world directly, as if the requests had been made. The ids
    // themselves are not used.
    for (int v = 0; v < 2; ++v)
        ThePubWorlds->world(v).newOid(oid);
    // This call finds objects in all the worlds, ends the plan and chooses as it does outside a
    // warm-up, so either viserv is right.
    const int32_t viserv = theCfg.genViserv();
    EXPECT_TRUE(viserv == 0 || viserv == 1);
    EXPECT_TRUE(theCfg.didWarmup);
    EXPECT_FALSE(theCfg.theWarmupPlan);
    // a finished plan is not made again
    theCfg.startWarmup();
    EXPECT_FALSE(theCfg.theWarmupPlan);
}

// world states of the object-choice table
enum WorldState {
    wsEmpty,     // nothing produced, working set open
    wsHasObjs,   // objects produced, working set open
    wsFrozenNone // working set frozen before any object
};

// wsEmpty passes both checks and leaves the world as constructed. Freezing without an object
// leaves a world that has nothing to repeat and no room for a new object.
void makeWorld(ObjWorld &w, WorldState st) {
    ObjId oid;
    if (st == wsHasObjs)
        w.newOid(oid);
    if (st == wsFrozenNone)
        w.freezeWss();
}

struct ChoiceCase {
    const char *label;
    WorldState priv;
    WorldState pubLocal;
    bool pubRemote; // the public world also holds another process's slice with objects
    // Becomes a public interest of 1 or 0, just as wantRepeat becomes the repeat share passed to
    // chooseObj().
    bool wantPublic;
    bool wantRepeat;
    bool repeated; // the outcome
    int world;     // 0 private, 1 local public slice, 2 remote slice
};

TEST_F(CltCfgTest, ObjectChoice) {
    addServer(NetAddr("127.0.0.5", 80));
    configure("Robot R = { origins = ['127.0.0.5:80']; addresses = ['127.0.0.1'];\n"
              "  pop_model = { pop_distr = popUnif(); }; recurrence = 100%; };\nuse(R);\n");
    const ChoiceCase cases[] = {
        {"nothing to repeat: new private", wsEmpty, wsEmpty, false, false, true, false, 0},
        {"nothing to repeat: new public", wsEmpty, wsEmpty, false, true, true, false, 1},
        {"private repeat", wsHasObjs, wsEmpty, false, false, true, true, 0},
        {"public cannot repeat: private repeat", wsHasObjs, wsEmpty, false, true, true, true, 0},
        {"private cannot repeat: public repeat", wsEmpty, wsHasObjs, false, false, true, true, 1},
        {"both can: private by interest", wsHasObjs, wsHasObjs, false, false, true, true, 0},
        {"both can: public by interest", wsHasObjs, wsHasObjs, false, true, true, true, 1},
        {"new asked: new private", wsHasObjs, wsHasObjs, false, false, false, false, 0},
        {"new asked: new public", wsHasObjs, wsHasObjs, false, true, false, false, 1},
        {"no working set left: repeat anyway", wsFrozenNone, wsFrozenNone, true, false, false, true,
         2},
        {"public without working set: new private", wsEmpty, wsFrozenNone, false, true, false,
         false, 0},
    };
    RndGen gen(1);
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.label);
        ObjWorld priv(UniqId(1, 1, 1));
        makeWorld(priv, c.priv);
        PubWorld pub;
        pub.create(UniqId(1, 1, 3));
        makeWorld(pub.slice(0), c.pubLocal);
        ObjWorld remote(UniqId(1, 1, 5));
        if (c.pubRemote) {
            makeWorld(remote, wsHasObjs);
            pub.addSlice(remote);
        }
        const UniqId worlds[] = {priv.id(), pub.localSlice().id(), remote.id()};

        // u is in (0, 1): shares of 0 and 1 decide every draw
        theCfg.theSettings.publicInterest = c.wantPublic ? 1.0 : 0.0;
        OidGenStat stat;
        ObjId oid;
        theCfg.chooseObj(oid, priv, pub, c.wantRepeat ? 1.0 : 0.0, gen, &stat);
        EXPECT_EQ(oid.rpt(), c.repeated);
        EXPECT_EQ(oid.world(), worlds[c.world]);
        EXPECT_GT(oid.name(), 0);
        EXPECT_EQ(stat.need(OidGenStat::Kind(c.wantRepeat, c.wantPublic)), 1);
        EXPECT_EQ(stat.gen(OidGenStat::Kind(c.repeated, c.world != 0)), 1);
    }
}

// The same worlds as in the choice table's row with no working set left, but here there is no
// model to pick an old object with. A new private object is made although the private world is
// frozen and a repeat is asked for.
TEST_F(CltCfgTest, WithoutAPopularityModelNoWorkingSetLeftMakesNewObjects) {
    addServer(NetAddr("127.0.0.5", 80));
    configure("Robot R = { origins = ['127.0.0.5:80']; addresses = ['127.0.0.1']; };\nuse(R);\n");
    ObjWorld priv(UniqId(1, 1, 1));
    makeWorld(priv, wsFrozenNone);
    PubWorld pub;
    pub.create(UniqId(1, 1, 3));
    makeWorld(pub.slice(0), wsFrozenNone);
    ObjWorld remote(UniqId(1, 1, 5));
    makeWorld(remote, wsHasObjs);
    pub.addSlice(remote);
    RndGen gen(1);
    ObjId oid;
    // The statistics are optional: a null pointer is accepted.
    theCfg.chooseObj(oid, priv, pub, 1.0, gen, nullptr);
    EXPECT_FALSE(oid.rpt());
    EXPECT_EQ(oid.world(), priv.id());
}

struct ReqTypeCase {
    const char *reqTypes; // the member's value, or empty for none
    double factor;
    bool ims;
    bool reload;
};

TEST_F(CltCfgTest, RequestKinds) {
    addServer(NetAddr("127.0.0.5", 80));
    const ReqTypeCase cases[] = {
        {"", 1.0, false, false},
        {"[ \"IMS\" ]", 1.0, true, false},
        {"[ \"Reload\" ]", 1.0, false, true},
        {"[ \"Basic\" ]", 1.0, false, false},
        // below the special-request factor only
        {"[ \"Reload\" ]", 0.0, false, false},
    };
    RndGen gen(1);
    for (const ReqTypeCase &c : cases) {
        SCOPED_TRACE(std::string(c.reqTypes) + " factor " + std::to_string(c.factor));
        std::string text = "Robot R = { origins = ['127.0.0.5:80']; addresses = ['127.0.0.1'];";
        if (*c.reqTypes)
            text += std::string(" req_types = ") + c.reqTypes + ";";
        // A configuration for each row, so the request types of one row cannot show up in the
        // next.
        CltCfg cfg;
        cfg.configure(robot(text + " };\nuse(R);\n"));
        // flags of an earlier request never stay
        for (const bool before : {false, true}) {
            // The two flags start out opposite. The first pass enters with reload set and the
            // second with ims set, so each flag is once seen to be cleared when the row does not
            // want it.
            ObjId oid;
            oid.ims(before);
            oid.reload(!before);
            cfg.chooseReqType(oid, c.factor, gen);
            EXPECT_EQ(oid.ims(), c.ims);
            EXPECT_EQ(oid.reload(), c.reload);
        }
    }
}

} // namespace
