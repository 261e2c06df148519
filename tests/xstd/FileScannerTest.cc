/*
 * Runs the select and poll scanners through the same checks and compares the notices they send.
 * Fds makes pipes and sockets in a known state, a Recorder turns callbacks into Notice entries in
 * a log, and the tests compare that log with what they expect. Idle times come from moving
 * TheClock by hand, so time-outs expire without sleeping; since that clock does not go back, tests
 * work from its current value. WaitRecorder and ExitingScanner replace the sweep to look at the
 * base class alone.
 */
#include "xstd/FileScanner.h"
#include "xstd/Clock.h"
#include "xstd/FileScanTicker.h"
#include "xstd/FileScanUser.h"
#include "xstd/PollScanner.h"
#include "xstd/SelectScanner.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

enum class Kind { Select, Poll };

std::unique_ptr<FileScanner> MakeScanner(const Kind kind) {
    if (kind == Kind::Select)
        return std::make_unique<SelectScanner>();
    return std::make_unique<PollScanner>();
}

const char *KindName(const Kind kind) {
    return kind == Kind::Select ? "select" : "poll";
}

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter in
// its messages.
void PrintTo(const Kind kind, std::ostream *os) {
    *os << KindName(kind);
}

enum NoticeKind { nkRead, nkWrite, nkTimeout };

struct Notice {
    NoticeKind kind;
    int fd;
    Time idle; // time-outs only

    // The idle time counts for time-outs alone: two read notices for descriptor 4 are equal
    // whatever idle holds, while time-outs after 5 and 6 seconds differ.
    bool operator==(const Notice &n) const {
        return kind == n.kind && fd == n.fd && (kind != nkTimeout || idle == n.idle);
    }
};

std::ostream &operator<<(std::ostream &os, const Notice &n) {
    // Indexed by NoticeKind, so the order has to match the enum.
    static const char *const names[] = {"read", "write", "timeout"};
    os << names[n.kind] << '@' << n.fd;
    if (n.kind == nkTimeout)
        os << '/' << n.idle.tv_sec << '.' << n.idle.tv_usec;
    return os;
}

// Notes every notice in a shared log, then runs an optional action.
class Recorder : public FileScanUser {
public:
    explicit Recorder(std::vector<Notice> *aLog) : theLog(aLog) {}

    void noteReadReady(int fd) override {
        // Logged before the action runs, so the log keeps the order of the notices even when the
        // action releases descriptors.
        theLog->push_back({nkRead, fd, Time()});
        if (onRead)
            onRead(fd);
    }
    void noteWriteReady(int fd) override {
        theLog->push_back({nkWrite, fd, Time()});
        if (onWrite)
            onWrite(fd);
    }
    void noteTimeout(int fd, Time idle) override { theLog->push_back({nkTimeout, fd, idle}); }

    std::function<void(int)> onRead;
    std::function<void(int)> onWrite;

private:
    // Borrowed, and shared by the recorders of a test; it has to outlive them.
    std::vector<Notice> *theLog;
};

class CountingTicker : public FileScanTicker {
public:
    void beginCycle(int readyCount) override { begun.push_back(readyCount); }
    void endCycle() override { ++ended; }
    // Returns false from the tick that reaches stopAfter: with stopAfter 1 the first tick already
    // gives 1 < 1 and asks the scanner to stop. The default is far above what a test reaches.
    bool tick() override { return ++ticks < stopAfter; }

    std::vector<int> begun;
    int ended = 0;
    int ticks = 0;
    int stopAfter = 1000000;
};

void SetNonBlocking(const int fd) {
    // Replaces the status flags rather than adding to them, which suits the fresh descriptors used
    // here. A failing ASSERT_ leaves just this helper; the calling test goes on with the failure
    // recorded.
    ASSERT_EQ(fcntl(fd, F_SETFL, O_NONBLOCK), 0);
}

// Descriptors made for one test, closed at its end.
class Fds {
public:
    ~Fds() {
        for (const int fd : theFds)
            close(fd);
    }

    // {read end, write end}
    std::pair<int, int> pipe() {
        int p[2];
        // EXPECT_ and not ASSERT_, because ASSERT_ returns without a value and does not compile in
        // a function that returns one.
        EXPECT_EQ(::pipe(p), 0) << strerror(errno);
        keep(p[0]);
        keep(p[1]);
        return {p[0], p[1]};
    }

    std::pair<int, int> socketPair() {
        int s[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, s), 0) << strerror(errno);
        keep(s[0]);
        keep(s[1]);
        return {s[0], s[1]};
    }

    void keep(const int fd) { theFds.push_back(fd); }

    void closeNow(const int fd) {
        close(fd);
        // Forgotten as well as closed: the system may give the number to the next descriptor,
        // which the destructor would otherwise close twice. The descriptor must have been kept
        // before, since erase needs a valid position.
        theFds.erase(std::find(theFds.begin(), theFds.end(), fd));
    }

