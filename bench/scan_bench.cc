// Cost of one scan with N idle descriptors and one active one, select against poll.
#include "xstd/Clock.h"
#include "xstd/FdSet.h"
#include "xstd/FileScanUser.h"
#include "xstd/FileScanner.h"
#include "xstd/PollScanner.h"
#include "xstd/SelectScanner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Leaves the byte in the pipe, so the descriptor stays ready for every scan.
class Sink : public FileScanUser {
public:
    // The byte is left unread here on purpose; Measure needs just the count, to tell whether the
    // active pipe was reported.
    void noteReadReady(int) override { ++reads; }
    long reads = 0;
};

// Idle descriptors are copies of one empty pipe's read end: one descriptor each.
struct Setup {
    std::vector<int> idle;
    int active = -1;
    int activeWriter = -1;
    int emptyReader = -1;
    int emptyWriter = -1;

    // A Setup whose open() stopped halfway closes just what it got: -1 marks an end that was not
    // opened, and idle holds only copies that dup() gave.
    ~Setup() {
        for (const int fd : idle)
            close(fd);
        for (const int fd : {active, activeWriter, emptyReader, emptyWriter})
            if (fd >= 0)
                close(fd);
    }

    bool open(const int n) {
        int p[2];
        if (pipe(p) != 0)
            return false;
        emptyReader = p[0];
        // Kept open though nothing is written to it: with no writer left, the idle read ends would
        // be at end of file and count as ready.
        emptyWriter = p[1];
        for (int i = 0; i < n; ++i) {
            const int fd = dup(emptyReader);
            if (fd < 0)
                return false;
            idle.push_back(fd);
        }
        // above every idle descriptor, the worst place for select
        if (pipe(p) != 0)
            return false;
        active = p[0];
        activeWriter = p[1];
        return write(activeWriter, "x", 1) == 1;
    }
};

// microseconds per scan, repeated until a quarter second has gone by
double TimeScans(FileScanner &scanner, const int32_t minPriority) {
    const Time zero(0, 0);
    long scans = 0;
    const auto start = std::chrono::steady_clock::now();
    auto now = start;
    // The clock is read once per 100 scans, to keep its own cost out of the figure. The last batch
    // may pass the quarter second, but its scans and its time both count: 25000 scans in 250 ms
    // give 10 us each.
    while (now - start < std::chrono::milliseconds(250)) {
        for (int i = 0; i < 100; ++i)
            scanner.scan(minPriority, &zero);
        scans += 100;
        now = std::chrono::steady_clock::now();
    }
    return std::chrono::duration<double, std::micro>(now - start).count() / scans;
}

struct Figures {
    double full = 0;
    double urgent = 0;
};

// Takes the scanner over, so each call starts with a fresh one. The setup is only borrowed and its
// byte stays unread, so main can pass the same one to both scanners.
Figures Measure(std::unique_ptr<FileScanner> scanner, const Setup &setup, const int limit) {
    Sink sink;
    scanner->configure(limit);
    for (const int fd : setup.idle)
        scanner->setFD(fd, FileScanner::dirRead, &sink);
    scanner->setFD(setup.active, FileScanner::dirRead, &sink);

    Figures f;
    f.full = TimeScans(*scanner, 0);
    // idle descriptors lowered, as the event loop's users do while they wait
    for (const int fd : setup.idle)
        scanner->setPriority(fd, 1);
    f.urgent = TimeScans(*scanner, 2);
    if (sink.reads == 0)
        std::fprintf(stderr, "the active descriptor was never reported\n");
    return f;
}

// Gives the descriptor limit in force, at most FdSet::Capacity, or -1, which makes main skip every
// size.
int RaiseFdLimit(const rlim_t wanted) {
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) != 0)
        return -1;
    if (lim.rlim_cur < wanted) {
        // The soft limit can rise only to the hard one: for 20000 wanted and a hard limit of 4096,
        // it asks for 4096.
        lim.rlim_cur = lim.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, lim.rlim_max);
        setrlimit(RLIMIT_NOFILE, &lim);
        // Read back because setrlimit may have been refused; the result then is the old limit.
        getrlimit(RLIMIT_NOFILE, &lim);
    }
    return static_cast<int>(std::min<rlim_t>(lim.rlim_cur, FdSet::Capacity));
}

} // namespace

int main() {
    const int limit = RaiseFdLimit(FdSet::Capacity);
    Clock::Update(false);
    std::printf(
        "one scan, zero wait, N idle descriptors and one active one (descriptor limit %d)\n",
        limit);
    std::printf("%8s  %14s  %14s  %16s  %16s\n", "N", "select full", "poll full", "select urgent",
                "poll urgent");
    for (const int n : {10, 1000, 10000}) {
        Setup setup;
        // The 16 spare descriptors cover the standard streams, the two pipes and the like: a limit
        // of 1024 admits N = 1000 (1016) but not 10000. open() is not tried when the limit is too
        // low, so errno is printed only after a failed open().
        if (n + 16 > limit || !setup.open(n)) {
            std::printf("%8d  skipped: %s\n", n,
                        n + 16 > limit ? "descriptor limit too low" : std::strerror(errno));
            continue;
        }
        const Figures sel = Measure(std::make_unique<SelectScanner>(), setup, limit);
        const Figures pol = Measure(std::make_unique<PollScanner>(), setup, limit);
        std::printf("%8d  %11.2f us  %11.2f us  %13.2f us  %13.2f us\n", n, sel.full, pol.full,
                    sel.urgent, pol.urgent);
    }
    std::printf("full: minimum priority 0; urgent: minimum priority 2 with the idle ones at 1\n");
    return 0;
}
