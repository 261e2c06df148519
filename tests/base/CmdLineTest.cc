// The command-line parser: names, values, errors, usage, reports and the exiting options.
#include "OptTestUtil.h"

#include "base/BoolOpt.h"
#include "base/CmdLine.h"
#include "base/DumpFlagsOpt.h"
#include "base/HelpOpt.h"
#include "base/HostTypeOpt.h"
#include "base/IntOpt.h"
#include "base/OptGrp.h"
#include "base/SizeOpt.h"
#include "base/StrOpt.h"
#include "base/TimeOpt.h"
#include "base/UniqId.h"
#include "base/VersionOpt.h"
#include "xstd/tyxaVersion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// options as members, so the group exists before they register
class TestGrp : public OptGrp {
public:
    // Each option registers itself with the group through `this`, so the declaration order becomes
    // the order of the usage and the configuration report. Moving a member changes the texts
    // expected below.
    HelpOpt help{this, "help", "list of options"};
    VersionOpt version{this, "version", "package version info"};
    HostTypeOpt hostType{this, "host_type", "package build environment info"};
    // The word before the blank is the option's name; the rest only describes the value in the
    // usage text.
    IntOpt verbLvl{this, "verb_lvl <int>", "console verbosity level", 0};
    DumpFlagsOpt dump{this, "dump <list>", "dump request/replies/errors headers/bodies to console"};
    StrOpt console{this, "console <file>", "redirect console output", "-"};
    // The unset default differs from an empty string, which the tests can pass as a real value.
    StrOpt label{this, "label <str>", "run label", String()};
    BoolOpt syncPhases{this, "sync_phases <bool>", "synchronize phases among remote processes",
                       true};
};

// a second group whose option names collide with the first's
class LateGrp : public OptGrp {
public:
    // Names are matched without regard to case, so this one competes with the first group's
    // verb_lvl and loses. Its default of 5 must therefore survive each parse.
    IntOpt verbLvl{this, "VERB_LVL <int>", "never reached", 5};
    // The name with its value type is longer than the usage column, which shows how an overlong
    // entry is printed.
    SizeOpt sampleLogBufSize{this, "sample_log_buf_size <size>", "buffer size for sample log", -1};
    TimeOpt maxIdleTout{this, "max_idle_tout <time>", "nineteen before the blank", Time()};
    SizeOpt logBufSize{this, "log_buf_size <size>", "eighteen before the blank", -1};
};

// takes non-option arguments, as the probe's group does
class AnonGrp : public OptGrp {
public:
    // This text ends up behind "[--option ...]" in the first line of the usage.
    std::ostream &printAnonym(std::ostream &os) const override {
        return os << "[clt_hosts srv_hosts:port]";
    }
    bool parseAnonym(const Array<String *> &args) override {
        // calls adds up over the group's life, while got holds the arguments of the last call
        // only. They are copied into strings, so the test does not depend on how long the pointers
        // stay valid.
        ++calls;
        got.clear();
        for (int i = 0; i < args.count(); ++i)
            got.push_back(args[i]->cstr());
        return answer;
    }
    // Answering true makes configure() choose this group for the remaining arguments, and only one
    // group may do so.
    bool canParseAnonym() const override { return true; }

    IntOpt port{this, "port <int>", "port to use", 0};
    int calls = 0;
    // What parseAnonym() returns, and with it the result of the whole parse.
    bool answer = true;
    std::vector<std::string> got;
};

// The result of a parse together with everything it wrote to stderr.
struct Parsed {
    bool ok;
    std::string err;
};

// The first argument is the program name, as in main(). The vector has no null pointer at its end,
// so the parser has to go by the count. An empty list is allowed and gives a count of 0.
Parsed runParse(CmdLine &cmd, const std::vector<const char *> &args) {
    testing::internal::CaptureStderr();
    const bool ok = cmd.parse(static_cast<int>(args.size()), args.data());
    return {ok, testing::internal::GetCapturedStderr()};
}

// Returns the text usage() prints, to compare it with what a failed or exiting parse shows.
std::string usageOf(const CmdLine &cmd) {
    std::ostringstream os;
    cmd.usage(os);
    return os.str();
}

// Gives each test new groups and a parser already configured with them, grp before late. That
// order matters wherever both groups have an option of the same name.
class CmdLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Array<OptGrp *> groups;
        groups.append(&grp);
        groups.append(&late);
        cmd.configure(groups);
    }

    // The groups are declared before the parser and so are destroyed after it; the parser keeps
    // pointers to their options.
    TestGrp grp;
    LateGrp late;
    CmdLine cmd;
};

