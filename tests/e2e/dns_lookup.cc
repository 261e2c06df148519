// Resolves names with the DNS client, as a robot on 127.0.0.1 would:
//   dns_lookup <timeout msec> <server>[,<server>...] <name>...
// Servers are <address>:<port>. Once every lookup has ended, prints one line per
// name in the order given: the name and the address with port 80, or "none".
// Error lines come on the standard output before them, as the console prints them.
#include "runtime/Agent.h"
#include "runtime/DnsMgr.h"
#include "runtime/DnsResolverCfg.h"
#include "runtime/DnsUser.h"
#include "runtime/LogCat.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/NetAddr.h"
#include "xstd/SelectScanner.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class LookupRobot : public Agent, public DnsUser {
public:
    explicit LookupRobot(const int count) : theAnswers(count) {
        theAddr = NetAddr("127.0.0.1", -1);
    }

    void start() override {}
    int logCat() const override { return lgcCltSide; }

    void noteDnsDone(const NetAddr &addr, void *reason) override {
        std::string &answer = theAnswers[*static_cast<int *>(reason)];
        std::ostringstream os;
        if (addr)
            os << addr;
        answer = addr ? os.str() : "none";
        ++theDone;
    }

    std::vector<std::string> theAnswers;
    int theDone = 0;
};

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 4) {
        std::cerr << "usage: dns_lookup <timeout msec> <server>[,<server>...] <name>..."
                  << std::endl;
        return 2;
    }
    Clock::Update(false);
    FileScanner::Install(std::make_unique<SelectScanner>());
    TheFileScanner->configure(1024);

    DnsResolverCfg cfg;
    cfg.timeout = Time::Msec(std::atoi(argv[1]));
    std::istringstream servers(argv[2]);
    for (std::string server; std::getline(servers, server, ',');) {
        const std::string::size_type colon = server.find(':');
        cfg.servers.append(
            NetAddr(server.substr(0, colon).c_str(), std::atoi(server.c_str() + colon + 1)));
    }

    const int count = argc - 3;
    LookupRobot robot(count);
    DnsMgr mgr(&robot, &robot);
    mgr.configure(cfg);
    std::vector<int> reasons(count);
    for (int i = 0; i < count; ++i) {
        reasons[i] = i;
        mgr.resolve(NetAddr(argv[3 + i], 80), &reasons[i]);
    }
    while (robot.theDone < count) {
        const Time wait(0, 10000);
        TheFileScanner->scan(0, &wait);
        Clock::Update();
    }
    for (int i = 0; i < count; ++i)
        std::cout << argv[3 + i] << ' ' << robot.theAnswers[i] << std::endl;
    return 0;
}
