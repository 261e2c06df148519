#include "runtime/ErrorMgr.h"

#include "base/PhaseStatsRec.h"
#include "runtime/BcastChannel.h"
#include "runtime/Comment.h"
#include "runtime/PhaseRecSource.h"
#include "xstd/Assert.h"
#include "xstd/Global.h"

#include <ostream>

static Global<ErrorMgr> TheErrorMgrStore;
GlobalLife &TheErrorMgrLife = TheErrorMgrStore;
ErrorMgr &TheErrorMgr = TheErrorMgrStore.place();

ErrorStat &ErrorMgr::errors(const int logCat) {
    if (PhaseStatsRec *const rec = CurPhaseRec(logCat))
        return rec->theErrors;
    // a fatal error at start-up comes before any phase exists
    Assert(logCat < lgcEnd);
    return theEarlyErrors[logCat];
}

bool ErrorMgr::reportError(const FileLoc &loc, const Error &e, const int logCat) {
    Assert(logCat > 0);
    ErrorRec *rec = nullptr;
    const bool due = errors(logCat).record(e, 1, rec);
    if (due)
        printError(loc, rec, logCat);
    ++theReportCount;
    theLastPrinted = due;
    Broadcast(TheErrChannel, e);
    return due;
}

void ErrorMgr::reportFatal(const FileLoc &loc, const Error &e, const int logCat) {
    Assert(logCat > 0);
    if (e != errOther) {
        ErrorRec *rec = nullptr;
        errors(logCat).record(e, 1, rec);
        // Printed whether or not record finds a line due, as no later one will follow.
        printError(loc, rec, logCat);
    }
    Comment(0) << "last error was fatal; terminating..." << endc;
    // exits with e's number, through the exit hooks that print the final report
    Error::Last(e);
    exitWithError();
}

void ErrorMgr::printError(const FileLoc &loc, ErrorRec *rec, const int logCat) {
    Assert(rec);
    // Both counts already include this error, so the very first one shows as 1/1.
    std::ostream &os = Comment(0) << loc << "error: " << rec->theCount << '/'
                                  << errors(logCat).count() << ' ';
    rec->error().print(os, rec->theText.cstr()) << endc;
    rec->noteReport();
}