private:
    std::vector<int> theFds;
};

void Fill(const int fd) {
    // Without this the write that finds the pipe full would block forever, as nobody reads the
    // other end.
    SetNonBlocking(fd);
    const std::string chunk(65536, 'x');
    // A write may take part of the chunk, so the loop goes on until nothing fits. With a pipe that
    // holds 65536 bytes, the first write fills it and the second returns -1 with EAGAIN.
    while (write(fd, chunk.data(), chunk.size()) > 0) {
    }
    ASSERT_EQ(errno, EAGAIN);
}

void Put(const int fd) {
    ASSERT_EQ(write(fd, "x", 1), 1);
}

// The descriptor a table case watches and the state it is put in.
enum Source {
    srcPipeData,  // read end of a pipe holding a byte
    srcPipeEmpty, // read end of an empty pipe
    srcPipeHup,   // read end of a pipe whose writer is gone
    srcPipeSpace, // write end of a pipe with room
    srcPipeFull,  // write end of a full pipe
    srcSockData,  // socket with a byte to read and room to write
};

// For example, {srcPipeEmpty, true, false, 3, Time(5, 0), Time(6, 0)} reserves an empty pipe for
// reading with a five-second time-out and lets six seconds pass before the scan, so a time-out is
// due.
struct Watched {
    Source src;
    bool rd;
    bool wr;
    int32_t priority; // 3 is what a reservation starts with
    Time tout;        // unset: none
    Time idle;        // time since reservation when the scan starts
};

// Names a descriptor by its place in the case, because the real numbers are known only once the
// test has opened them.
struct Expected {
    int watched; // index into the case's descriptors
    NoticeKind kind;
};

// The two expectations differ just in LoweredPriorityInUrgentScan and UrgentAmongLowered, where
// ready descriptors have a priority below minPriority: the select scanner still reports them, the
// poll scanner does not.
struct ScanCase {
    const char *name;
    std::vector<Watched> watched;
    int32_t minPriority;
    Time wait;
    std::vector<Expected> bySelect;
    std::vector<Expected> byPoll;
};

void PrintTo(const ScanCase &c, std::ostream *os) {
    *os << c.name;
}

// NoTout must stay unequal to Zero: the test calls setTimeout only for a value other than NoTout,
// and a zero time-out is a real one that expires at once.
const Time NoTout;
const Time Zero(0, 0);

