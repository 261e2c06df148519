// How a traffic program stops: the first reason to stop, the stop and debug signals,
// the final report made once, and the hooks for an exit from anywhere and for memory
// running out.
#ifndef TYXA_APP_PROCESSSTOP_H
#define TYXA_APP_PROCESSSTOP_H

#include "xstd/Error.h"
#include "xstd/String.h"

class ProcessStop {
public:
    // SIGINT and SIGTERM write their line and stop the loop; SIGUSR1 toggles detailed
    // debugging
    static void InstallSignalHandlers();
    // an exit from anywhere and running out of memory each end with the final report
    static void InstallExitHooks();
    // A stop signal caught since the last step gets its comment and becomes the
    // reason to stop; false while none came.
    static bool NoticeStopSignal();
    // switches to detailed debugging and back as the debug signal asked, once a toggle
    static void ApplyDebugToggle();
    // the first write error of the program log, else of a sample log of its own
    static Error LogWriteError();
};

// records a reason to stop; the first non-empty one is kept
void ShutdownReason(const String &reason);
bool Stopping();
// the reason kept; unset while none
const String &TheShutdownReasonText();
// prints the counts and the reason, stores the phases and closes the logs, once
void FinalReport();

#endif
