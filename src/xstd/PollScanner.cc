/*
 * Waits for descriptors with poll(2). configure sizes the tables and must come first; setFD and
 * clearFD then keep the wanted events in thePollees, indexed by descriptor. sweep copies the
 * eligible entries into theWaitees and polls those copies, and readyUser checks one copy for one
 * direction. A clearFD made between two readyUser calls changes thePollees but not the copies.
 */
#include "xstd/PollScanner.h"

#include "xstd/Assert.h"

#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

// poll reports errors and hangups unasked; they count as ready in both directions, so a user
// waiting for either one is found.
const short ReadEvents = POLLIN | POLLERR | POLLHUP | POLLNVAL;
const short WriteEvents = POLLOUT | POLLERR | POLLHUP | POLLNVAL;

short RequestOf(const int dir) {
    return dir == FileScanner::dirRead ? POLLIN : POLLOUT;
}

// milliseconds for poll(), rounded up so that a short wait is not a busy one
int MsecOf(const Time &t) {
    // 1500 microseconds become 2 milliseconds, and 1 becomes 1 rather than 0.
    const int64_t usec = static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_usec;
    const int64_t msec = (usec + 999) / 1000;
    return msec > INT_MAX ? INT_MAX : static_cast<int>(msec);
}

} // namespace

void PollScanner::configure(const int fdLimit) {
    FileScanner::configure(fdLimit);
    thePollees.stretch(fdLimit);
    for (int fd = 0; fd < fdLimit; ++fd) {
        thePollees[fd].fd = fd;
        thePollees[fd].events = 0;
        thePollees[fd].revents = 0;
    }
    if (theWaitees.capacity() < fdLimit)
        theWaitees.resize(fdLimit);
    theWaitees.count(0);
}

FileScanReserv PollScanner::setFD(const int fd, const int dir, FileScanUser *u) {
    Assert(0 <= fd && fd < thePollees.count());
    Assert(dir == dirRead || dir == dirWrite);
    const FileScanReserv res = FileScanner::setFD(fd, dir, u);
    pollfd &p = thePollees[fd];
    // the entry allows the user both directions, but each only once
    Assert(!(p.events & RequestOf(dir)));
    p.events |= RequestOf(dir);
    return res;
}

void PollScanner::clearFD(const int fd, const int dir) {
    Assert(0 <= fd && fd < thePollees.count());
    Assert(dir == dirRead || dir == dirWrite);
    pollfd &p = thePollees[fd];
    Assert(p.events & RequestOf(dir));
    FileScanner::clearFD(fd, dir);
    p.events &= ~RequestOf(dir);
    p.revents &= ~RequestOf(dir);
    // Must follow the clearing of the events: if 3 and 7 were in use and 7 loses its last
    // direction, theMaxFD drops to 3. With none left it reaches -1 and sweep visits nothing.
    while (theMaxFD >= 0 && !thePollees[theMaxFD].events)
        --theMaxFD;
}

int PollScanner::sweep(const Time *tout) {
    theWaitees.count(0);
    for (int fd = 0; fd <= theMaxFD; ++fd) {
        const pollfd &p = thePollees[fd];
        if (!p.events)
            continue;
        const FileScanEntry &e = theEntries[fd];
        // An entry of too low a priority sits out this call but keeps its events for a later one.
        if (e.user() && e.priority() >= TheMinPriority)
            theWaitees.append(p);
    }

    const int count = theWaitees.count();
    // nothing to wait on without a limit would block for good; select returns at once too
    if (!count && !tout)
        return 0;
    const int res = poll(theWaitees.items(), static_cast<nfds_t>(count), tout ? MsecOf(*tout) : -1);
    // On success this is the number of entries to look through, not of ready ones, since the ready
    // ones may lie anywhere in theWaitees.
    return res <= 0 ? res : count;
}

FileScanUser *PollScanner::readyUser(const int idx, const int dir, int &fd) {
    const pollfd &w = theWaitees[idx];
    fd = w.fd;
    if (fd < 0) {
        if (++theBadFdCount % 1000 == 0) {
            std::fprintf(stderr, "%s:%d: bug: invalid fd `%d' returned by poll(2); #%d\n", __FILE__,
                         __LINE__, fd, static_cast<int>(theBadFdCount));
            std::fflush(stderr);
        }
        return nullptr;
    }
    // clearFD may have lowered theMaxFD since the sweep.
    if (fd > theMaxFD)
        return nullptr;
    if (!(w.revents & (dir == dirRead ? ReadEvents : WriteEvents)))
        return nullptr;
    // the direction may have been released earlier in this dispatch
    if (!(thePollees[fd].events & RequestOf(dir)))
        return nullptr;
    return theEntries[fd].user();
}
