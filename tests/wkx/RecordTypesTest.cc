// Every workload record type: members in declaration order with their defaults,
// the names it stands for, and copies that keep the record's class.
#include "RecordTestUtil.h"

#include "wkx/BoolSym.h"
#include "wkx/StringSym.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

// the default records that other records hold, as printed one level deep
const std::string SocketText = R"({
        nagle = false;
        linger_tout = undef();
    })";
// The members are indented by eight spaces and the brace by four, because this is the text of a
// record nested in another. It must be defined before AgentHead, which is built from it during
// initialisation in order of definition.
const std::string PopModelText = R"({
        pop_distr = undef();
        hot_set_frac = undef();
        hot_set_prob = undef();
    })";

// addresses and the members every agent adds to it
const std::string AgentHead = "{\n"
                              "    addresses = undef();\n"
                              "    socket = " +
                              SocketText +
                              ";\n"
                              "    kind = undef();\n"
                              "    world = undef();\n"
                              "    xact_think = undef();\n"
                              "    pconn_use_lmt = undef();\n"
                              "    idle_pconn_tout = undef();\n"
                              "    pop_model = " +
                              PopModelText + ";\n";

// Appears three times in the Bench case, once per side. The BenchSide case spells out its own text
// because a record printed at the top level is indented four spaces less.
const std::string BenchSideText = R"({
        hosts = undef();
        max_host_load = undef();
        max_agent_load = undef();
        addr_mask = undef();
    })";

// One row per record type, shared by the printing, naming and copying tests. A new record type
// needs a row here, a branch in makeRecord and an entry in RecordNames to be covered by all of
// them.
struct TypeCase {
    // Serves both as the argument of makeRecord and as the value that type() must return.
    const char *type;
    // names it also stands for, besides its own, "Rec" and "Expression"
    std::vector<const char *> bases;
    // Compared as a whole, so a new member, a changed default, a different order or other
    // indentation in the record has to be repeated here.
    std::string text; // printed when new
};