TEST_F(CmdLineTest, ConfigureGathersGroupsInOrder) {
    ASSERT_EQ(cmd.opts().count(), grp.opts().count() + late.opts().count());
    EXPECT_EQ(cmd.opts()[0], &grp.help);
    // The first option of the second group follows directly after the last one of the first group.
    EXPECT_EQ(cmd.opts()[grp.opts().count()], &late.verbLvl);
    // Configuring gives each option a pointer back to the parser, which the exiting options need.
    for (int i = 0; i < cmd.opts().count(); ++i)
        EXPECT_EQ(cmd.opts()[i]->cmdLine(), &cmd);
    // The program name is only known after a parse; until then it reads "?".
    EXPECT_STREQ(cmd.progName().cstr(), "?");
}

TEST_F(CmdLineTest, NamesAndValues) {
    // each row starts from a fresh parser over fresh groups
    const struct {
        // args includes the program name. err is the complete stderr text, and the last two fields
        // are the values in the first group after the parse, whether or not it succeeded.
        std::vector<const char *> args;
        bool ok;
        const char *err;
        int32_t verbLvl;
        const char *label; // null: unset
    } cases[] = {
        {{"./prog", "--verb_lvl", "3"}, true, "", 3, nullptr},
        {{"./prog", "--VERB_LVL", "3"}, true, "", 3, nullptr},
        {{"./prog", "-verb_lvl", "3"}, true, "", 3, nullptr},
        {{"./prog", "---Verb_Lvl", "3"}, true, "", 3, nullptr},
        // the first option of that name takes the value, the later group's never
        {{"./prog", "--verb_lvl", "1", "--verb_lvl", "2"}, true, "", 2, nullptr},
        // "-" followed by a digit, or "-" alone, is a value
        {{"./prog", "--verb_lvl", "-3"}, true, "", -3, nullptr},
        {{"./prog", "--label", "-"}, true, "", 0, "-"},
        {{"./prog", "--label", "-5x"}, true, "", 0, "-5x"},
        {{"./prog", "--label", ""}, true, "", 0, ""},
        {{"./prog", "--label", "a b"}, true, "", 0, "a b"},
        // otherwise the option gets no value and the argument is the next option
        {{"./prog", "--label", "--verb_lvl", "4"},
         false,
         "string value expected for the `--label` option; got `<none>'\n",
         0,
         nullptr},
        {{"./prog", "--verb_lvl", "-x"},
         false,
         "integer value expected for the `--verb_lvl` option; got `<none>'\n",
         0,
         nullptr},
        {{"./prog", "--dump", "--verb_lvl", "2"},
         false,
         "`,'-separated list expected for the `--dump' option; got nothing\n",
         0,
         nullptr},
        {{"./prog", "--verb_lvl"},
         false,
         "integer value expected for the `--verb_lvl` option; got `<none>'\n",
         0,
         nullptr},
        {{"./prog", "--sync_phases", "YES"},
         false,
         "boolean (1|0|yes|no|on|off) value expected for the `--sync_phases` option; got `YES'\n",
         0,
         nullptr},
        // unknown options show the value they would have taken
        {{"./prog", "--foo"}, false, "./prog: unknown option: `--foo '\n", 0, nullptr},
        {{"./prog", "--foo", "bar"}, false, "./prog: unknown option: `--foo bar'\n", 0, nullptr},
        {{"./prog", "--", "3"}, false, "./prog: unknown option: `-- 3'\n", 0, nullptr},
        {{"./prog", "-"}, false, "./prog: unknown option: `- '\n", 0, nullptr},
        {{"./prog", "-5"}, false, "./prog: unknown option: `-5 '\n", 0, nullptr},
        {{"./prog", "--verb_lv", "3"},
         false,
         "./prog: unknown option: `--verb_lv 3'\n",
         0,
         nullptr},
        // option names need their dashes
        {{"./prog", "verb_lvl", "3"},
         false,
         "./prog: expected --option, found 'verb_lvl'\n",
         0,
         nullptr},
        {{"./prog", "--verb_lvl", "2", "stray"},
         false,
         "./prog: expected --option, found 'stray'\n",
         2,
         nullptr},
        {{"./prog", "--verb_lvl", "2", ""},
         false,
         "./prog: expected --option, found ''\n",
         2,
         nullptr},
        // a failing value stops parsing and keeps what came before
        {{"./prog", "--verb_lvl", "7", "--label", "x", "--verb_lvl", "bad", "--label", "y"},
         false,
         "integer value expected for the `--verb_lvl` option; got `bad'\n",
         7,
         "x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // New groups keep a value set by one row from showing up in the next.
        TestGrp g;
        LateGrp l;
        Array<OptGrp *> groups;
        groups.append(&g);
        groups.append(&l);
        CmdLine parser;
        parser.configure(groups);
        const Parsed r = runParse(parser, c.args);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(g.verbLvl.value(), c.verbLvl);
        // The second group's option keeps its default in each row, also where the name was typed
        // in its own upper case spelling.
        EXPECT_EQ(l.verbLvl.value(), 5);
        // A null label means that the option must still be unset, which is not the same as the row
        // that sets an empty string.
        if (c.label) {
            EXPECT_STREQ(g.label.value().cstr(), c.label);
        } else {
            EXPECT_FALSE(g.label.value());
        }
        // The program name is taken over even when the options after it fail.
        EXPECT_STREQ(parser.progName().cstr(), "./prog");
    }
}

TEST_F(CmdLineTest, NoArgumentPrintsUsage) {
    // A program name without arguments counts as a failed parse and puts the usage on stderr.
    const Parsed r = runParse(cmd, {"tyxaclt"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, usageOf(cmd));
    // rfind() limited to position 0 tests whether the text starts with these lines.
    EXPECT_EQ(r.err.rfind("usage: tyxaclt [--option ...]\noptions:\n", 0), 0u) << r.err;

    CmdLine empty;
    // With no arguments at all there is no program name to take, so the usage shows "?". The
    // parser was not configured either and lists no options.
    const Parsed none = runParse(empty, {});
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.err, "usage: ? [--option ...]\noptions:\n");
}

TEST_F(CmdLineTest, UsageLines) {
    // The parse is only needed to give the parser its program name for the first line.
    ASSERT_TRUE(runParse(cmd, {"tyxaclt", "--verb_lvl", "1"}).ok);
    // Names with their value type are padded to 20 characters and followed by two blanks.
    // `max_idle_tout <time>` fills the column exactly, and `sample_log_buf_size <size>` has 26
    // characters and pushes its description to the right.
    const std::string expected =
        "usage: tyxaclt [--option ...]\n"
        "options:\n"
        "  help                  list of options\n"
        "  version               package version info\n"
        "  host_type             package build environment info\n"
        "  verb_lvl <int>        console verbosity level\n"
        "  dump <list>           dump request/replies/errors headers/bodies to console\n"
        "  console <file>        redirect console output\n"
        "  label <str>           run label\n"
        "  sync_phases <bool>    synchronize phases among remote processes\n"
        "  VERB_LVL <int>        never reached\n"
        "  sample_log_buf_size <size>  buffer size for sample log\n"
        "  max_idle_tout <time>  nineteen before the blank\n"
        "  log_buf_size <size>   eighteen before the blank\n";
    EXPECT_EQ(usageOf(cmd), expected);
}

TEST_F(CmdLineTest, Reports) {
    ASSERT_TRUE(
        runParse(cmd, {"tyxaclt", "--verb_lvl", "3", "--dump", "req-hdr,err", "--label", "run 1"})
            .ok);
    std::ostringstream os;
    configureStream(os, 2);
    // The arguments are joined with single blanks and without quotes, so "run 1", given as one
    // argument, looks like two.
    cmd.reportCommand(os);
    EXPECT_EQ(os.str(), "Command: tyxaclt --verb_lvl 3 --dump req-hdr,err --label run 1");

    // The name and its colon are padded to 20 characters. "sample_log_buf_size:" has exactly 20,
    // so its value follows without a blank. Options left at their defaults are listed too, while
    // help has no line.
    const std::string config = "Configuration:"
                               "\n\tversion:            " +
                               std::string(tyxaVersion().cstr()) +
                               "\n\thost_type:          i386-unknown-W2K"
                               "\n\tverb_lvl:           3"
                               "\n\tdump:               req,-hdrerr"
                               "\n\tconsole:            -"
                               "\n\tlabel:              run 1"
                               "\n\tsync_phases:        on"
                               "\n\tVERB_LVL:           5"
                               "\n\tsample_log_buf_size:-1"
                               "\n\tmax_idle_tout:      <none>"
                               "\n\tlog_buf_size:       -1";
    // Empties the text but keeps the stream's formatting, so the next report is compared on its
    // own.
    os.str("");
    cmd.reportConfiguration(os);
    EXPECT_EQ(os.str(), config);

    os.str("");
    cmd.report(os);
    // The full report is the command line and the configuration, each ended by a newline.
    EXPECT_EQ(os.str(),
              "Command: tyxaclt --verb_lvl 3 --dump req-hdr,err --label run 1\n" + config + "\n");
}

TEST(CmdLineAnonymTest, RemainingArgumentsGoToTheGroup) {
    const struct {
        // answer is what the group is told to return. calls and got are what it must have seen:
        // how often it was asked, and with which arguments.
        std::vector<const char *> args;
        bool answer;
        bool ok;
        int calls;
        std::vector<std::string> got;
    } cases[] = {
        {{"tyxaprobe", "--port", "1", "a", "b:2"}, true, true, 1, {"a", "b:2"}},
        {{"tyxaprobe", "--port", "1"}, true, true, 1, {}},
        {{"tyxaprobe", "a", "--port", "1"}, true, true, 1, {"a", "--port", "1"}},
        {{"tyxaprobe", "a"}, false, false, 1, {"a"}},
        {{"tyxaprobe", "--bogus"}, true, false, 0, {}},
    };
    // The rows rely on three rules. The group is asked once even if no arguments remain, so it can
    // refuse an empty list. The first argument without dashes ends the options, so a later --port
    // 1 goes to the group as plain text. An unknown option fails the parse before the group is
    // asked.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        TestGrp plain;
        AnonGrp anon;
        anon.answer = c.answer;
        Array<OptGrp *> groups;
        groups.append(&plain);
        groups.append(&anon);
        CmdLine cmd;
        cmd.configure(groups);
        // When the options themselves are fine, the group's answer decides the result.
        EXPECT_EQ(runParse(cmd, c.args).ok, c.ok);
        EXPECT_EQ(anon.calls, c.calls);
        EXPECT_EQ(anon.got, c.got);
    }

    AnonGrp anon;
    Array<OptGrp *> groups;
    groups.append(&anon);
    CmdLine cmd;
    cmd.configure(groups);
    ASSERT_TRUE(runParse(cmd, {"tyxaprobe", "x"}).ok);
    // The group's own description of its arguments extends the first line; the usage of parsers
    // without such a group ends after the options part.
    EXPECT_EQ(usageOf(cmd), "usage: tyxaprobe [--option ...] [clt_hosts srv_hosts:port]\n"
                            "options:\n"
                            "  port <int>            port to use\n");
}

