/*
 * Waits for readiness with select(), holding a registered and a ready set for each direction. A
 * sweep copies registered into ready, lets select() cut the copies down, and returns how many
 * indices to probe; readyUser() then answers for one index and direction. Registering and clearing
 * update these sets alongside the base class's entries, and the highest descriptors are tracked to
 * bound copying and probing. Configuring empties the sets, so it belongs before any registration.
 */
#include "xstd/SelectScanner.h"

#include "xstd/Assert.h"

#include <sys/select.h>

#include <algorithm>
#include <cstdint>

namespace {

// a Time in the normal form select() insists on
timeval TimevalOf(const Time &t) {
    // 1 s with 1500000 us totals 2500000 us and comes out as 2 s and 500000 us; 64 bits keep large
    // second counts from overflowing.
    const int64_t usec = static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_usec;
    timeval tv;
    tv.tv_sec = static_cast<time_t>(usec / 1000000);
    tv.tv_usec = static_cast<suseconds_t>(usec % 1000000);
    return tv;
}

} // namespace

void SelectScanner::configure(const int fdLimit) {
    FileScanner::configure(std::min(fdLimit, FdSet::Capacity));
    for (DirSet &d : theDirs)
        d = DirSet();
}

FileScanReserv SelectScanner::setFD(const int fd, const int dir, FileScanUser *u) {
    Assert(fd >= 0 && u);
    Assert(dir == dirRead || dir == dirWrite);
    const FileScanReserv res = FileScanner::setFD(fd, dir, u);
    DirSet &d = theDirs[dir];
    // the entry allows the user both directions, but each only once
    Assert(!d.registered.has(fd));
    d.registered.add(fd);
    d.maxFd = std::max(d.maxFd, fd);
    ++d.count;
    return res;
}

void SelectScanner::clearFD(const int fd, const int dir) {
    Assert(fd >= 0);
    Assert(fd <= theMaxFD);
    Assert(dir == dirRead || dir == dirWrite);
    DirSet &d = theDirs[dir];
    Assert(d.registered.has(fd));
    FileScanner::clearFD(fd, dir);
    d.registered.del(fd);
    // no notice for this direction later in a dispatch in progress
    d.ready.del(fd);
    // With 3 and 9 registered, removing 9 walks down to 3; removing the last one ends at -1.
    while (d.maxFd >= 0 && !d.registered.has(d.maxFd))
        --d.maxFd;
    --d.count;
    // If the other direction still watches fd, its maxFd keeps theMaxFD where it is.
    if (fd == theMaxFD)
        theMaxFD = std::max(theDirs[dirRead].maxFd, theDirs[dirWrite].maxFd);
}

int SelectScanner::sweep(const Time *tout) {
    DirSet &rd = theDirs[dirRead];
    DirSet &wr = theDirs[dirWrite];
    const bool reading = rd.count > 0;
    const bool writing = wr.count > 0;

    timeval tv;
    timeval *const tvp = tout ? &tv : nullptr;
    if (tout)
        tv = TimevalOf(*tout);

    // With nothing to watch, select() without sets merely sleeps for the time-out; without a
    // time-out the sweep returns at once, as no descriptor could ever end the wait.
    if (!reading && !writing) {
        if (tvp)
            select(0, nullptr, nullptr, nullptr, tvp);
        return 0;
    }

    // select() overwrites the sets it is given, so it works on copies. An idle direction needs
    // none: clearFD() has taken its descriptors out of the ready set too.
    if (reading)
        rd.ready.copyFrom(rd.registered, theMaxFD);
    if (writing) {
        wr.ready.copyFrom(wr.registered, theMaxFD);
        theExceptions.copyFrom(wr.ready, theMaxFD);
    }

    const int res =
        select(theMaxFD + 1, reading ? rd.ready.raw() : nullptr, writing ? wr.ready.raw() : nullptr,
               writing ? theExceptions.raw() : nullptr, tvp);
    if (res <= 0)
        return res;

    // a failed connection attempt reaches its user as write readiness
    if (writing) {
        for (int fd = 0; fd <= theMaxFD; ++fd) {
            if (theExceptions.has(fd))
                wr.ready.add(fd);
        }
    }
    // This is an index bound, not the number of ready descriptors: an index is the descriptor
    // itself, so a highest descriptor of 9 gives 10.
    return theMaxFD + 1;
}

FileScanUser *SelectScanner::readyUser(const int idx, const int dir, int &fd) {
    fd = idx;
    return theDirs[dir].ready.has(idx) ? theEntries[idx].user() : nullptr;
}