// The table is built on the first call, which comes from a running test, so the namespace-scope
// strings it joins are already initialised. The tests get a reference to the same table and must
// not change it.
const std::vector<TypeCase> &typeCases() {
    static const std::vector<TypeCase> cases = {
        {"HostsBased", {}, "{\n    addresses = undef();\n}"},
        {"Agent", {"HostsBased"}, AgentHead + "}"},
        {"Robot", {"Agent", "HostsBased"}, AgentHead + R"(    origins = undef();
    launch_win = undef();
    req_rate = undef();
    req_inter_arrival = undef();
    public_interest = undef();
    recurrence = undef();
    embed_recur = undef();
    req_types = undef();
    private_cache_cap = undef();
    unique_urls = undef();
    open_conn_lmt = undef();
    wait_xact_lmt = undef();
    minimize_new_conn = undef();
    icp_port = undef();
    peer_http = undef();
    peer_icp = undef();
    dns_resolver = {
        servers = undef();
        timeout = undef();
    };
})"},
        {"Server", {"Agent", "HostsBased"}, AgentHead + R"(    accept_lmt = undef();
    contents = undef();
    direct_access = undef();
    rep_types = undef();
})"},
        {"Proxy", {"Agent", "HostsBased"}, AgentHead + R"(    client = undef();
    server = undef();
    cache = {
        capacity = undef();
        icp_port = undef();
    };
})"},
        {"Cache", {}, R"({
    capacity = undef();
    icp_port = undef();
})"},
        {"Socket", {}, R"({
    nagle = false;
    linger_tout = undef();
})"},
        {"Bench",
         {},
         "{\n    peak_req_rate = undef();\n    client_side = " + BenchSideText +
             ";\n    server_side = " + BenchSideText + ";\n    proxy_side = " + BenchSideText +
             ";\n}"},
        {"BenchSide", {}, R"({
    hosts = undef();
    max_host_load = undef();
    max_agent_load = undef();
    addr_mask = undef();
})"},
        {"Phase", {}, R"({
    name = undef();
    goal = {
        duration = undef();
        xactions = undef();
        fill_size = undef();
        errors = undef();
    };
    rptmstat = {
        sample_dur = undef();
        load_delta = undef();
        rptm_min = undef();
        rptm_max = undef();
    };
    recur_factor_beg = undef();
    recur_factor_end = undef();
    load_factor_beg = undef();
    load_factor_end = undef();
    special_msg_factor_beg = undef();
    special_msg_factor_end = undef();
    stats_samples = undef();
    log_stats = undef();
    wait_wss_freeze = undef();
})"},
        {"Goal", {}, R"({
    duration = undef();
    xactions = undef();
    fill_size = undef();
    errors = undef();
})"},
        {"Rptmstat", {}, R"({
    sample_dur = undef();
    load_delta = undef();
    rptm_min = undef();
    rptm_max = undef();
})"},
        {"StatsSample", {}, R"({
    name = undef();
    start = undef();
    capacity = undef();
})"},
        {"Content", {}, R"({
    kind = undef();
    mime = {
        type = undef();
        prefixes = undef();
        extensions = undef();
    };
    size = undef();
    obj_life_cycle = {
        birthday = undef();
        length = undef();
        variance = undef();
        with_lmt = undef();
        expires = undef();
    };
    cachable = undef();
    may_contain = undef();
    embedded_obj_cnt = undef();
    choice_space = undef();
    content_db = undef();
    inject_db = undef();
    infect_prob = undef();
    inject_gap = undef();
})"},
        {"Mime", {}, R"({
    type = undef();
    prefixes = undef();
    extensions = undef();
})"},
        {"ObjLifeCycle", {}, R"({
    birthday = undef();
    length = undef();
    variance = undef();
    with_lmt = undef();
    expires = undef();
})"},
        {"PopModel", {}, R"({
    pop_distr = undef();
    hot_set_frac = undef();
    hot_set_prob = undef();
})"},
        {"DnsResolver", {}, R"({
    servers = undef();
    timeout = undef();
})"},
        {"AddrMap", {}, R"({
    addresses = undef();
    names = undef();
})"},
        {"NetPipe", {"HostsBased"}, R"({
    addresses = undef();
    kind = undef();
    packet_delay = undef();
    bandwidth = undef();
    packet_loss = undef();
    queue_packet_size = undef();
    queue_byte_size = undef();
    outgoing = undef();
})"},
        {"Dumper", {}, R"({
    req_hdrs = undef();
    rep_hdrs = undef();
})"},
    };
    return cases;
}

// the names some record type stands for
const std::vector<const char *> RecordNames = {
    "HostsBased", "Agent",        "Robot",    "Server",      "Proxy",    "Cache",       "Socket",
    "Bench",      "BenchSide",    "Phase",    "Goal",        "Rptmstat", "StatsSample", "Content",
    "Mime",       "ObjLifeCycle", "PopModel", "DnsResolver", "AddrMap",  "NetPipe",     "Dumper"};

// Taking name as a std::string makes the comparison one of characters, not of pointers. An empty
// list gives false, as for types without bases.
bool listed(const std::vector<const char *> &names, const std::string &name) {
    for (const char *n : names) {
        if (name == n)
            return true;
    }
    return false;
}

TEST(RecordTypesTest, NewRecordsPrintTheirMembersInDeclarationOrder) {
    for (const TypeCase &c : typeCases()) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<WkxRecSym> rec = makeRecord(c.type);
        ASSERT_TRUE(rec);
        // The expected name is wrapped in a std::string so that the texts are compared and not two
        // char pointers.
        EXPECT_EQ(std::string(c.type), rec->type().cstr());
        EXPECT_EQ(c.text, printed(*rec));
    }
}

