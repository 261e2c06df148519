// The common option group: usage order, defaults and the validation messages.
#include "runtime/CommonOpts.h"

#include "base/CmdLine.h"
#include "runtime/globals.h"
#include "xstd/FileScanner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Definition {
    const char *def;
    const char *help;
};

// The order matters: entry i is compared with option i of the group. A new option needs its line
// at the same place here.
const Definition Usage[] = {
    {"help", "list of options"},
    {"version", "package version info"},
    {"host_type", "package build environment info"},
    {"verb_lvl <int>", "console verbosity level"},
    {"dump <list>", "dump request/replies/errors headers/bodies to console"},
    {"dump_size <size>", "limit size of individual msg dump"},
    {"notify <addr>", "send notifications to a [remote] monitoring program"},
    {"label <str>", "run label"},
    {"fd_limit <int>", "decrease default fd limit"},
    {"config <file>", "configuration file name"},
    {"cfg_dirs <list>", "directories to search for cfg files"},
    {"console <file>", "redirect console output"},
    {"log <file>", "log file for samples"},
    {"log_buf_size <size>", "buffer size for binary log"},
    {"sample_log <file>", "detailed binary log file"},
    {"sample_log_buf_size <size>", "buffer size for sample log"},
    {"stats_cycle <time>", "statistics cycle length"},
    {"sync_phases <bool>", "synchronize phases among remote processes"},
    {"file_scan <poll|select>", "system call to use for scanning ready files"},
    {"priority_sched <int>", "priority level for urgent socket operations"},
    {"fake_hosts <list>", "use given addresses, do not lookup real interfaces"},
    {"idle_tout <time>", "exit after inactivity timeout"},
    {"local_rng_seed <int>", "per-process r.n.g. seed"},
    {"global_rng_seed <int>", "per-test r.n.g. seed"},
    {"unique_world <bool>", "use URL set that is unique across runs"},
};

std::string definitionOf(const Opt &opt) {
    // Joins the name and the label, e.g. "verb_lvl" and "<int>"; an option without a label, such
    // as help, gives its name alone.
    std::string def = opt.name().cstr();
    if (opt.label().len())
        def += std::string(" ") + opt.label().cstr();
    return def;
}

using Args = std::vector<std::pair<const char *, const char *>>;

// the options given as the command line would give them; their own messages are dropped
void give(CommonOpts &opts, const Args &args) {
    // The result of parse() is not looked at. A value such as "epoll" for file_scan is therefore
    // left for validate() to report, which the case without a file scanner needs.
    for (const auto &[name, value] : args) {
        Opt *found = nullptr;
        // The loop runs to the end, so the last option whose name matches is taken. The names come
        // with their leading dashes, which NameMatches() has to accept.
        for (int i = 0; i < opts.opts().count(); ++i) {
            if (CmdLine::NameMatches(opts.opts()[i]->name(), name))
                found = opts.opts()[i];
        }
        // An assertion in a helper ends only the helper: the options after an unknown name are
        // then not given, but the calling test goes on.
        ASSERT_TRUE(found) << name;
        // Only one capture of stderr can be active, so this one ends before validated() starts its
        // own.
        testing::internal::CaptureStderr();
        found->parse(name, value);
        testing::internal::GetCapturedStderr();
    }
}

struct Validated {
    bool ok;
    std::string err;
};

Validated validated(const CommonOpts &opts) {
    testing::internal::CaptureStderr();
    // validate() runs before the captured text is fetched, so err holds its complete output. The
    // capture is ended on both outcomes.
    const bool ok = opts.validate();
    return {ok, testing::internal::GetCapturedStderr()};
}

class CommonOptsTest : public ::testing::Test {
protected:
    void SetUp() override { *ThePrgName = "tyxa-client"; }
    void TearDown() override { *ThePrgName = "?"; }
};

} // namespace

TEST_F(CommonOptsTest, OptionsRegisterInUsageOrder) {
    const CommonOpts opts;
    const int count = static_cast<int>(sizeof(Usage) / sizeof(Usage[0]));
    ASSERT_EQ(opts.opts().count(), count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(Usage[i].def);
        EXPECT_EQ(definitionOf(*opts.opts()[i]), Usage[i].def);
        EXPECT_STREQ(opts.opts()[i]->help().cstr(), Usage[i].help);
    }
    EXPECT_EQ(TheOpts->opts().count(), count) << "the global group is built the same way";
}

TEST_F(CommonOptsTest, UsageListsTheGroupLineByLine) {
    CommonOpts opts;
    CmdLine cmd;
    Array<OptGrp *> groups;
    groups.append(&opts);
    // The groups are handed over as pointers, so opts has to stay alive while cmd uses them.
    cmd.configure(groups);
    std::ostringstream os;
    cmd.usage(os);
    const std::string usage = os.str();
    // A definition is padded to 22 columns after an indent of two. "file_scan <poll|select>" has
    // 23 characters, so it gets two blanks and its help starts further right. The newlines at both
    // ends make find() match whole lines only.
    for (const char *line : {
             "\n  help                  list of options\n",
             "\n  verb_lvl <int>        console verbosity level\n",
             "\n  log <file>            log file for samples\n",
             "\n  file_scan <poll|select>  system call to use for scanning ready files\n",
             "\n  unique_world <bool>   use URL set that is unique across runs\n",
         }) {
        EXPECT_NE(usage.find(line), std::string::npos) << line;
    }
}