// Time-outs follow one priority rule in both scanners: priority 1 in a scan with minimum 2 is
// passed over, priority 2 is reported. Readiness counts as activity before time-outs are checked,
// so ReadinessRefreshesActivity gets a read notice and no time-out, although six seconds have
// passed against a limit of five.
std::vector<ScanCase> ScanCases() {
    const std::vector<Expected> none;
    // In ReadinessAndTimeouts, descriptor 1 is reported as readable first. Then 0 times out (2 s
    // idle, limit 1 s) and so does 3 (1 s idle, limit 0.5 s), while 2 stays silent with 2 s of its
    // 3 s used.
    return {
        {"ReadReady",
         {{srcPipeData, true, false, 3, NoTout, Zero}},
         0,
         Zero,
         {{0, nkRead}},
         {{0, nkRead}}},
        {"NothingToRead", {{srcPipeEmpty, true, false, 3, NoTout, Zero}}, 0, Zero, none, none},
        {"HangUpReadsAsReady",
         {{srcPipeHup, true, false, 3, NoTout, Zero}},
         0,
         Zero,
         {{0, nkRead}},
         {{0, nkRead}}},
        {"WriteReady",
         {{srcPipeSpace, false, true, 3, NoTout, Zero}},
         0,
         Zero,
         {{0, nkWrite}},
         {{0, nkWrite}}},
        {"FullPipeIsNotWritable",
         {{srcPipeFull, false, true, 3, NoTout, Zero}},
         0,
         Zero,
         none,
         none},
        {"BothDirectionsReadFirst",
         {{srcSockData, true, true, 3, NoTout, Zero}},
         0,
         Zero,
         {{0, nkRead}, {0, nkWrite}},
         {{0, nkRead}, {0, nkWrite}}},
        {"OnlyReadyOnesAmongMany",
         {{srcPipeEmpty, true, false, 3, NoTout, Zero},
          {srcPipeData, true, false, 3, NoTout, Zero},
          {srcPipeFull, false, true, 3, NoTout, Zero},
          {srcPipeEmpty, true, false, 3, NoTout, Zero},
          {srcPipeSpace, false, true, 3, NoTout, Zero}},
         0,
         Zero,
         {{1, nkRead}, {4, nkWrite}},
         {{1, nkRead}, {4, nkWrite}}},
        // urgent scans: the poll scanner does not watch descriptors lowered below them
        {"LoweredPriorityInUrgentScan",
         {{srcPipeData, true, false, 1, NoTout, Zero}},
         2,
         Zero,
         {{0, nkRead}},
         none},
        {"LoweredPriorityInFullScan",
         {{srcPipeData, true, false, 1, NoTout, Zero}},
         0,
         Zero,
         {{0, nkRead}},
         {{0, nkRead}}},
        {"UrgentAmongLowered",
         {{srcPipeData, true, false, 1, NoTout, Zero}, {srcPipeData, true, false, 2, NoTout, Zero}},
         2,
         Zero,
         {{0, nkRead}, {1, nkRead}},
         {{1, nkRead}}},
        {"TimeoutExpired",
         {{srcPipeEmpty, true, false, 3, Time(5, 0), Time(6, 0)}},
         0,
         Zero,
         {{0, nkTimeout}},
         {{0, nkTimeout}}},
        {"TimeoutExpiresExactly",
         {{srcPipeEmpty, true, false, 3, Time(5, 0), Time(5, 0)}},
         0,
         Zero,
         {{0, nkTimeout}},
         {{0, nkTimeout}}},
        {"TimeoutNotYet",
         {{srcPipeEmpty, true, false, 3, Time(5, 0), Time(4, 999999)}},
         0,
         Zero,
         none,
         none},
        {"ZeroTimeoutExpiresAtOnce",
         {{srcPipeEmpty, true, false, 3, Zero, Zero}},
         0,
         Zero,
         {{0, nkTimeout}},
         {{0, nkTimeout}}},
        {"TimeoutBelowScanPriority",
         {{srcPipeEmpty, true, false, 1, Time(5, 0), Time(6, 0)}},
         2,
         Zero,
         none,
         none},
        {"TimeoutAtScanPriority",
         {{srcPipeEmpty, true, false, 2, Time(5, 0), Time(6, 0)}},
         2,
         Zero,
         {{0, nkTimeout}},
         {{0, nkTimeout}}},
        {"ReadinessRefreshesActivity",
         {{srcPipeData, true, false, 3, Time(5, 0), Time(6, 0)}},
         0,
         Zero,
         {{0, nkRead}},
         {{0, nkRead}}},
        {"ReadinessAndTimeouts",
         {{srcPipeEmpty, true, false, 3, Time(1, 0), Time(2, 0)},
          {srcPipeData, true, false, 3, NoTout, Zero},
          {srcPipeEmpty, true, false, 3, Time(3, 0), Time(2, 0)},
          {srcPipeFull, false, true, 3, Time(0, 500000), Time(1, 0)}},
         0,
         Zero,
         {{1, nkRead}, {0, nkTimeout}, {3, nkTimeout}},
         {{1, nkRead}, {0, nkTimeout}, {3, nkTimeout}}},
        {"NegativeWaitLooksAtNothing",
         {{srcPipeData, true, false, 3, NoTout, Zero},
          {srcPipeEmpty, true, false, 3, Zero, Time(6, 0)}},
         0,
         Time(0, -1),
         none,
         none},
        {"HugeWaitWithReadyDescriptor",
         {{srcPipeData, true, false, 3, NoTout, Zero}},
         0,
         Time(2147483647, 999999),
         {{0, nkRead}},
         {{0, nkRead}}},
    };
}

class ScanTableTest : public ::testing::TestWithParam<std::tuple<Kind, ScanCase>> {};

