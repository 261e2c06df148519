/*
 * Counts one user's reservations of a descriptor, at most two, and resets the whole entry with the
 * last release.
 */
#include "xstd/FileScanEntry.h"

#include "xstd/Assert.h"

void FileScanEntry::reserve(FileScanUser *aUser, const Time &now) {
    Assert(aUser);
    if (theUser) {
        // one user per descriptor, at most once per direction
        Assert(theUser == aUser);
        Assert(theResCount == 1);
    } else {
        theUser = aUser;
        // Drops a time-out set while nobody held the entry; a second direction keeps the current
        // one.
        theTimeout = Time(-1, -1);
    }
    thePriority = ActivePriority;
    theLastActivity = now;
    ++theResCount;
}

void FileScanEntry::release(const Time &now) {
    Assert(theUser);
    Assert(theResCount > 0);
    if (--theResCount == 0)
        *this = FileScanEntry();
    else
        theLastActivity = now;
}

void FileScanEntry::markActive(const Time &now) {
    theLastActivity = now;
    thePriority = ActivePriority;
}