TEST(CmdLineDeathTest, OneGroupTakesNonOptionArguments) {
    AnonGrp a;
    AnonGrp b;
    Array<OptGrp *> groups;
    groups.append(&a);
    groups.append(&b);
    CmdLine cmd;
    // Configuring already fails, before any argument is parsed, because the parser has room for
    // one such group only.
    EXPECT_DEATH(cmd.configure(groups), "assertion failed: '!theAnonymParser'");
}

TEST(CmdLineDeathTest, ExitingOptionsNeedAParser) {
    // This group is never given to a parser, so its options have no pointer back to one and must
    // stop at the assertion instead of printing.
    TestGrp grp;
    EXPECT_DEATH(grp.help.parse("--help", String()), "assertion failed: 'theCmdLine'");
    EXPECT_DEATH(grp.version.parse("--version", String()), "assertion failed: 'theCmdLine'");
    EXPECT_DEATH(grp.hostType.parse("--host_type", String()), "assertion failed: 'theCmdLine'");
}

// a regular expression matching exactly the text
std::string exactly(const std::string &text) {
    // The anchors matter, since the death test macros accept a match anywhere in the output; with
    // them, extra text before or after fails the test.
    std::string re = "^";
    for (const char c : text) {
        // Characters with a meaning in regular expressions get a backslash: "[--option ...]"
        // becomes "\[--option \.\.\.\]".
        if (std::strchr("\\^$.|?*+()[]{}", c))
            re += '\\';
        re += c;
    }
    return re + "$";
}