// Every case runs against both scanners; only priorities may make them differ.
TEST_P(ScanTableTest, Notices) {
    const Kind kind = std::get<0>(GetParam());
    const ScanCase &c = std::get<1>(GetParam());
    std::unique_ptr<FileScanner> scanner = MakeScanner(kind);
    scanner->configure(1024);
    Fds fds;
    std::vector<Notice> log;
    Recorder user(&log);

    std::vector<int> watchedFds;
    for (const Watched &w : c.watched) {
        if (w.src == srcSockData) {
            const auto s = fds.socketPair();
            // The byte sent by the peer makes the first socket readable; its own send buffer is
            // empty, so it is writable too.
            Put(s.second);
            watchedFds.push_back(s.first);
            continue;
        }
        const auto p = fds.pipe();
        switch (w.src) {
        case srcPipeData:
            Put(p.second);
            break;
        case srcPipeHup:
            // With its last writer closed the read end reports a hang-up. In the other pipe cases
            // both ends stay open, as an empty pipe without a writer would look ready.
            fds.closeNow(p.second);
            break;
        case srcPipeFull:
            Fill(p.second);
            break;
        default:
            break;
        }
        const bool writeEnd = w.src == srcPipeSpace || w.src == srcPipeFull;
        watchedFds.push_back(writeEnd ? p.second : p.first);
    }

    // reserve the longest idle first, moving the clock on between reservations
    Clock::Update(false);
    std::vector<int> order(c.watched.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // TheClock cannot go back, so the reservations have to be made in time order, starting with
    // the largest idle time. A stable sort keeps equal ones in case order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return c.watched[b].idle < c.watched[a].idle; });
    const Time maxIdle = order.empty() ? Zero : c.watched[order.front()].idle;
    const Time start = TheClock.time();
    for (const int i : order) {
        const Watched &w = c.watched[i];
        // With idle times 2, 0, 2 and 1 the order is 0, 2, 3, 1 and the reservations fall at start
        // + 0, + 0, + 1 and + 2 seconds.
        TheClock.update(start + maxIdle - w.idle);
        const int fd = watchedFds[i];
        if (w.rd) {
            EXPECT_EQ(scanner->setFD(fd, FileScanner::dirRead, &user).fd(), fd);
        }
        if (w.wr) {
            EXPECT_EQ(scanner->setFD(fd, FileScanner::dirWrite, &user).fd(), fd);
        }
        // Set after the reservation, because setTimeout asserts that the descriptor is not above
        // the highest reserved one. The priority follows for a similar reason: reserving sets it
        // back to 3 and would undo a lower value.
        if (w.tout != NoTout)
            scanner->setTimeout(fd, w.tout);
        scanner->setPriority(fd, w.priority);
    }
    // From here on, the time since each descriptor's reservation is exactly its idle value.
    TheClock.update(start + maxIdle);

    const int n = scanner->scan(c.minPriority, &c.wait);

    const std::vector<Expected> &expected = kind == Kind::Select ? c.bySelect : c.byPoll;
    // readiness in descriptor order, read before write, then time-outs in descriptor order
    std::vector<Notice> want;
    for (const Expected &e : expected) {
        const Watched &w = c.watched[e.watched];
        // A time-out notice carries the time since the last activity, not the limit that was set:
        // 6 s for a limit of 5 s.
        want.push_back({e.kind, watchedFds[e.watched], e.kind == nkTimeout ? w.idle : Time()});
    }
    // Cases list descriptors by index, while the scanner goes by number. If just one of the two is
    // a time-out, the other comes first; otherwise the lower descriptor does. The stable sort
    // keeps read before write for the same descriptor, as the case lists them.
    std::stable_sort(want.begin(), want.end(), [](const Notice &a, const Notice &b) {
        const bool at = a.kind == nkTimeout, bt = b.kind == nkTimeout;
        return at != bt ? bt : a.fd < b.fd;
    });
    EXPECT_EQ(log, want);

    // The size of the result depends on the scanner, so only its sign is checked. Time-outs do not
    // count: a scan that sends nothing else returns 0.
    const bool anyReady = std::any_of(expected.begin(), expected.end(),
                                      [](const Expected &e) { return e.kind != nkTimeout; });
    if (anyReady) {
        EXPECT_GT(n, 0);
    } else {
        EXPECT_EQ(n, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothScanners, ScanTableTest,
                         ::testing::Combine(::testing::Values(Kind::Select, Kind::Poll),
                                            ::testing::ValuesIn(ScanCases())),
                         [](const ::testing::TestParamInfo<ScanTableTest::ParamType> &info) {
                             // Gives names such as select_ReadReady. GoogleTest requires them to
                             // be unique and made of letters, digits and underscores, which limits
                             // what a case may be called.
                             return std::string(KindName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

// Behaviour both scanners share, checked through sequences of calls.
class FileScannerTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        scanner = MakeScanner(GetParam());
        // Makes room for descriptors 0 to 1023; reserving 1024 fails an assertion. Has to come
        // before the first reservation.
        scanner->configure(1024);
        Clock::Update(false);
    }

    int scanNow(int32_t minPriority = 0) {
        // A zero wait looks at the descriptors and returns without blocking, unlike a null one,
        // which sets no limit.
        const Time zero(0, 0);
        return scanner->scan(minPriority, &zero);
    }

    std::unique_ptr<FileScanner> scanner;
    Fds fds;
    std::vector<Notice> log;
};

TEST_P(FileScannerTest, NameAndConfiguredTable) {
    EXPECT_STREQ(scanner->name(), KindName(GetParam()));
    EXPECT_EQ(scanner->fdLimit(), 1024);
    EXPECT_EQ(scanner->maxFd(), -1);
    EXPECT_EQ(scanner->reservCount(), 0);
    // The last entry of the table shows what an unreserved descriptor holds: no user, the time-out
    // (-1, -1) that stands for none, and an unset activity time.
    const FileScanEntry &e = scanner->entry(1023);
    EXPECT_EQ(e.user(), nullptr);
    EXPECT_EQ(e.timeout(), Time(-1, -1));
    EXPECT_EQ(e.lastActivity(), Time());
    EXPECT_EQ(e.resCount(), 0);
    EXPECT_EQ(e.priority(), 3);
}

TEST_P(FileScannerTest, ReservingBothDirectionsAndReleasing) {
    Recorder user(&log);
    const auto s = fds.socketPair();
    const int fd = s.first;

    const Time reserved = TheClock.time();
    const FileScanReserv rd = scanner->setFD(fd, FileScanner::dirRead, &user);
    EXPECT_TRUE(rd);
    EXPECT_EQ(rd.fd(), fd);
    EXPECT_EQ(rd.dir(), FileScanner::dirRead);
    scanner->setTimeout(fd, Time(7, 0));
    // Lowered here so that the reservation of the second direction has something to raise back to
    // 3.
    scanner->setPriority(fd, 1);

    TheClock.update(reserved + Time(1, 0));
    const FileScanReserv wr = scanner->setFD(fd, FileScanner::dirWrite, &user);
    EXPECT_EQ(wr.dir(), FileScanner::dirWrite);
    // A reference into the scanner's table, so the checks below see the entry change as directions
    // are released.
    const FileScanEntry &e = scanner->entry(fd);
    EXPECT_EQ(e.user(), &user);
    EXPECT_EQ(e.resCount(), 2);
    EXPECT_EQ(e.priority(), 3) << "a reservation raises the priority";
    EXPECT_EQ(e.timeout(), Time(7, 0)) << "the second direction keeps the time-out";
    EXPECT_EQ(e.lastActivity(), reserved + Time(1, 0));
    EXPECT_EQ(scanner->reservCount(), 2);
    EXPECT_EQ(scanner->maxFd(), fd);

    TheClock.update(reserved + Time(2, 0));
    scanner->clearFD(fd, FileScanner::dirRead);
    EXPECT_EQ(e.user(), &user);
    EXPECT_EQ(e.resCount(), 1);
    EXPECT_EQ(e.lastActivity(), reserved + Time(2, 0)) << "releasing refreshes the activity";
    EXPECT_EQ(e.timeout(), Time(7, 0));
    EXPECT_EQ(scanner->maxFd(), fd);

    // The scanners count differently: with descriptor 5 the select scanner returns 6 and the poll
    // scanner 1, although both send one notice.
    EXPECT_EQ(scanNow(), 1 + (GetParam() == Kind::Select ? fd : 0));
    EXPECT_EQ(log, (std::vector<Notice>{{nkWrite, fd, Time()}})) << "only the write direction";

    // Releasing the last direction resets the entry, so a later reservation starts without the old
    // time-out or activity time.
    scanner->clearFD(fd, FileScanner::dirWrite);
    EXPECT_EQ(e.user(), nullptr);
    EXPECT_EQ(e.resCount(), 0);
    EXPECT_EQ(e.timeout(), Time(-1, -1));
    EXPECT_EQ(e.lastActivity(), Time());
    EXPECT_EQ(scanner->reservCount(), 0);
    EXPECT_EQ(scanner->maxFd(), -1);

    log.clear();
    EXPECT_EQ(scanNow(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_P(FileScannerTest, MaxFdFollowsTheHighestReservation) {
    Recorder user(&log);
    const auto low = fds.socketPair();
    const auto high = fds.socketPair();
    scanner->setFD(low.first, FileScanner::dirRead, &user);
    scanner->setFD(high.second, FileScanner::dirWrite, &user);
    EXPECT_EQ(scanner->maxFd(), high.second);
    // The scanner has to look down past the unreserved descriptors in between to find the next
    // highest reservation.
    scanner->clearFD(high.second, FileScanner::dirWrite);
    EXPECT_EQ(scanner->maxFd(), low.first);
    Put(low.second);
    EXPECT_GT(scanNow(), 0);
    EXPECT_EQ(log, (std::vector<Notice>{{nkRead, low.first, Time()}}));
}

TEST_P(FileScannerTest, ReleasingInANoticeStopsLaterNotices) {
    Recorder user(&log);
    const auto a = fds.socketPair();
    const auto b = fds.socketPair();
    Put(a.second);
    Put(b.second);
    scanner->setFD(a.first, FileScanner::dirRead, &user);
    scanner->setFD(a.first, FileScanner::dirWrite, &user);
    scanner->setFD(b.first, FileScanner::dirRead, &user);
    // All three directions are ready when the sweep ends. The first notice releases the other two,
    // so the scanner has to look at the reservations again before it sends each notice, or a user
    // would hear about a descriptor it has given up. This relies on the first socket having the
    // lower number and being handled first.
    user.onRead = [&](int fd) {
        if (fd == a.first) {
            scanner->clearFD(a.first, FileScanner::dirWrite);
            scanner->clearFD(b.first, FileScanner::dirRead);
        }
    };
    EXPECT_GT(scanNow(), 0);
    EXPECT_EQ(log, (std::vector<Notice>{{nkRead, a.first, Time()}}));
}

TEST_P(FileScannerTest, TickerSeesEveryScanAndCanStopDispatch) {
    CountingTicker ticker;
    // The first tick returns false, so the second ready descriptor gets no notice in this scan.
    ticker.stopAfter = 1;
    scanner->ticker(&ticker);
    EXPECT_EQ(scanner->ticker(), &ticker);

    Recorder user(&log);
    const auto a = fds.pipe();
    const auto b = fds.pipe();
    const auto idle = fds.pipe();
    Put(a.second);
    Put(b.second);
    scanner->setFD(a.first, FileScanner::dirRead, &user);
    scanner->setFD(b.first, FileScanner::dirRead, &user);
    scanner->setFD(idle.first, FileScanner::dirRead, &user);
    scanner->setTimeout(idle.first, Time(0, 0));

    const int n = scanNow();
    EXPECT_GT(n, 0);
    // The ticker is told the same count that scan returns.
    EXPECT_EQ(ticker.begun, (std::vector<int>{n}));
    EXPECT_EQ(ticker.ticks, 1);
    EXPECT_EQ(ticker.ended, 1);
    EXPECT_EQ(log,
              (std::vector<Notice>{{nkRead, a.first, Time()}, {nkTimeout, idle.first, Time(0, 0)}}))
        << "the dispatch stops, the time-outs are still checked";

    // a negative wait looks at nothing, the ticker included
    const Time negative(-1, 0);
    EXPECT_EQ(scanner->scan(0, &negative), 0);
    EXPECT_EQ(ticker.begun.size(), 1u);
    EXPECT_EQ(ticker.ended, 1);
}

TEST_P(FileScannerTest, TickerTicksOncePerReadyDescriptor) {
    CountingTicker ticker;
    scanner->ticker(&ticker);
    Recorder user(&log);
    const auto s = fds.socketPair();
    const auto idle = fds.pipe();
    Put(s.second);
    // Both directions of one descriptor are ready: two notices, but a single tick.
    scanner->setFD(s.first, FileScanner::dirRead, &user);
    scanner->setFD(s.first, FileScanner::dirWrite, &user);
    scanner->setFD(idle.first, FileScanner::dirRead, &user);
    EXPECT_GT(scanNow(), 0);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(ticker.ticks, 1);

    // a scan that finds nothing still begins and ends a cycle
    scanner->clearFD(s.first, FileScanner::dirRead);
    scanner->clearFD(s.first, FileScanner::dirWrite);
    EXPECT_EQ(scanNow(), 0);
    EXPECT_EQ(ticker.begun.back(), 0);
    EXPECT_EQ(ticker.ended, 2);
}

TEST_P(FileScannerTest, TimeoutRepeatsUntilCleared) {
    Recorder user(&log);
    const auto p = fds.pipe();
    scanner->setFD(p.first, FileScanner::dirRead, &user);
    scanner->setTimeout(p.first, Time(1, 0));
    // Two seconds pass on TheClock against a limit of one. A time-out notice does not refresh the
    // activity, so the second scan reports it again until the time-out is cleared.
    TheClock.update(TheClock.time() + Time(2, 0));
    scanNow();
    scanNow();
    EXPECT_EQ(log.size(), 2u);
    scanner->clearTimeout(p.first);
    scanNow();
    EXPECT_EQ(log.size(), 2u);
}

TEST_P(FileScannerTest, TimeoutOfUnreservedDescriptorIsSkipped) {
    Recorder user(&log);
    const auto low = fds.pipe();
    const auto high = fds.pipe();
    // The higher descriptor is reserved first to lift the highest reserved number; otherwise
    // setTimeout would refuse the lower, unreserved one.
    scanner->setFD(high.first, FileScanner::dirRead, &user);
    scanner->setTimeout(low.first, Time(0, 0));
    EXPECT_EQ(scanNow(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_P(FileScannerTest, FailedConnectShowsAsWriteReadiness) {
    // a loopback port that nobody listens on
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    fds.keep(probe);
    // The port stays 0, so bind picks a free one and getsockname tells which. Closing the probe
    // leaves that port without a listener, and a connection to it is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    socklen_t len = sizeof(addr);
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr *>(&addr), &len), 0);
    fds.closeNow(probe);

    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    fds.keep(sock);
    SetNonBlocking(sock);
    // A connect that succeeds or fails at once leaves nothing in progress for the scanner to
    // report, so the test is skipped.
    if (connect(sock, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0 ||
        errno != EINPROGRESS)
        GTEST_SKIP() << "connect did not go on in the background: " << strerror(errno);

    Recorder user(&log);
    scanner->setFD(sock, FileScanner::dirWrite, &user);
    // A limit rather than an endless wait, so a scanner that misses the failure ends the test
    // instead of hanging it.
    const Time wait(5, 0);
    EXPECT_GT(scanner->scan(0, &wait), 0);
    EXPECT_EQ(log, (std::vector<Notice>{{nkWrite, sock, Time()}}));
    int err = 0;
    socklen_t errLen = sizeof(err);
    // Write readiness says only that the attempt is over; whether it worked has to be read from
    // SO_ERROR.
    ASSERT_EQ(getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &errLen), 0);
    EXPECT_EQ(err, ECONNREFUSED);
}

TEST_P(FileScannerTest, NothingReservedWaitsTheTimeOut) {
    const Time wait = Time::Msec(5);
    // Measured with a steady clock, which does not jump when the host time is set.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(scanner->scan(0, &wait), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(5));
}

TEST_P(FileScannerTest, UnhandledNoticeFailsTheBaseAssertion) {
    // Overrides the read notice alone, so the time-out below reaches the base class, whose version
    // asserts.
    class ReaderOnly : public FileScanUser {
    public:
        void noteReadReady(int) override {}
    } user;
    const auto p = fds.pipe();
    scanner->setFD(p.first, FileScanner::dirRead, &user);
    scanner->setTimeout(p.first, Time(0, 0));
    EXPECT_DEATH(scanNow(), "FileScanUser.cc:[0-9]+: assertion failed: 'false'");
}

TEST_P(FileScannerTest, BrokenReservationRules) {
    Recorder user(&log), other(&log);
    const auto s = fds.socketPair();
    const int fd = s.first;
    // The death statements run in a child process, so the scanner here is unchanged and the next
    // check starts from the same state.
    EXPECT_DEATH(scanner->setFD(fd, FileScanner::dirRead, nullptr), "assertion failed");
    EXPECT_DEATH(scanner->clearFD(fd, FileScanner::dirRead), "assertion failed");
    EXPECT_DEATH(scanner->setFD(1024, FileScanner::dirRead, &user), "assertion failed");
    EXPECT_DEATH(scanner->setFD(-1, FileScanner::dirRead, &user), "assertion failed");
    // With nothing reserved the highest descriptor is -1, so any descriptor fails this check.
    EXPECT_DEATH(scanner->setTimeout(fd, Time(1, 0)),
                 "assertion failed: 'fd >= 0 && fd <= theMaxFD'");

    scanner->setFD(fd, FileScanner::dirRead, &user);
    // Both directions of a descriptor must belong to the same user.
    EXPECT_DEATH(scanner->setFD(fd, FileScanner::dirWrite, &other),
                 "FileScanEntry.cc:[0-9]+: assertion failed: 'theUser == aUser'");
    EXPECT_DEATH(scanner->setFD(fd, FileScanner::dirRead, &user), "assertion failed");
    EXPECT_DEATH(scanner->clearFD(fd, FileScanner::dirWrite), "assertion failed");

    scanner->setFD(fd, FileScanner::dirWrite, &user);
    // A further reservation on a used descriptor is accepted only while one direction is held;
    // with both taken the count is 2 and the assertion fails.
    EXPECT_DEATH(scanner->setFD(fd, FileScanner::dirWrite, &user),
                 "FileScanEntry.cc:[0-9]+: assertion failed: 'theResCount == 1'");

    CountingTicker ticker;
    scanner->ticker(&ticker);
    // Installing over an existing ticker is refused, even when it is the same one.
    EXPECT_DEATH(scanner->ticker(&ticker), "assertion failed: '!theTicker'");
}

INSTANTIATE_TEST_SUITE_P(BothScanners, FileScannerTest, ::testing::Values(Kind::Select, Kind::Poll),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                             return std::string(KindName(info.param));
                         });

// Over 1024 descriptors, where the platform's own fd_set stops.
class ManyDescriptorsTest : public ::testing::TestWithParam<Kind> {
protected:
    static constexpr rlim_t Wanted = 2400;

    void SetUp() override {
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
        if (saved.rlim_cur >= Wanted)
            return;
        // The soft limit can be raised up to the hard one without privileges, but not beyond it.
        // TearDown also runs after a skip and finds restore still false.
        if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < Wanted)
            GTEST_SKIP() << "the hard descriptor limit " << saved.rlim_max << " is below "
                         << Wanted;
        rlimit raised = saved;
        raised.rlim_cur = Wanted;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &raised), 0) << strerror(errno);
        // Set only once the limit has really changed, so TearDown puts back nothing that was not
        // altered.
        restore = true;
    }

    void TearDown() override {
        if (restore)
            setrlimit(RLIMIT_NOFILE, &saved);
    }

    rlimit saved{};
    bool restore = false;
};

TEST_P(ManyDescriptorsTest, FindsTheReadyOnesAbove1024) {
    std::unique_ptr<FileScanner> scanner = MakeScanner(GetParam());
    scanner->configure(static_cast<int>(Wanted));
    Clock::Update(false);
    std::vector<Notice> log;
    Recorder user(&log);
    Fds fds;

    std::vector<std::pair<int, int>> pipes;
    // Keeps opening pipes, each taking two descriptors, until a write end reaches 1200. They stay
    // open together, which pushes the numbers past 1024.
    while (pipes.empty() || pipes.back().second < 1200)
        pipes.push_back(fds.pipe());
    for (const auto &p : pipes)
        scanner->setFD(p.first, FileScanner::dirRead, &user);

    const auto &low = pipes.front();
    const auto &high = pipes.back();
    const auto &middle = pipes[pipes.size() / 2];
    ASSERT_GT(high.first, 1024);
    Put(low.second);
    Put(middle.second);
    Put(high.second);
    // a write end above every read end, with room
    scanner->setFD(high.second, FileScanner::dirWrite, &user);

    EXPECT_GT(scanner->scan(0, &Zero), 0);
    std::vector<Notice> want = {{nkRead, low.first, Time()},
                                {nkRead, middle.first, Time()},
                                {nkRead, high.first, Time()},
                                {nkWrite, high.second, Time()}};
    // The scanners report in descriptor order, which need not be the order in which the list is
    // written.
    std::sort(want.begin(), want.end(),
              [](const Notice &a, const Notice &b) { return a.fd < b.fd; });
    EXPECT_EQ(log, want);

    // released high descriptors are forgotten
    log.clear();
    scanner->clearFD(high.second, FileScanner::dirWrite);
    scanner->clearFD(high.first, FileScanner::dirRead);
    // The two highest reservations are gone, so the read end of the last pipe but one is now the
    // highest.
    EXPECT_EQ(scanner->maxFd(), pipes[pipes.size() - 2].first);
    EXPECT_GT(scanner->scan(0, &Zero), 0);
    // Nobody has read the bytes in the low and middle pipes, so both are reported again.
    EXPECT_EQ(log.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(BothScanners, ManyDescriptorsTest,
                         ::testing::Values(Kind::Select, Kind::Poll),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                             return std::string(KindName(info.param));
                         });

// Hands each sweep's wait over to the test; nothing is ever ready.
class WaitRecorder : public FileScanner {
public:
    const char *name() const override { return "recorder"; }

    int sweeps = 0;
    bool limited = false;
    Time wait;

protected:
    int sweep(const Time *tout) override {
        ++sweeps;
        // A null pointer means no limit and is noted apart from the value, since an unset wait
        // alone could not tell the two.
        limited = tout != nullptr;
        wait = tout ? *tout : Time();
        return 0;
    }
    FileScanUser *readyUser(int, int, int &fd) override {
        fd = -1;
        return nullptr;
    }
};

TEST(FileScannerWaitTest, WaitsBeyond100000000SecondsAreCut) {
    // Seconds above 100000000 are cut to that number while the microseconds stay as given:
    // 2147483647 s 999999 us becomes 100000000 s 999999 us. A wait of 100000000 s 999999 us
    // therefore passes unchanged.
    const struct {
        const char *label;
        bool limited;
        Time given;
        int sweeps;
        Time passed;
    } cases[] = {
        {"no limit", false, Time(), 1, Time()},
        {"short", true, Time(5, 0), 1, Time(5, 0)},
        {"at the cap", true, Time(100000000, 999999), 1, Time(100000000, 999999)},
        {"above the cap", true, Time(100000001, 0), 1, Time(100000000, 0)},
        {"far above", true, Time(2147483647, 999999), 1, Time(100000000, 999999)},
        // a negative wait returns before any sweep
        {"negative", true, Time(-1, 0), 0, Time()},
        {"negative microseconds", true, Time(0, -1), 0, Time()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        WaitRecorder scanner;
        scanner.configure(4);
        EXPECT_EQ(scanner.scan(0, c.limited ? &c.given : nullptr), 0);
        EXPECT_EQ(scanner.sweeps, c.sweeps);
        // Without a sweep the recorder holds just its initial values, which say nothing about the
        // wait.
        if (c.sweeps) {
            EXPECT_EQ(scanner.limited, c.limited);
            EXPECT_EQ(scanner.wait, c.passed);
        }
    }
}

// Leaves the process with a code of its own when it is deleted.
class ExitingScanner : public FileScanner {
public:
    // _exit ends the process at once, so the code 0 given to std::exit is replaced by 7.
    ~ExitingScanner() override { _exit(7); }
    const char *name() const override { return "exiting"; }

protected:
    int sweep(const Time *) override { return 0; }
    FileScanUser *readyUser(int, int, int &) override { return nullptr; }
};

TEST(FileScannerDeathTest, LastUserDeletesTheInstalledScanner) {
    // Code 7 shows that the installed scanner was deleted during exit; if it were left alone, the
    // child would end with 0.
    EXPECT_EXIT(
        {
            FileScanner::Install(std::make_unique<ExitingScanner>());
            std::exit(0);
        },
        ::testing::ExitedWithCode(7), "");
}

} // namespace
