// What every address scheme shares: its record, the bench for one call, range texts.
#include "SchemeBench.h"

#include "wkx/Kestrel4AsSym.h"
#include "wkx/Saltire3AsSym.h"
#include "wkx/Saltire4AsSym.h"
#include "wkx/Tamber4AsSym.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Addrs = AddrSchemeSym::Addrs;

// The factory gives each test a new scheme, because the tests change agents_per_addr and must not
// affect one another through this shared table.
struct SchemeCase {
    const char *type;
    const char *kind;
    std::function<std::unique_ptr<AddrSchemeSym>()> make;
    const char *printed; // with agents_per_addr 2 where the scheme has it
};

const std::vector<SchemeCase> TheSchemes = {
    {"Kestrel4As", "Kestrel-4", [] { return std::make_unique<Kestrel4AsSym>(); },
     "{\n    kind = \"Kestrel-4\";\n    agents_per_addr = 2;\n}"},
    {"Tamber4As", "Tamber-4", [] { return std::make_unique<Tamber4AsSym>(); },
     "{\n    kind = \"Tamber-4\";\n    agents_per_addr = 2;\n}"},
    {"Saltire4As", "Saltire-4", [] { return std::make_unique<Saltire4AsSym>(); },
     "{\n    kind = \"Saltire-4\";\n    agents_per_addr = 2;\n}"},
    {"Saltire3As", "Saltire-3", [] { return std::make_unique<Saltire3AsSym>(); },
     "{\n    kind = \"Saltire-3\";\n}"},
};

// The empty second argument keeps the outer braces at the left margin, as the expected texts in
// the table have them.
std::string printed(const SynSym &sym) {
    std::ostringstream os;
    sym.print(os, "");
    return os.str();
}

TEST(AddrSchemeSym, EachSchemeIsARecordOfItsKind) {
    for (const SchemeCase &c : TheSchemes) {
        SCOPED_TRACE(c.type);
        const auto as = c.make();
        EXPECT_EQ(as->type(), c.type);
        EXPECT_EQ(as->kind(), c.kind);
        EXPECT_TRUE(as->isA(c.type));
        EXPECT_TRUE(as->isA("AddrScheme"));
        EXPECT_FALSE(as->isA("Bench"));
        // Sibling schemes must not pass for each other, so every other row's type is tried. Rows
        // are told apart by address, which works because both loops run over the same vector by
        // reference.
        for (const SchemeCase &other : TheSchemes) {
            if (&other != &c) {
                EXPECT_FALSE(as->isA(other.type)) << other.type;
            }
        }
        // The lookup only tells whether this scheme has the member; the item it finds is not used.
        // Saltire3As has none, so it is left as made and prints its kind alone.
        SymTblItem *apa = nullptr;
        if (as->rec()->find("agents_per_addr", apa))
            setAgentsPerAddr(*as, 2);
        EXPECT_EQ(printed(*as), c.printed);
    }
}

// A copy made for a call's argument must still compute addresses.
TEST(AddrSchemeSym, CopiesKeepTheSchemeAndItsMembers) {
    for (const SchemeCase &c : TheSchemes) {
        SCOPED_TRACE(c.type);
        const auto as = c.make();
        SymTblItem *apa = nullptr;
        if (as->rec()->find("agents_per_addr", apa))
            setAgentsPerAddr(*as, 2);
        // Cloning under the base name must still give the derived class. A Kestrel4As cloned as
        // "AddrScheme" has to keep its own type, kind, members and C++ class, which typeid checks,
        // since the address computations belong to the derived scheme.
        for (const char *type : {"AddrScheme", c.type}) {
            const std::unique_ptr<SynSym> copy = as->clone(type);
            const auto *const scheme = dynamic_cast<const AddrSchemeSym *>(copy.get());
            ASSERT_TRUE(scheme) << type;
            EXPECT_EQ(scheme->type(), c.type);
            EXPECT_EQ(scheme->kind(), c.kind);
            EXPECT_EQ(printed(*scheme), c.printed);
            EXPECT_EQ(typeid(*scheme), typeid(*as));
        }
        // A type the scheme is not gives a null clone rather than some conversion.
        EXPECT_FALSE(as->clone("Bench"));
    }
}

