// The agent, robot, address-map, content and server settings read over their records.
#include "app/AddrMapSymCfg.h"
#include "app/AgentSymCfg.h"
#include "app/ContentSymCfg.h"
#include "app/PopModelCfgFiller.h"
#include "app/RobotCfgFiller.h"
#include "app/ServerSymContentCfg.h"
#include "support/app/ParseTestUtil.h"
#include "wkx/AddrMapSym.h"
#include "wkx/AgentArrayHostsIter.h"
#include "wkx/ContentSym.h"
#include "wkx/PopModelSym.h"
#include "wkx/ServerSym.h"
#include "wkx/recordMembers.h"
#include "xstd/RndDistr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RecordCfgsTest, AgentSettingsOutliveTheInterpretersLists) {
    ParseCfg("Robot R = { kind = \"r1\"; xact_think = const(2sec);\n"
             "  socket = { nagle = true; linger_tout = 3sec; };\n"
             "  addresses = ['127.0.0.1', '127.0.0.2']; };\n"
             "Robot Q = { addresses = ['127.0.0.3']; };\n"
             "use(R, Q);\n");
    std::vector<AgentSymCfg> cfgs;
    for (AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, "Robot"); i; ++i)
        cfgs.emplace_back(*i.typedAgent(), i.host());
    WkxSemx::clear();
    ASSERT_EQ(cfgs.size(), 3u);
    EXPECT_EQ(cfgs[1].addr(), NetAddr("127.0.0.2", -1));
    const AgentCfg r = cfgs[0].agentCfg();
    EXPECT_EQ(r.kind, "r1");
    // messages about the record point at it
    EXPECT_EQ(cfgs[0].sym().loc().line(), 1);
    EXPECT_EQ(cfgs[2].sym().loc().line(), 4);
    ASSERT_TRUE(r.xactThink);
    EXPECT_EQ(r.xactThink->mean(), 2.0);
    EXPECT_EQ(r.sockOpt.nagle, 1);
    EXPECT_EQ(r.sockOpt.lingerTout, Time(3, 0));

    const AgentCfg q = cfgs[2].agentCfg();
    EXPECT_FALSE(q.kind);
    EXPECT_FALSE(q.xactThink);
    EXPECT_FALSE(q.sockOpt.lingerTout.known());
}

// the socket record's members as the agent's socket settings: above 0 on, below 0 off
TEST(RecordCfgsTest, SocketSettings) {
    struct Case {
        const char *socket;
        int32_t nagle;
        Time linger;
    };
    const Case cases[] = {
        {"nagle = true;", 1, Time()},
        {"nagle = false; linger_tout = 2sec;", -1, Time(2, 0)},
        {"nagle = undef(); linger_tout = 1sec;", 0, Time(1, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.socket);
        ParseCfg(std::string("Robot R = { socket = { ") + c.socket +
                 " }; addresses = ['127.0.0.1']; };\nuse(R);\n");
        AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, "Robot");
        const AgentCfg cfg = AgentSymCfg(*i.typedAgent(), i.host()).agentCfg();
        EXPECT_EQ(cfg.sockOpt.nagle, c.nagle);
        EXPECT_EQ(cfg.sockOpt.lingerTout, c.linger);
    }
}

// Every agent holds its own copy of its record: copies and records that print alike but
// for their addresses get one key, any other member tells them apart.
TEST(RecordCfgsTest, RobotRecordsApartOnlyByAddressShareTheirKey) {
    ParseCfg(
        "Robot R = { kind = \"r\"; origins = ['127.0.0.5:80']; addresses = ['127.0.0.1-2']; };\n"
        "Robot Q = R; Q.addresses = ['127.0.0.3'];\n"
        "Robot P = R; P.kind = \"p\"; P.addresses = ['127.0.0.4'];\n"
        "Robot O = R; O.origins = ['127.0.0.6:80']; O.addresses = ['127.0.0.5'];\n"
        "use(R, Q, P, O);\n");
    std::vector<std::string> keys;
    for (AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, "Robot"); i; ++i)
        keys.push_back(RobotCfgFiller::GroupKey(AgentSymCfg(*i.typedAgent(), i.host())));
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_EQ(keys[2], keys[0]);
    EXPECT_NE(keys[3], keys[0]);
    EXPECT_NE(keys[4], keys[0]);
    EXPECT_NE(keys[4], keys[3]);
}