class ExitingOptTest : public CmdLineTest {
protected:
    // Calls the parser without capturing stderr, because the exit tests run this in a child
    // process and match its output themselves.
    bool parse(const std::vector<const char *> &args) {
        return cmd.parse(static_cast<int>(args.size()), args.data());
    }
};

TEST_F(ExitingOptTest, HelpPrintsUsageWhateverItsValue) {
    // this parser never parses here, so its usage shows no program name yet
    const std::string usage = usageOf(cmd);
    // Only the first line depends on the program name, so it is written out here and the rest is
    // taken from the parser's own usage.
    const std::string expected =
        "usage: ./tyxasrv [--option ...]\n" + usage.substr(usage.find('\n') + 1);
    EXPECT_EXIT(parse({"./tyxasrv", "--help"}), testing::ExitedWithCode(0), exactly(expected));
    EXPECT_EXIT(parse({"./tyxasrv", "--help", "foo"}), testing::ExitedWithCode(0),
                exactly(expected));
    // The options are handled from left to right and help exits at once, so the bad value behind
    // it is never looked at. The name is also accepted with one dash and in upper case.
    EXPECT_EXIT(parse({"./tyxasrv", "-HELP", "--verb_lvl", "x"}), testing::ExitedWithCode(0),
                exactly(expected));
    // a bad option before the help stops the parse first
    EXPECT_FALSE(runParse(cmd, {"./tyxasrv", "--verb_lvl", "x", "--help"}).ok);
}

