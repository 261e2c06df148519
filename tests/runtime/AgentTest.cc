// Agents: what they read from their configuration, how they describe and announce themselves.
#include "runtime/Agent.h"

#include "runtime/AgentCache.h"
#include "runtime/AgentCfg.h"
#include "runtime/Comment.h"
#include "runtime/LogCat.h"
#include "xstd/Clock.h"
#include "xstd/ConstDistr.h"
#include "xstd/FileScanner.h"
#include "xstd/Rnd.h"
#include "xstd/SelectScanner.h"
#include "xstd/SockOpt.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

// Adds no behaviour of its own: start() runs the base class's and logCat() returns a fixed
// category.
class FakeAgent : public Agent {
public:
    void start() override { Agent::start(); }
    int logCat() const override { return lgcSrvSide; }
};

class AgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::Update(false);
        // configure() asserts that a file scanner is installed, so each test gets a fresh one and
        // TearDown() removes it.
        FileScanner::Install(std::make_unique<SelectScanner>());
    }
    void TearDown() override { FileScanner::Install(nullptr); }

    static std::string described(const Agent &agent) {
        std::ostringstream os;
        agent.describe(os);
        return os.str();
    }

    const NetAddr addr{"127.0.0.1", 8080};
};

} // namespace

// Relies on a being constructed before b with no other agent in between.
TEST_F(AgentTest, SequenceNumbersFollowConstruction) {
    FakeAgent a;
    FakeAgent b;
    EXPECT_EQ(b.seqNo(), a.seqNo() + 1);
    EXPECT_GT(a.seqNo(), 0);
}

TEST_F(AgentTest, ConfiguredWorldOrAFreshIdentifier) {
    AgentCfg cfg;
    cfg.world = UniqId(5, 7, 9);
    FakeAgent configured;
    SockOpt opt;
    configured.configure(&cfg, addr, opt);
    EXPECT_EQ(configured.id(), UniqId(5, 7, 9));

    cfg.world = UniqId(5, 7, 0);
    FakeAgent fresh;
    fresh.configure(&cfg, addr, opt);
    EXPECT_TRUE(fresh.id());
    EXPECT_NE(fresh.id(), cfg.world);
    EXPECT_EQ(fresh.addr(), addr);
}

TEST_F(AgentTest, SocketSettingsFromTheRecord) {
    struct Case {
        int nagle;
        Time linger;
        int32_t optNagle;
        Time optLinger;
    };
    const Case cases[] = {
        {1, Time(), 1, Time()},
        {-1, Time(3, 0), -1, Time(3, 0)},
        {0, Time(), 0, Time()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nagle);
        AgentCfg cfg;
        cfg.sockOpt.nagle = c.nagle;
        cfg.sockOpt.lingerTout = c.linger;
        FakeAgent agent;
        SockOpt opt;
        agent.configure(&cfg, addr, opt);
        EXPECT_EQ(opt.nagle, c.optNagle);
        EXPECT_EQ(opt.lingerTout, c.optLinger);
    }
}

TEST_F(AgentTest, ThinkTimeIsTakenOnceAndDrawsFromItsNamedGenerator) {
    ConstDistr think(1.5);
    ConstDistr other(2.5);
    AgentCfg cfg;
    cfg.xactThink = &think;
    FakeAgent agent;
    SockOpt opt;
    agent.configure(&cfg, addr, opt);
    EXPECT_EQ(agent.thinkDistr(), &think);
    EXPECT_EQ(think.gen(), GetNamedRndGen("agent_xact_think"));
    cfg.xactThink = &other;
    agent.configure(&cfg, addr, opt);
    EXPECT_EQ(agent.thinkDistr(), &think) << "a distribution already set stays";
}

TEST_F(AgentTest, DescribesItselfByKindNumberIdAndAddress) {
    AgentCfg cfg;
    cfg.world = UniqId(0x0c2f1a90, 0x5e3a0b71, 2);
    SockOpt opt;
    for (const char *kind : {"S", "", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(kind ? kind : "unset");
        cfg.kind = kind ? String(kind) : String();
        FakeAgent agent;
        agent.configure(&cfg, addr, opt);
        const std::string number = std::to_string(agent.seqNo());
        const std::string kindText = kind && *kind ? kind : "agent";
        EXPECT_EQ(described(agent),
                  kindText + " [" + number + " / 0c2f1a90.5e3a0b71:00000002] on 127.0.0.1:8080");
    }
}

TEST_F(AgentTest, StartIsAnnouncedAtLevelTwo) {
    AgentCfg cfg;
    cfg.kind = "R";
    FakeAgent agent;
    SockOpt opt;
    agent.configure(&cfg, addr, opt);
    for (const int verbLevel : {1, 2}) {
        TheVerbLevel = verbLevel;
        testing::internal::CaptureStdout();
        agent.start();
        const std::string out = testing::internal::GetCapturedStdout();
        TheVerbLevel = 0;
        if (verbLevel < 2)
            EXPECT_EQ(out, "");
        else
            EXPECT_NE(out.find("| starting " + described(agent) + "\n"), std::string::npos) << out;
    }
}

TEST_F(AgentTest, MisuseIsAnInternalError) {
    FakeAgent agent;
    SockOpt opt;
    EXPECT_DEATH(agent.configure(nullptr, addr, opt), "assertion failed: 'cfg'");
    class SomeCache : public AgentCache {
    } some;
    AgentCache *const cache = &some;
    agent.cache(cache);
    EXPECT_EQ(agent.cache(), cache);
    EXPECT_DEATH(agent.cache(cache), "assertion failed: '!theCache'");
    FileScanner::Install(nullptr);
    AgentCfg cfg;
    EXPECT_DEATH(agent.configure(&cfg, addr, opt), "assertion failed: 'TheFileScanner'");
}
