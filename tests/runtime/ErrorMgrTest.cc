// The error manager: when lines print, what they say, the broadcast and fatal exits.
#include "runtime/ErrorMgr.h"

#include "base/PhaseStatsRec.h"
#include "runtime/BcastChannel.h"
#include "runtime/BcastRcver.h"
#include "runtime/LogCat.h"
#include "runtime/PhaseRecSource.h"
#include "support/runtime/FakePhase.h"
#include "xstd/Clock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// one record per log category, as a phase holds them
class ErrorCounter : public BcastRcver {
public:
    ErrorCounter() {
        theChannels.append(TheErrChannel);
        startListen();
    }
    void noteErrEvent(BcastChannel *, const Error &e) override { errors.push_back(e.no()); }

    std::vector<int> errors;
};

const FileLoc Loc("src/client/CltXact.cc", 77);

class ErrorMgrTest : public ::testing::Test {
protected:
    // The clock is read once and TheStartTime set to that time, so the elapsed time is zero and
    // the expected lines can begin with 000.00. TheStartTime is global, so its old value is kept
    // for TearDown().
    void SetUp() override {
        Clock::Update(false);
        savedStart = TheStartTime;
        TheStartTime = TheClock.time();
        PhaseRecSource::TheSource = &phase;
    }
    void TearDown() override {
        PhaseRecSource::TheSource = nullptr;
        TheStartTime = savedStart;
    }

    // the console lines that reporting e n times in a row prints
    static std::string report(const Error &e, const int n = 1, const int logCat = lgcCltSide) {
        testing::internal::CaptureStdout();
        for (int i = 0; i < n; ++i)
            TheErrorMgr.reportError(Loc, e, logCat);
        return testing::internal::GetCapturedStdout();
    }

    // the clock moves on; the elapsed prefix stays 000.00
    void later(const Time &t) {
        // Both times move by t: the error manager sees the gap since its last line, while now
        // minus start is still zero.
        TheClock.update(TheClock.time() + t);
        TheStartTime = TheClock.time();
    }

    FakePhase phase;
    Time savedStart;
};

} // namespace

TEST_F(ErrorMgrTest, LinesDoubleTheirCountsOrFollowAMinuteLater) {
    // Counts 1, 2 and 4 print, as each printed count sets the next one due to its double. After
    // five reports 8 is due.
    EXPECT_EQ(report(errPrematureEof, 5),
              "000.00| src/client/CltXact.cc:77: error: 1/1 (c13) premature end of msg body\n"
              "000.00| src/client/CltXact.cc:77: error: 2/2 (c13) premature end of msg body\n"
              "000.00| src/client/CltXact.cc:77: error: 4/4 (c13) premature end of msg body\n");
    later(Time(59, 0));
    EXPECT_EQ(report(errPrematureEof), "") << "59 s after the last line";
    // The sixth report, one second short of a minute, was counted though not printed, so this one
    // is the seventh. It prints on time alone, before 8 is reached, and sets the next threshold to
    // 2 * 7 = 14.
    later(Time(1, 0));
    EXPECT_EQ(report(errPrematureEof),
              "000.00| src/client/CltXact.cc:77: error: 7/7 (c13) premature end of msg body\n");
    EXPECT_EQ(report(errPrematureEof, 6), "") << "the next count is 14";
    EXPECT_EQ(report(errPrematureEof),
              "000.00| src/client/CltXact.cc:77: error: 14/14 (c13) premature end of msg body\n");
    EXPECT_EQ(phase.theRecs[lgcCltSide].theErrors.count(), 14);
}

TEST_F(ErrorMgrTest, KindsKeepTheirOwnThresholdsAndShareTheTotal) {
    // The first number is the count of the kind, the second the total of the category. The third
    // round would be 3/5 and 3/6, but 3 is no threshold for either kind, so only four client lines
    // appear. The same kind on the server side starts again at 1/1.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) {
        TheErrorMgr.reportError(Loc, errFalseHit, lgcCltSide);
        TheErrorMgr.reportError(Loc, Error(ECONNRESET), lgcCltSide);
    }
    TheErrorMgr.reportError(Loc, errFalseHit, lgcSrvSide);
    const std::string prefix = "000.00| src/client/CltXact.cc:77: error: ";
    const std::string reset = Error(ECONNRESET).str();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              prefix + "1/1 (c30) false hit\n" + prefix + "1/2 (s104) " + reset + "\n" + prefix +
                  "2/3 (c30) false hit\n" + prefix + "2/4 (s104) " + reset + "\n" + prefix +
                  "1/1 (c30) false hit\n");
    EXPECT_EQ(phase.theRecs[lgcCltSide].theErrors.count(errFalseHit), 3);
    EXPECT_EQ(phase.theRecs[lgcSrvSide].theErrors.count(), 1);
}

TEST_F(ErrorMgrTest, ANewPhaseCountsAndPrintsAfresh) {
    report(errDnsTimeout, 3);
    FakePhase next;
    PhaseRecSource::TheSource = &next;
    EXPECT_EQ(report(errDnsTimeout),
              "000.00| src/client/CltXact.cc:77: error: 1/1 (c58) timedout waiting for DNServer "
              "response\n");
    EXPECT_EQ(phase.theRecs[lgcCltSide].theErrors.count(), 3);
}