TEST(RecordCfgsTest, PopularityModel) {
    ParseCfg("Robot R = { pop_model = { pop_distr = popZipf(0.6); hot_set_frac = 1%; };\n"
             "  addresses = ['127.0.0.1']; };\n"
             "Robot Q = { addresses = ['127.0.0.2']; };\n"
             "use(R, Q);\n");
    const PopModelCfg set =
        PopModelCfgFiller::Fill(symAs<AgentSym>(WkxSemx::TheAgents[0].get(), "Robot")->popModel());
    EXPECT_TRUE(set.popDistr);
    // The percentage is stored as a fraction: 1% becomes 0.01. The probability, which the record
    // leaves out, stays unset beside it.
    ASSERT_TRUE(set.hotSetFrac);
    EXPECT_DOUBLE_EQ(*set.hotSetFrac, 0.01);
    EXPECT_FALSE(set.hotSetProb);

    // Q has no pop_model at all, and the filler must still accept what popModel() gives for it and
    // return settings with nothing set.
    const PopModelCfg unset =
        PopModelCfgFiller::Fill(symAs<AgentSym>(WkxSemx::TheAgents[1].get(), "Robot")->popModel());
    EXPECT_FALSE(unset.popDistr);
    EXPECT_FALSE(unset.hotSetFrac || unset.hotSetProb);
}

TEST(RecordCfgsTest, AddressMapLists) {
    ParseCfg("AddrMap M = { names = ['a.test:80', 'b.test:80']; addresses = ['127.0.0.9:80']; };\n"
             "AddrMap E = { };\n"
             "use(M, E);\n");
    // The map without members is still registered, so both maps can be fetched by their place in
    // the use() call.
    ASSERT_EQ(WkxSemx::TheAddrMaps.count(), 2);
    const AddrMapSymCfg full(*symAs<AddrMapSym>(WkxSemx::TheAddrMaps[0].get(), "AddrMap"));
    Array<NetAddr> names, addrs;
    full.names(names);
    full.addresses(addrs);
    ASSERT_EQ(names.count(), 2);
    EXPECT_EQ(names[1], NetAddr("b.test", 80));
    ASSERT_EQ(addrs.count(), 1);
    EXPECT_EQ(full.loc().line(), 1);

    const AddrMapSymCfg empty(*symAs<AddrMapSym>(WkxSemx::TheAddrMaps[1].get(), "AddrMap"));
    // Both lists are read into the same array, so one check at the end shows that neither adds an
    // entry.
    Array<NetAddr> none;
    empty.names(none);
    empty.addresses(none);
    EXPECT_TRUE(none.empty());
}