// Checks each record against the full list of record names, so a name accepted by mistake fails as
// surely as one that is missing.
TEST(RecordTypesTest, RecordsStandForTheirOwnNameAndTheirBasesOnly) {
    for (const TypeCase &c : typeCases()) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<WkxRecSym> rec = makeRecord(c.type);
        EXPECT_TRUE(rec->isA("Rec"));
        EXPECT_TRUE(rec->isA("Expression"));
        for (const char *name : RecordNames) {
            // For Robot this is true for "Robot", "Agent" and "HostsBased" and false for the other
            // 18 names. The relation goes one way: an Agent must not stand for a Robot.
            const bool expected = name == std::string(c.type) || listed(c.bases, name);
            EXPECT_EQ(expected, rec->isA(name)) << name;
        }
    }
}

// A copy is an object of the same class with the original's type name, even
// when asked for as a base; it shares no member with the original.
TEST(RecordTypesTest, CopiesKeepTheClassAndTypeNameAndShareNothing) {
    for (const TypeCase &c : typeCases()) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<WkxRecSym> rec = makeRecord(c.type);
        // A copy of the bases, so that adding names leaves the shared table as it was. For Robot
        // the list becomes Agent, HostsBased, Robot, Rec, which makes four separate clones of one
        // record.
        std::vector<const char *> asked = c.bases;
        asked.push_back(c.type);
        asked.push_back("Rec");
        for (const char *type : asked) {
            SCOPED_TRACE(type);
            std::unique_ptr<SynSym> copy = rec->clone(type);
            ASSERT_TRUE(copy);
            // Dereferencing the pointers makes typeid report the dynamic class, so a copy cut down
            // to the requested base would be caught here even if its type name were right.
            EXPECT_EQ(typeid(*rec), typeid(*copy));
            EXPECT_EQ(std::string(c.type), copy->type().cstr());
            EXPECT_EQ(TheRecLoc, copy->loc());
            EXPECT_EQ(c.text, printed(*copy));

            // clone() returns the general SynSym, while the member table is reachable only through
            // WkxRecSym.
            auto *const copied = dynamic_cast<WkxRecSym *>(copy.get());
            ASSERT_TRUE(copied);
            // Taking the member by position keeps the check independent of the type: it is
            // "addresses" for HostsBased and "capacity" for Cache. The pointer is not owning and
            // is used only while the copy lives.
            const SymTblItem *const first = copied->rec()->value(0).get();
            // Changes the copy only. If both records held the same item, "changed" would show up
            // in the original's printout on the next line.
            setMember(*copied, first->name().cstr(), std::make_unique<StringSym>("changed"));
            EXPECT_EQ(c.text, printed(*rec));
        }
        // A record must refuse the name of an unrelated type. Phase accepts its own name, so it is
        // asked for Goal instead; the Goal it holds as a member does not make it one.
        EXPECT_FALSE(rec->clone("Phase" == std::string(c.type) ? "Goal" : "Phase"));
        EXPECT_FALSE(rec->clone("int"));
    }
}

// The printouts cannot tell a shared nested record from a copied one, so this test compares the
// addresses of the nested records.
TEST(RecordTypesTest, DefaultRecordMembersAreCopiedAsTheirOwnClass) {
    RobotSym robot;
    std::unique_ptr<SynSym> copy = robot.clone("Robot");
    const auto *const copied = dynamic_cast<const RobotSym *>(copy.get());
    ASSERT_TRUE(copied);
    // Different pointers show that the copy has nested records of its own and does not point into
    // the original.
    EXPECT_NE(robot.socket(), copied->socket());
    EXPECT_NE(robot.dnsResolver(), copied->dnsResolver());
    // Starts as the opposite of the default, so the false found below must have been written by
    // nagle(). Its true return says the member is set, which is distinct from the value itself.
    bool nagle = true;
    EXPECT_TRUE(copied->socket()->nagle(nagle));
    EXPECT_FALSE(nagle);
}

// The record types fix their member names; asking for another is a programming error.
TEST(RecordTypesDeathTest, AskingForAnUndeclaredMemberIsAnAssertionFailure) {
    const BenchSym bench;
    EXPECT_DEATH(bench.side("bogus"), "WkxRec.cc:[0-9]+: assertion failed: 'isDeclared'");
}

} // namespace