TEST_F(CommonOptsTest, DefaultsAreThoseOfAnUnconfiguredRun) {
    const CommonOpts opts;
    EXPECT_EQ(opts.verbLvl.value(), 0);
    EXPECT_EQ(opts.dump.any(), 0);
    // The bitwise or is 0 only if all three values are 0.
    EXPECT_EQ(opts.dump.req() | opts.dump.rep() | opts.dump.err(), 0);
    EXPECT_EQ(opts.dumpSize.value(), 1024);
    EXPECT_FALSE(opts.notify.value().host());
    EXPECT_EQ(opts.notify.value().port(), -1);
    EXPECT_FALSE(opts.label.value());
    EXPECT_EQ(opts.fdLimit.value(), -1);
    EXPECT_FALSE(opts.config.value());
    EXPECT_EQ(opts.cfgDirs.count(), 0);
    EXPECT_STREQ(opts.console.value().cstr(), "-");
    EXPECT_FALSE(opts.log.value());
    EXPECT_EQ(opts.logBufSize.value(), -1);
    EXPECT_FALSE(opts.sampleLog.value());
    EXPECT_EQ(opts.sampleLogBufSize.value(), -1);
    EXPECT_EQ(opts.statsCycle.value(), Time(5, 0));
    EXPECT_TRUE(opts.syncPhases.value());
    // The scanner is a pointer and is dereferenced on the next line, so a null one has to stop the
    // test here.
    ASSERT_TRUE(opts.fileScan.value());
    EXPECT_STREQ(opts.fileScan.value()->name(), "select");
    EXPECT_EQ(opts.prioritySched.value(), 5);
    EXPECT_EQ(opts.fakeHosts.count(), 0);
    EXPECT_EQ(opts.idleTout.value(), Time(-1, -1));
    EXPECT_EQ(opts.localRngSeed.value(), 1);
    EXPECT_EQ(opts.globalRngSeed.value(), 1);
    EXPECT_TRUE(opts.uniqueWorld.value());
}

TEST_F(CommonOptsTest, ValidationReportsTheFirstFailureOnly) {
    const char *const cfg = "a.wkx";
    struct Case {
        const char *name;
        Args args;
        const char *err; // null when validation passes
    };
    // Cases that break several rules fix the order of the checks: the local seed before the
    // configuration file, the global seed before the stats cycle, the stats cycle before the
    // priority level, and the file scanner before both the configuration file and the priority
    // level. The largest seed accepted is 2147483646; the word max gives 2147483647, which is one
    // too many.
    const Case cases[] = {
        {"config alone", {{"--config", cfg}}, nullptr},
        {"smallest values accepted",
         {{"--config", cfg},
          {"--local_rng_seed", "1"},
          {"--global_rng_seed", "2147483646"},
          {"--stats_cycle", "1msec"},
          {"--priority_sched", "1"}},
         nullptr},
        {"no config",
         {},
         "tyxa-client: configuration file must be specified (see --config option)\n"},
        {"empty config",
         {{"--config", ""}},
         "tyxa-client: configuration file must be specified (see --config option)\n"},
        {"local seed 0",
         {{"--config", cfg}, {"--local_rng_seed", "0"}},
         "tyxa-client: local r.n.g. seed must be positive; got: 0\n"},
        {"local seed negative",
         {{"--config", cfg}, {"--local_rng_seed", "-7"}},
         "tyxa-client: local r.n.g. seed must be positive; got: -7\n"},
        {"local seed first of all",
         {{"--local_rng_seed", "0"},
          {"--global_rng_seed", "0"},
          {"--stats_cycle", "0sec"},
          {"--priority_sched", "0"}},
         "tyxa-client: local r.n.g. seed must be positive; got: 0\n"},
        {"local seed the generator cannot take",
         {{"--config", cfg}, {"--local_rng_seed", "max"}},
         "tyxa-client: local r.n.g. seed must be smaller than 2147483647; got: 2147483647\n"},
        {"global seed 0",
         {{"--config", cfg}, {"--global_rng_seed", "0"}, {"--stats_cycle", "0sec"}},
         "tyxa-client: global r.n.g. seed must be positive; got: 0\n"},
        {"global seed the generator cannot take",
         {{"--config", cfg}, {"--global_rng_seed", "2147483647"}},
         "tyxa-client: global r.n.g. seed must be smaller than 2147483647; got: 2147483647\n"},
        {"stats cycle 0",
         {{"--config", cfg}, {"--stats_cycle", "0sec"}, {"--priority_sched", "0"}},
         "tyxa-client: the stats cycle length must be positive; got: 0usec\n"},
        {"stats cycle none",
         {{"--config", cfg}, {"--stats_cycle", "none"}},
         "tyxa-client: the stats cycle length must be positive; got: <none>\n"},
        {"no file scanner",
         {{"--file_scan", "epoll"}, {"--priority_sched", "0"}},
         "tyxa-client: the file scanner (e.g. `select' or `poll') must be specified\n"},
        {"priority 0",
         {{"--config", cfg}, {"--priority_sched", "0"}},
         "tyxa-client: priority scheduling level must be positive; got: 0\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new group for each case, since options keep the values they were given.
        CommonOpts opts;
        give(opts, c.args);
        const Validated v = validated(opts);
        EXPECT_EQ(v.ok, !c.err);
        // The text is compared as a whole, so a second message after the first would fail the
        // case. When validation passes, nothing may be printed.
        EXPECT_EQ(v.err, c.err ? c.err : "");
    }
}

TEST_F(CommonOptsTest, FileScanCanBeChosenByName) {
    CommonOpts opts;
    // The given name replaces the default scanner, select. The configuration file is there only
    // because validation asks for one.
    give(opts, {{"--config", "a.wkx"}, {"--file_scan", "poll"}});
    ASSERT_TRUE(opts.fileScan.value());
    EXPECT_STREQ(opts.fileScan.value()->name(), "poll");
    EXPECT_TRUE(validated(opts).ok);
}
