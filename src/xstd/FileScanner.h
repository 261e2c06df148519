// Base of the descriptor-readiness scanners: reservations, dispatch, time-outs.
#ifndef TYXA_XSTD_FILESCANNER_H
#define TYXA_XSTD_FILESCANNER_H

#include "xstd/Array.h"
#include "xstd/Clock.h"
#include "xstd/FileScanEntry.h"
#include "xstd/FileScanReserv.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"
#include "xstd/Time.h"

#include <cstdint>
#include <memory>

class FileScanTicker;
class FileScanUser;

// A scan waits for readiness, tells the ready users, then tells users of descriptors
// idle past their time-outs. Descriptors below the minimum priority of a scan have
// their time-outs left alone (and, with poll, are not watched) in that scan.
class FileScanner {
public:
    enum { dirRead = 0, dirWrite = 1 };

    // waits longer than this are cut to it
    static constexpr int32_t MaxWaitSec = 100000000;

    FileScanner() = default;
    FileScanner(const FileScanner &) = delete;
    FileScanner &operator=(const FileScanner &) = delete;
    virtual ~FileScanner();

    // makes the scanner TheFileScanner, replacing any earlier one; the process owns it
    // from now on and deletes it after the last user of TheFileScanner
    static void Install(std::unique_ptr<FileScanner> scanner);

    // "select" or "poll"
    virtual const char *name() const = 0;
    // watches descriptors 0 to fdLimit - 1; forgets every reservation
    virtual void configure(int fdLimit);
    virtual FileScanReserv setFD(int fd, int dir, FileScanUser *u);
    virtual void clearFD(int fd, int dir);

    void setTimeout(int fd, const Time &tout);
    void clearTimeout(int fd);
    void setPriority(int fd, int32_t level);
    // installed once
    void ticker(FileScanTicker *aTicker);

    // Waits at most tout (null: no limit) and dispatches; gives the count of scan
    // indexes looked at, 0 when the wait ran out, negative on a platform error.
    // A negative tout returns 0 at once without looking at anything.
    int scan(int32_t minPriority, const Time *tout = nullptr);

    const FileScanEntry &entry(int fd) const;
    FileScanTicker *ticker() const { return theTicker; }
    // the highest reserved descriptor, -1 when none
    int maxFd() const { return theMaxFD; }
    // active reservations, one per direction
    int32_t reservCount() const { return theReservCount; }
    // descriptors the scanner watches
    int fdLimit() const { return theEntries.count(); }

protected:
    // waits (tout null: no limit); gives the count of scan indexes, 0 or negative
    virtual int sweep(const Time *tout) = 0;
    // the user to tell about scan index idx in direction dir, and its descriptor
    virtual FileScanUser *readyUser(int idx, int dir, int &fd) = 0;

    FileScanEntry &entryAt(int fd);
    void checkTimeouts();

    // the minimum priority of the scan in progress
    static int32_t TheMinPriority;

    Array<FileScanEntry> theEntries;
    int theMaxFD = -1;
    int32_t theReservCount = 0;
    FileScanTicker *theTicker = nullptr;
};

// the process's scanner, installed at start-up; null until then
extern FileScanner *TheFileScanner;

// Every source file that includes this header holds a use of the scanner's owner,
// so an installed scanner outlives the static objects of those files.
extern GlobalLife &TheFileScannerLife;
static GlobalUse TheFileScannerUse(TheFileScannerLife);

#endif
