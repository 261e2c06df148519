/*
 * Feeds command lines to the probe's options and checks the verdict, the error text and the
 * resulting address lists. The words pass through a real CmdLine, which fills the option group,
 * and then through the group's own validation. Clients and servers may be named by options or by
 * exactly two bare words, and both forms must lead to the same lists.
 */
#include "probe/ProbeOpts.h"

#include "base/CmdLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The result as plain text, so it can be compared after the options and the parser are gone.
struct Parsed {
    bool ok = false;
    std::string err;
    std::string clients;
    std::string servers;
};

Parsed parse(std::vector<const char *> args) {
    ProbeOpts opts;
    CmdLine cmdLine;
    Array<OptGrp *> groups;
    // The parser works through this pointer and fills opts itself, so opts must live as long as
    // cmdLine is used.
    groups.append(&opts);
    cmdLine.configure(groups);
    // The parser expects the program name in front, as in argv; args is a copy, so the table of
    // cases stays unchanged.
    args.insert(args.begin(), "tyxaprobe");
    Parsed parsed;
    testing::internal::CaptureStderr();
    // Validation runs after a successful parse and is skipped otherwise, so the captured text
    // comes from the stage that refused.
    parsed.ok = cmdLine.parse(static_cast<int>(args.size()), args.data()) && opts.validate();
    parsed.err = testing::internal::GetCapturedStderr();
    std::ostringstream clients;
    opts.clients.report(clients);
    parsed.clients = clients.str();
    std::ostringstream servers;
    opts.servers.report(servers);
    parsed.servers = servers.str();
    return parsed;
}

} // namespace

TEST(ProbeOptsTest, NoneOrTwoPositionalWordsStandForTheLists) {
    const struct {
        const char *name;
        std::vector<const char *> args;
        bool ok;
        const char *err;
        const char *clients;
        const char *servers;
    } cases[] = {
        {"no words, no servers",
         {"--duration", "1sec"},
         false,
         "no server addresses specified\n",
         "",
         ""},
        {"one word", {"10.0.0.1"}, false, "malformed anonymous options, use --help\n", "", ""},
        {"two words", {"10.0.0.1-2", "10.0.0.3:80"}, true, "", "10.0.0.1-2", "10.0.0.3:80"},
        {"the options",
         {"--clients", "10.0.0.1-2", "--servers", "10.0.0.3:80"},
         true,
         "",
         "10.0.0.1-2",
         "10.0.0.3:80"},
        {"lists",
         {"10.0.0.1,10.0.0.2", "10.0.0.3:80,10.0.0.4:80"},
         true,
         "",
         "10.0.0.1,10.0.0.2",
         "10.0.0.3:80,10.0.0.4:80"},
        {"three words",
         {"10.0.0.1", "10.0.0.3:80", "10.0.0.4:80"},
         false,
         "malformed anonymous options, use --help\n",
         "",
         ""},
    };
    for (const auto &c : cases) {
        const Parsed parsed = parse(c.args);
        EXPECT_EQ(c.ok, parsed.ok) << c.name;
        EXPECT_EQ(c.err, parsed.err) << c.name;
        // The lists are compared for accepted command lines; after a refusal their contents are
        // left open.
        if (c.ok) {
            EXPECT_EQ(c.clients, parsed.clients) << c.name;
            EXPECT_EQ(c.servers, parsed.servers) << c.name;
        }
    }
}

TEST(ProbeOptsTest, UsageShowsThePositionalForm) {
    ProbeOpts opts;
    CmdLine cmdLine;
    Array<OptGrp *> groups;
    groups.append(&opts);
    cmdLine.configure(groups);
    std::ostringstream os;
    cmdLine.usage(os);
    // Position 0 means that the usage text starts with this line; finding it further down would
    // fail.
    EXPECT_EQ(0u, os.str().find("usage: ? [--option ...] [clt_hosts srv_hosts:port]\n"));
}
