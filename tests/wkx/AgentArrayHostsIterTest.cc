// Walking the (agent, address) pairs that a program keeps: by agent type and
// by the host's local addresses.
#include "RecordTestUtil.h"

#include "wkx/AgentArrayHostsIter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty host list leaves the member out altogether instead of setting an empty array, so the
// iterator meets an agent without addresses.
struct AgentCase {
    const char *type;
    std::vector<std::string> hosts; // empty: addresses unset
};

class AgentArrayHostsIterTest : public testing::Test {
protected:
    void addAgents(const std::vector<AgentCase> &cases) {
        for (const AgentCase &agentCase : cases) {
            std::unique_ptr<WkxRecSym> agent = makeRecord(agentCase.type);
            setMember(*agent, "kind",
                      std::make_unique<StringSym>(std::to_string(agents.count()).c_str()));
            if (!agentCase.hosts.empty())
                setMember(*agent, "addresses", addrArray(agentCase.hosts));
            agents.append(std::move(agent));
        }
    }

    // "<agent kind>/<host>" of every pair, checking what the iterator offers
    std::vector<std::string> walk(const HostsBasedIter::Filter *filter, const char *type) {
        std::vector<std::string> pairs;
        // A null filter lets every address through. The loop relies on the iterator standing on a
        // valid pair whenever it tests true, including right after construction.
        for (AgentArrayHostsIter i(agents, filter, type); i; ++i) {
            const AgentSym *const agent = i.typedAgent();
            EXPECT_TRUE(agent->isA(type));
            // The address is offered both as a value and through its symbol; the two must agree at
            // each step.
            EXPECT_EQ(i.host(), i.hostSym()->val());
            pairs.push_back(std::string(agent->kind().cstr()) + "/" + addrText(i.host()));
        }
        return pairs;
    }

    static HostsBasedIter::Filter filterOf(const std::vector<const char *> &hosts) {
        HostsBasedIter::Filter filter;
        for (const char *host : hosts)
            filter.append(NetAddr(host, -1).addrN());
        return filter;
    }

    Array<std::unique_ptr<SynSym>> agents;
};

using Pairs = std::vector<std::string>;

TEST_F(AgentArrayHostsIterTest, AgentsOfAnotherTypeAreSkippedWhole) {
    // The server stands between two robots, so a walk over robots has to step across it and go on,
    // giving indexes 0 and 2.
    addAgents({{"Robot", {"10.0.0.1:80", "10.0.0.2:80"}},
               {"Server", {"10.0.1.1:8080"}},
               {"Robot", {"10.0.0.3:80"}}});
    EXPECT_EQ((Pairs{"1/10.0.1.1:8080"}), walk(nullptr, "Server"));
    EXPECT_EQ((Pairs{"0/10.0.0.1:80", "0/10.0.0.2:80", "2/10.0.0.3:80"}), walk(nullptr, "Robot"));
    EXPECT_EQ((Pairs{}), walk(nullptr, "Proxy"));
    // a robot and a server are agents too
    EXPECT_EQ(4u, walk(nullptr, "Agent").size());
}

TEST_F(AgentArrayHostsIterTest, TheFilterKeepsOnlyLocalAddresses) {
    // The second robot has no addresses and must not end the walk. The name robot.lab:80 is
    // matched by none of the filters, but counts in the unfiltered walk: 3 + 0 + 2 = 5 pairs.
    addAgents({{"Robot", {"10.0.0.1:80", "10.0.0.2:80", "10.0.0.3:80"}},
               {"Robot", {}},
               {"Robot", {"10.0.0.2:81", "robot.lab:80"}}});
    struct FilterCase {
        const char *title;
        std::vector<const char *> local;
        Pairs pairs;
    };
    // An empty filter rejects everything, unlike a null one, which accepts everything. Pairs come
    // in the order of the agents' addresses, not of the filter: local addresses .3 and .1 still
    // give .1 first.
    const std::vector<FilterCase> cases = {
        {"the second address", {"10.0.0.2"}, {"0/10.0.0.2:80", "2/10.0.0.2:81"}},
        {"none of the addresses", {"10.0.9.9"}, {}},
        {"an empty filter", {}, {}},
        {"several local addresses", {"10.0.0.3", "10.0.0.1"}, {"0/10.0.0.1:80", "0/10.0.0.3:80"}},
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.title);
        const HostsBasedIter::Filter filter = filterOf(c.local);
        EXPECT_EQ(c.pairs, walk(&filter, "Robot"));
    }
    EXPECT_EQ(5u, walk(nullptr, "Robot").size());
}

TEST_F(AgentArrayHostsIterTest, RestartWalksThePairsAgain) {
    addAgents({{"Server", {"10.0.1.1:80", "10.0.1.2:80"}}});
    AgentArrayHostsIter i(agents, nullptr, "Server");
    ++i;
    EXPECT_EQ("10.0.1.2:80", addrText(i.host()));
    ++i;
    EXPECT_TRUE(i.eof());
    // Restarting has to work from the end as well, going back to the first pair of the same agents
    // and type.
    i.restart();
    ASSERT_FALSE(i.eof());
    EXPECT_EQ("10.0.1.1:80", addrText(i.host()));
    // The arguments are the agent's index and the address's index within that agent, so a pair can
    // be read while the iterator stands on another.
    EXPECT_EQ("10.0.1.2:80", addrText(i.hostAt(0, 1)));
}

TEST_F(AgentArrayHostsIterTest, NoAgentsNoPairs) {
    // With nothing to walk, the iterator must be at its end from construction, before any
    // increment.
    AgentArrayHostsIter i(agents, nullptr, "Robot");
    EXPECT_TRUE(i.eof());
    EXPECT_FALSE(i);
}

} // namespace