TEST(RecordCfgsTest, ContentKindsOfAServer) {
    ParseCfg(
        "Content Html = { kind = \"html\"; mime = { type = \"text/html\";\n"
        "    extensions = [\".html\", \".htm\"]; };\n"
        "  size = const(2KB); cachable = 80%;\n"
        "  obj_life_cycle = { length = const(1day); expires = [lmt + const(1hour), const(2hour)];\n"
        "    with_lmt = 100%; };\n"
        "  embedded_obj_cnt = const(3); };\n"
        "Html.may_contain = [Html];\n"
        "Content Img = { kind = \"img\"; mime = { type = \"image/gif\"; }; size = const(1KB); };\n"
        "Server S = { contents = [Html: 60%, Img]; direct_access = [Html];\n"
        "  addresses = ['127.0.0.1:80']; };\n"
        "use(S);\n");
    ASSERT_EQ(WkxSemx::TheAgents.count(), 1);
    const ServerSym &srv = *symAs<ServerSym>(WkxSemx::TheAgents[0].get(), "Server");
    const ServerSymContentCfg cfg(srv);

    // The array receives plain pointers that the test never deletes. Each probability belongs to
    // the kind at the same index.
    Array<const ContentKindCfg *> kinds;
    Array<double> probs;
    ASSERT_TRUE(cfg.contents(kinds, probs));
    ASSERT_EQ(kinds.count(), 2);
    ASSERT_EQ(probs.count(), 2);
    // Only the first entry carries an explicit share, 60%, which comes back as 0.6.
    EXPECT_DOUBLE_EQ(probs[0], 0.6);
    const ContentKindCfg &html = *kinds[0];
    EXPECT_EQ(html.kind(), "html");
    EXPECT_EQ(html.mimeType(), "text/html");
    EXPECT_EQ(kinds[1]->kind(), "img");
    // The text tells two kinds apart, which is why the direct access check at the end compares
    // texts to recognise a kind.
    EXPECT_NE(html.text(), kinds[1]->text());

    Array<String> exts;
    std::unique_ptr<RndDistr> sel;
    // The call fills the list and hands back a selector through sel. The image kind has no
    // extensions and answers false, and the same sel is passed on to later calls.
    ASSERT_TRUE(html.extensions(exts, sel));
    ASSERT_EQ(exts.count(), 2);
    EXPECT_EQ(exts[1], ".htm");
    EXPECT_FALSE(kinds[1]->extensions(exts, sel));
    double prob = 0;
    ASSERT_TRUE(html.cachable(prob));
    EXPECT_DOUBLE_EQ(prob, 0.8);
    ASSERT_TRUE(html.embedObjCnt());

    // the contained kind is the record as it was when assigned; one wrapper per record
    ASSERT_TRUE(html.hasMayContain());
    Array<const ContentKindCfg *> inner;
    Array<double> innerProbs;
    ASSERT_TRUE(html.mayContain(inner, sel, innerProbs));
    ASSERT_EQ(inner.count(), 1);
    EXPECT_EQ(inner[0]->kind(), "html");
    // Html was put into its own list before that list was assigned, so the inner record has none
    // and the nesting ends after one level.
    EXPECT_FALSE(inner[0]->hasMayContain());
    Array<const ContentKindCfg *> again;
    ASSERT_TRUE(html.mayContain(again, sel, innerProbs));
    // This compares pointers, not contents: asking twice must return the same object.
    EXPECT_EQ(again[0], inner[0]);
    EXPECT_FALSE(kinds[1]->hasMayContain());

    const LifeCycleCfg &life = html.objLifeCycle();
    Array<RndDistr *> distrs;
    Array<LifeCycleCfg::Qualif> qualifs;
    ASSERT_TRUE(life.expires(distrs, sel, qualifs));
    ASSERT_EQ(qualifs.count(), 2);
    // The qualifier records what the time is relative to: `lmt + const(1hour)` gives qfLmt, and
    // the bare const(2hour) gives qfNone. The order is that of the list in the record.
    EXPECT_EQ(qualifs[0], LifeCycleCfg::qfLmt);
    EXPECT_EQ(qualifs[1], LifeCycleCfg::qfNone);
    ASSERT_TRUE(life.length());
    EXPECT_TRUE(life.withLmt(prob));
    // The record sets neither variance nor birthday, and both report that instead of a default.
    EXPECT_FALSE(life.variance(prob));
    EXPECT_FALSE(life.birthday());

    Array<const ContentKindCfg *> direct;
    Array<double> directProbs;
    ASSERT_TRUE(cfg.directAccess(direct, directProbs));
    ASSERT_EQ(direct.count(), 1);
    // The direct list is a separate selection over the server's contents, so its only entry must
    // match the first kind by text.
    EXPECT_EQ(direct[0]->text(), kinds[0]->text());
}

} // namespace