TEST_F(ErrorMgrTest, ErrorsBeforeTheFirstPhaseAreCountedAndPrinted) {
    // No phase holds the counts here, yet the second report says 2/2, so they are kept between
    // calls all the same.
    PhaseRecSource::TheSource = nullptr;
    EXPECT_EQ(report(errZeroFdLimit, 2, lgcSrvSide),
              "000.00| src/client/CltXact.cc:77: error: 1/1 (c28) zero filedescriptor limit?!\n"
              "000.00| src/client/CltXact.cc:77: error: 2/2 (c28) zero filedescriptor limit?!\n");
}

TEST_F(ErrorMgrTest, ReportTellsWhetherItPrintedAndAlwaysBroadcasts) {
    ErrorCounter counter;
    testing::internal::CaptureStdout();
    std::vector<bool> printed;
    for (int i = 0; i < 4; ++i)
        printed.push_back(TheErrorMgr.reportError(Loc, errOther, lgcCltSide));
    testing::internal::GetCapturedStdout();
    // The third report does not print but still reaches the listener, hence four numbers against
    // three lines.
    EXPECT_EQ(printed, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(counter.errors, std::vector<int>(4, errOther.no()));
}

TEST_F(ErrorMgrTest, ErrorsWithoutAListenerAreStillCountedAndPrinted) {
    ASSERT_EQ(TheErrChannel->count(), 0);
    EXPECT_NE(report(errIcpVersion), "");
    EXPECT_EQ(phase.theRecs[lgcCltSide].theErrors.count(errIcpVersion), 1);
}

TEST_F(ErrorMgrTest, ACategoryBelowOneIsAnInternalError) {
    EXPECT_DEATH(TheErrorMgr.reportError(Loc, errOther, 0), "assertion failed: 'logCat > 0'");
    EXPECT_DEATH(TheErrorMgr.reportFatal(Loc, errOther, 0), "assertion failed: 'logCat > 0'");
}

// Runs fatal in a child process; gives the child's exit status and what it printed.
struct ChildEnd {
    int status = -1;
    std::string out;
};

ChildEnd runChild(const std::function<void()> &fatal) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    // fork() copies unflushed output too; without the flush the child could write the parent's
    // pending text into the pipe.
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        fatal();
        std::_Exit(100); // fatal returned
    }
    ::close(fds[1]);
    // The parent's copy of the write end is closed by now; while it were open, read() would never
    // report the end of the output. Reading to the end comes before waitpid(), as a child that
    // filled the pipe would block and never exit.
    ChildEnd end;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof(buf))) > 0;)
        end.out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int wstatus = 0;
    EXPECT_EQ(::waitpid(pid, &wstatus, 0), pid);
    // An abort, as from a failed assertion, ends the child by a signal and leaves no exit status
    // to compare.
    EXPECT_TRUE(WIFEXITED(wstatus));
    end.status = WEXITSTATUS(wstatus);
    return end;
}

TEST_F(ErrorMgrTest, FatalErrorsPrintAndExitWithTheirNumber) {
    const std::string fatalLine = "000.00| last error was fatal; terminating...\n";
    const std::string at = "000.00| src/client/CltXact.cc:77: error: ";
    struct Case {
        Error error;
        int status; // the exit status as the shell sees it
        std::string out;
    };
    // The status is the error's own number, with two exceptions to note: errOther prints no line
    // of its own, and Error(), whose number 0 would look like success, ends with 254.
    const Case cases[] = {
        {errOther, 67, fatalLine},
        {errZeroFdLimit, 28, at + "1/1 (c28) zero filedescriptor limit?!\n" + fatalLine},
        {Error(EMFILE), EMFILE, at + "1/1 (s24) " + Error(EMFILE).str() + "\n" + fatalLine},
        {Error(), 254, at + "1/1 (s0) " + Error().str() + "\n" + fatalLine},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error.no());
        // Each child counts in its own copy of phase, so each case starts at 1/1.
        const ChildEnd end = runChild([&c] { TheErrorMgr.reportFatal(Loc, c.error, lgcCltSide); });
        EXPECT_EQ(end.status, c.status);
        EXPECT_EQ(end.out, c.out);
    }
}

TEST_F(ErrorMgrTest, AFatalErrorPrintsWhenItIsNotDue) {
    // The child inherits both counts through fork(). Its report is the third, which falls between
    // the thresholds 2 and 4, and prints all the same.
    report(errSrvTerminate, 2, lgcSrvSide);
    const ChildEnd end =
        runChild([] { TheErrorMgr.reportFatal(Loc, errSrvTerminate, lgcSrvSide); });
    EXPECT_EQ(end.status, 31);
    EXPECT_EQ(end.out,
              "000.00| src/client/CltXact.cc:77: error: 3/3 (c31) server had to terminate\n"
              "000.00| last error was fatal; terminating...\n");
}

TEST_F(ErrorMgrTest, AFatalErrorIsNotBroadcast) {
    const ChildEnd end = runChild([] {
        // counter is a local of the child, but exit() does not unwind the stack, so it is still
        // there when the hook runs. The hook reads it through a static pointer because atexit()
        // takes a plain function, which cannot capture.
        ErrorCounter counter;
        // the exit hook tells what the receiver got
        static ErrorCounter *TheCounter = &counter;
        std::atexit([] { std::cout << "broadcasts: " << TheCounter->errors.size() << std::endl; });
        TheErrorMgr.reportFatal(Loc, errFalseHit, lgcCltSide);
    });
    EXPECT_EQ(end.status, 30);
    EXPECT_NE(end.out.find("broadcasts: 0\n"), std::string::npos) << end.out;
}
