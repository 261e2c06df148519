/*
 * Keeps a table of entries indexed by descriptor and runs the scan cycle over it. The derived
 * class's sweep waits and readyUser maps a scan index to a user; ready notices go out first, then
 * time-outs are checked. The table has to be sized by configure before descriptors are reserved,
 * and activity and idle times are both taken from TheClock.
 */
#include "xstd/FileScanner.h"

#include "xstd/Assert.h"
#include "xstd/FileScanTicker.h"
#include "xstd/FileScanUser.h"
#include "xstd/Global.h"

#include <algorithm>
#include <utility>

namespace {

// none until start-up installs one
Global<std::unique_ptr<FileScanner>> TheFileScannerOwner([](std::unique_ptr<FileScanner> *owner) {
    // The stored object is itself a unique_ptr, so what is published is the scanner inside it,
    // null until Install fills it.
    TheFileScanner = owner ? owner->get() : nullptr;
});

} // namespace

int32_t FileScanner::TheMinPriority = 0;

FileScanner *TheFileScanner = nullptr;
GlobalLife &TheFileScannerLife = TheFileScannerOwner;

void FileScanner::Install(std::unique_ptr<FileScanner> scanner) {
    *TheFileScannerOwner = std::move(scanner);
    // The publisher runs only when the owner is built or destroyed, not on assignment, so the
    // plain pointer is refreshed here.
    TheFileScanner = TheFileScannerOwner->get();
}

FileScanner::~FileScanner() = default;

void FileScanner::configure(const int fdLimit) {
    if (theEntries.capacity() < fdLimit)
        theEntries.resize(fdLimit);
    theEntries.count(fdLimit);
    for (int fd = 0; fd < fdLimit; ++fd)
        theEntries[fd] = FileScanEntry();
    theMaxFD = -1;
    theReservCount = 0;
}

FileScanReserv FileScanner::setFD(const int fd, const int dir, FileScanUser *u) {
    entryAt(fd).reserve(u, TheClock.time());
    ++theReservCount;
    theMaxFD = std::max(theMaxFD, fd);
    return FileScanReserv(fd, dir);
}

void FileScanner::clearFD(const int fd, int) {
    entryAt(fd).release(TheClock.time());
    --theReservCount;
}

void FileScanner::setTimeout(const int fd, const Time &tout) {
    Assert(fd >= 0 && fd <= theMaxFD);
    entryAt(fd).timeout(tout);
}

void FileScanner::clearTimeout(const int fd) {
    entryAt(fd).timeout(Time(-1, -1));
}

void FileScanner::setPriority(const int fd, const int32_t level) {
    entryAt(fd).priority(level);
}

void FileScanner::ticker(FileScanTicker *aTicker) {
    Assert(!theTicker);
    theTicker = aTicker;
}

const FileScanEntry &FileScanner::entry(const int fd) const {
    Assert(0 <= fd && fd < theEntries.count());
    return theEntries[fd];
}

FileScanEntry &FileScanner::entryAt(const int fd) {
    Assert(0 <= fd && fd < theEntries.count());
    return theEntries[fd];
}

int FileScanner::scan(const int32_t minPriority, const Time *tout) {
    // Returns before the sweep, so no ticker hook runs and TheMinPriority keeps its value.
    if (tout && tout->negative())
        return 0;

    TheMinPriority = minPriority;
    Time wait;
    if (tout) {
        // The cut is made on a copy, which leaves the caller's value alone.
        wait = *tout;
        if (wait.tv_sec > MaxWaitSec)
            wait.tv_sec = MaxWaitSec;
    }

    const int readyCount = sweep(tout ? &wait : nullptr);

    if (theTicker)
        theTicker->beginCycle(readyCount);

    // A negative count skips the loop, but time-outs are still checked and endCycle still follows
    // beginCycle.
    for (int idx = 0; idx < readyCount; ++idx) {
        bool active = false;
        int fd = -1;
        if (FileScanUser *const u = readyUser(idx, dirRead, fd)) {
            active = true;
            // Marked before the notice, because the notice may release the entry and so clear it.
            theEntries[fd].markActive(TheClock.time());
            u->noteReadReady(fd);
        }
        // asked after the read notice, which may have released this direction
        if (FileScanUser *const u = readyUser(idx, dirWrite, fd)) {
            active = true;
            theEntries[fd].markActive(TheClock.time());
            u->noteWriteReady(fd);
        }
        // One tick covers both directions of an index; a false skips the remaining indexes but not
        // the time-out check.
        if (active && theTicker && !theTicker->tick())
            break;
    }

    checkTimeouts();

    if (theTicker)
        theTicker->endCycle();
    return readyCount;
}

void FileScanner::checkTimeouts() {
    // notices may release or reserve descriptors, so the bound is read every time
    for (int fd = 0; fd <= theMaxFD; ++fd) {
        const FileScanEntry &e = theEntries[fd];
        // a time-out set on a descriptor nobody holds has nobody to tell
        if (!e.user() || e.priority() < TheMinPriority || e.timeout().negative())
            continue;
        const Time idle = TheClock.time() - e.lastActivity();
        // The activity time is not touched here, so a user that changes nothing is told again at
        // the next scan while the descriptor stays idle.
        if (idle >= e.timeout())
            e.user()->noteTimeout(fd, idle);
    }
}
