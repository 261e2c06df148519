// A traffic program without traffic: robots that only announce themselves, so that
// the application's start-up, loop and stop run whole.
#include "app/TyxaApp.h"
#include "runtime/Agent.h"
#include "runtime/AgentCfg.h"
#include "runtime/LogCat.h"
#include "xstd/SockOpt.h"

#include <memory>

namespace {

class IdleRobot : public Agent {
public:
    void start() override { Agent::start(); }
    int logCat() const override { return lgcCltSide; }
};

class StubApp : public TyxaApp {
public:
    StubApp() { theAgentType = "Robot"; }

protected:
    void makeAgent(const AgentSymCfg &cfg) override {
        auto robot = std::make_unique<IdleRobot>();
        SockOpt opt;
        const AgentCfg agentCfg = cfg.agentCfg();
        robot->configure(&agentCfg, cfg.addr(), opt);
        addAgent(std::move(robot));
    }
    String sideName() const override { return "client"; }
    int logCat() const override { return lgcCltSide; }
};

} // namespace

int main(int argc, char **argv) {
    int status = -1;
    {
        StubApp app;
        status = app.run(argc, argv);
    }
    return TyxaApp::ExitStatus(status);
}