TEST_F(ExitingOptTest, VersionPrintsTheBanner) {
    // The first check compares with the banner function, the second with fixed text, so a change
    // inside that function is noticed as well.
    EXPECT_EXIT(parse({"./tyxasrv", "--version"}), testing::ExitedWithCode(0),
                exactly(std::string(tyxaBanner().cstr()) + "\n"));
    EXPECT_EXIT(parse({"./tyxasrv", "--version"}), testing::ExitedWithCode(0),
                "^Tyxar 2\\.6\\.3        .*\nDistributed without any warranty, even implied\\. \n");
}

TEST_F(ExitingOptTest, HostTypePrintsTheBuild) {
    // Time and date change with each build and are therefore asked from the same functions, with
    // the time before the date.
    const std::string expected = std::string("vesrion 2.6.3 built on i386-unknown-W2K at ") +
                                 tyxaBuildTime().cstr() + " " + tyxaBuildDate().cstr() + "\n";
    EXPECT_EXIT(parse({"./tyxasrv", "--host_type"}), testing::ExitedWithCode(0), exactly(expected));
    // the build stamp reads as a time of day and a date
    EXPECT_EXIT(parse({"./tyxasrv", "--host_type"}), testing::ExitedWithCode(0),
                "^vesrion 2\\.6\\.3 built on i386-unknown-W2K at "
                "[0-9]{2}:[0-9]{2}:[0-9]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}\n$");
}

class UniqueValueTest : public CmdLineTest {
protected:
    // The options and the parser have to be set up by the base class first; the override would
    // otherwise hide that step.
    void SetUp() override {
        CmdLineTest::SetUp();
        fresh();
    }
    // Resetting afterwards too keeps identifiers made here from affecting other tests in the same
    // process.
    void TearDown() override { fresh(); }
    // The session identifier and the space are shared by the whole process. Both are put back to
    // their initial state, so the numbers expected below do not depend on which tests ran before.
    static void fresh() {
        TheSessionId = UniqId();
        UniqId::TheSpace = 0;
    }
};

TEST_F(UniqueValueTest, SubstitutedAfterTheSpaceIsFixed) {
    // Both values are only marked as pending by the parse; the word "unique" stays in place until
    // substUniques() is called.
    ASSERT_TRUE(runParse(cmd, {"tyxaclt", "--label", "unique", "--console", "unique"}).ok);
    // identifiers are made in option order: console comes before label
    // parsing made no identifier, so the space can still be fixed (unique_world off)
    EXPECT_LE(TheSessionId.counter(), 0);
    EXPECT_STREQ(grp.label.value().cstr(), "unique");
    // The space becomes the first part of each identifier, 7 giving 00000007, so it has to be set
    // before the values are substituted.
    UniqId::Space(7);
    cmd.substUniques();
    EXPECT_STREQ(grp.console.value().cstr(), "00000007.00000001:00000002");
    EXPECT_STREQ(grp.label.value().cstr(), "00000007.00000001:00000004");
    // The mark is gone after the substitution, which is why a second call finds nothing to
    // replace.
    EXPECT_FALSE(grp.label.uniquePending());
    // a second call changes nothing
    cmd.substUniques();
    EXPECT_STREQ(grp.label.value().cstr(), "00000007.00000001:00000004");
}

TEST_F(UniqueValueTest, OnlyPendingValuesAreReplaced) {
    // The second --label overrides the first and also takes back its request for an identifier, so
    // "mine" must survive the substitution.
    ASSERT_TRUE(runParse(cmd, {"tyxaclt", "--label", "unique", "--label", "mine"}).ok);
    cmd.substUniques();
    EXPECT_STREQ(grp.label.value().cstr(), "mine");
    EXPECT_STREQ(grp.console.value().cstr(), "-");
    // Without a pending value no identifier is drawn, and the session's counter does not move.
    EXPECT_LE(TheSessionId.counter(), 0) << "no identifier was needed";
}

} // namespace
