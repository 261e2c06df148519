// Counts, prints and broadcasts run-time errors of agents and transactions.
#ifndef TYXA_RUNTIME_ERRORMGR_H
#define TYXA_RUNTIME_ERRORMGR_H

#include "base/ErrorStat.h"
#include "runtime/ErrorCatalogue.h"
#include "runtime/LogCat.h"
#include "xstd/FileLoc.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

#include <cstdint>

// Errors count in the current phase's record of their log category, so each
// phase prints the first occurrences of a kind afresh. Before the first phase
// they count in records of the manager's own.
class ErrorMgr {
public:
    // counts; prints when due (1st, 2nd, 4th, 8th... occurrence, or 60 s after
    // the last line); broadcasts; gives whether the line was printed
    bool reportError(const FileLoc &loc, const Error &e, int logCat);
    // prints unless e is errOther (reported already), then exits with e's number
    // (-2 without one)
    [[noreturn]] void reportFatal(const FileLoc &loc, const Error &e, int logCat);
    // "<loc>error: <kind count>/<category count> <error>" at console level 0
    void printError(const FileLoc &loc, ErrorRec *rec, int logCat);

    // reportError calls so far, so that a caller can tell whether a callee reported
    int64_t reportCount() const { return theReportCount; }
    // whether the latest reportError printed its line
    bool lastReportPrinted() const { return theLastPrinted; }

private:
    // the errors of the category that the current phase counts
    ErrorStat &errors(int logCat);

    ErrorStat theEarlyErrors[lgcEnd]; // by log category, before the first phase
    int64_t theReportCount = 0;
    bool theLastPrinted = false;
};

// Every source file that includes this header holds a use of the manager.
extern GlobalLife &TheErrorMgrLife;
static GlobalUse TheErrorMgrUse(TheErrorMgrLife);

extern ErrorMgr &TheErrorMgr;

#endif