TEST(AddrSchemeSym, ProxiesOnlyWhereTheSchemeHasThem) {
    // Only the peak rate and the proxy side are filled in, which is enough for proxyAddrs(): the
    // client and server sides can stay unset.
    SchemeBench b;
    b.peak(1200);
    b.loads("proxy", 400, 0.4);
    b.mask("proxy", "10.3.0.0");
    for (const SchemeCase &c : TheSchemes) {
        SCOPED_TRACE(c.type);
        const auto as = c.make();
        SymTblItem *apa = nullptr;
        if (as->rec()->find("agents_per_addr", apa))
            setAgentsPerAddr(*as, 1);
        Addrs addrs;
        // The returned text is the outcome: it tests false on success and carries the reason on
        // refusal. On refusal the result pointer must also stay null, so a caller can't pick up
        // half-made addresses.
        const String error = as->proxyAddrs(b.bench, addrs);
        const std::string type = c.type;
        if (type == "Tamber4As" || type == "Saltire3As") {
            EXPECT_EQ(error, "address scheme does not support proxy-side addresses");
            EXPECT_FALSE(addrs);
        } else {
            EXPECT_FALSE(error) << error;
            EXPECT_TRUE(addrs);
        }
    }
}

// The bench is attached for one call only.
TEST(AddrSchemeSym, BenchIsDetachedAfterTheCall) {
    SchemeBench b;
    b.peak(1200);
    b.loads("client", 400, 0.4);
    b.mask("client", "10.1.0.0");
    Kestrel4AsSym as;
    setAgentsPerAddr(as, 1);
    Addrs addrs;
    // This call must succeed first; otherwise the refusal below could come from a bad bench
    // instead of a detached one.
    ASSERT_FALSE(as.robotAddrs(b.bench, addrs));
    ASSERT_TRUE(addrs);

    Addrs again;
    // Calling robots() directly skips the step that attaches a bench. If the scheme still held the
    // one from robotAddrs(), this would compute addresses again instead of reporting a missing
    // side.
    EXPECT_EQ(as.robots(again), "bench side is not specified");
    EXPECT_FALSE(again);
}

TEST(AddrSchemeSym, RangeTextKeepsTheMaskNetworkPortAndSubnet) {
    struct TextCase {
        const char *mask;
        int third;
        int thirdCount;
        int fourth;
        int fourthCount;
        const char *text;
    };
    const std::vector<TextCase> cases = {
        {"10.1.0.0", 1, 12, 1, 250, "10.1.1-12.1-250"},
        {"10.1.7.9", 0, 1, 1, 1, "10.1.0.1"},
        {"10.1.0.0:8080", 129, 1, 5, 1, "10.1.129.5:8080"},
        {"10.1.0.0/16", 129, 6, 1, 134, "10.1.129-134.1-134/16"},
        {"eth0::192.168.0.0:80/22", 3, 2, 250, 1, "192.168.3-4.250:80/22"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.mask);
        const auto mask = addrConst(c.mask);
        EXPECT_EQ(AddrSchemeSym::rangeText(*mask, c.third, c.thirdCount, c.fourth, c.fourthCount),
                  c.text);
    }
}

TEST(AddrSchemeSym, AgentCountRoundsUpToWholeAgentsPerHost) {
    struct CountCase {
        double hosts;
        double load;
        double agentLoad;
        double agents;
    };
    // Rounding up per host can give more agents than the load asks for: 800 agents on 3 hosts are
    // 266.7 each, so 267 * 3 = 801. For 801 / 250 = 3.2 the count is 4, then 2 on each of 3 hosts,
    // which makes 6.
    const std::vector<CountCase> cases = {
        {3, 1200, 0.4, 3000}, // 3000 agents, 1000 per host
        {3, 800, 1.0, 801},   // 800 agents, 267 per host
        {3, 801, 250.0, 6},   // 4 agents, 2 per host
        {1, 0.5, 1.0, 1},
    };
    for (const CountCase &c : cases) {
        EXPECT_EQ(AddrSchemeSym::agentCount(c.hosts, c.load, c.agentLoad), c.agents)
            << c.hosts << " hosts, " << c.load << " / " << c.agentLoad;
    }
}

// A scheme names itself once.
class RenamedScheme : public Saltire3AsSym {
public:
    // The base constructor has run by now and set the kind, so this second call is the one that
    // trips the assertion.
    RenamedScheme() { kind("Saltire-3 again"); }
};

TEST(AddrSchemeSymDeathTest, KindIsSetOnlyOnce) {
    // The assertion ends the process, so the object is built inside a death test, which runs the
    // statement in a child process. The parentheses are escaped because the expected text is a
    // regular expression.
    EXPECT_DEATH(RenamedScheme(), "assertion failed: '!ki->sym\\(\\)'");
}

} // namespace
