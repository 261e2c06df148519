// What servers of one record share: the refusal of redirects without a popularity
// model, and the reply kind a request gets.
#include "server/SrvCfg.h"

#include "app/AgentSymCfg.h"
#include "app/ServerCfgFiller.h"
#include "base/ObjId.h"
#include "runtime/ServerGroupCfg.h"
#include "server/SrvRepTypes.h"
#include "support/server/SrvTestUtil.h"
#include "wkx/recordMembers.h"

#include <memory>

namespace {

// what the servers of the only record share; the copy of the record they point into stays
// until the next call
ServerGroupCfg OnlyServer() {
    static std::unique_ptr<AgentSymCfg> cfg;
    cfg = std::make_unique<AgentSymCfg>(*symAs<AgentSym>(WkxSemx::TheAgents[0].get(), "Server"),
                                        NetAddr());
    return ServerCfgFiller::FillGroup(*cfg, TheSrvRepTypes->names(),
                                      TheSrvRepTypes->name(rpt302Found));
}

const char *const TheContent = "Content c = { kind = \"c\"; size = const(1KB); };\n";

TEST(SrvCfgTest, RedirectsNeedAPopularityModel) {
    ParseCfg(std::string(TheContent) +
             "Server S = { contents = [ c ]; rep_types = [ \"Basic\": 90%, \"302 Found\": 10% ];\n"
             "  addresses = [ '127.0.0.1:8080' ]; };\n"
             "use(S);\n");
    SrvCfg cfg;
    // Configuring the record is enough to reach the refusal, no server has to start. A share of
    // 10% for redirects already triggers it.
    EXPECT_EXIT(cfg.configure(OnlyServer()), testing::ExitedWithCode(255),
                "``302 Found'' among its rep_types but no pop_model");
}

TEST(SrvCfgTest, ServesTheRecordsContentKinds) {
    ParseCfg(std::string(TheContent) +
             "Content d = { kind = \"d\"; size = const(2KB); };\n"
             "Server S = { contents = [ d, c ]; addresses = [ '127.0.0.1:8080' ]; };\n"
             "use(S);\n");
    const auto cfg = std::make_unique<SrvCfg>();
    cfg->configure(OnlyServer());
    ASSERT_EQ(cfg->typeIds().count(), 2);
    EXPECT_TRUE(cfg->servesType(cfg->typeIds()[0]));
    EXPECT_TRUE(cfg->servesType(cfg->typeIds()[1]));
    EXPECT_NE(cfg->typeIds()[0], cfg->typeIds()[1]);
    EXPECT_FALSE(cfg->servesType(cfg->typeIds()[0] + cfg->typeIds()[1]));
    EXPECT_FALSE(cfg->popModel());
}

// without a phase the special-request factor is 1: every request may be redirected
TEST(SrvCfgTest, ChooseRepType) {
    // The shares are all or nothing, so the outcome is exact in spite of the random choice: 0 or
    // 50 of the 50 requests, with no tolerance needed.
    struct Row {
        const char *repTypes;
        int redirected; // of 50 requests
    } rows[] = {
        {"", 0},
        {"rep_types = [ \"Basic\" ];", 0},
        {"rep_types = [ \"302 Found\" ];", 50},
        {"rep_types = [ \"Basic\": 0%, \"302 Found\": 100% ];", 50},
    };
    std::string text = TheContent;
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The four servers run at once, so they listen on separate ports. Each has a pop_model,
        // since a record with redirects but without one ends the program.
        text += "Server S" + std::to_string(i) + " = { contents = [ c ]; " + rows[i].repTypes +
                " pop_model = { pop_distr = popUnif(); };\n  addresses = [ '127.0.0.1:" +
                std::to_string(FreePort()) + "' ]; };\n";
    }
    // The order here makes env.server(i) the server of rows[i]; a new row needs its name added to
    // this list.
    text += "use(S0, S1, S2, S3);\n";
    SrvEnv env(text);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].repTypes);
        int redirected = 0;
        for (int n = 0; n < 50; ++n) {
            ObjId oid;
            // a redirect flag left from before is cleared
            oid.repToRedir(true);
            env.server(i).chooseRepType(oid);
            redirected += oid.repToRedir() ? 1 : 0;
        }
        EXPECT_EQ(redirected, rows[i].redirected);
    }
}

} // namespace
