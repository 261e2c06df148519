/*
 * Brings a run to its end with a single report, whether a noticed signal, exhausted memory or a
 * plain exit ends it. These paths meet in a shared reason, a stopping flag and one final report
 * guarded against repetition. Signal handlers leave marks that ordinary code picks up later, so
 * NoticeStopSignal and ApplyDebugToggle have to be called regularly for signals to take effect.
 */
#include "app/ProcessStop.h"

#include "base/DumpFlagsOpt.h"
#include "base/OLogTimeStamp.h"
#include "runtime/Comment.h"
#include "runtime/CommonOpts.h"
#include "runtime/StatPhaseMgr.h"
#include "runtime/TyxaOLog.h"
#include "runtime/globals.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/StopSignals.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>

static String TheShutdownReason;
static bool TheStopping = false;
// the state the debug signals ask for (1: detailed) and the one in force
static volatile sig_atomic_t TheDebugWanted = 0;
static bool TheDebugApplied = false;
static DumpFlagsOpt::Flags TheSavedDumpFlags = {0, 0, 0, 0};
static int TheSavedVerbLevel = 0;
// the lines the debug handler writes, made before it is installed
static char TheDebugLine[2][96];
static constexpr int TheDebugSignal = SIGUSR1;
// Busy blocks a report started from within the report, as when an allocation in it fails; done
// blocks the exit hook after a report that has finished.
static bool TheFinalReportBusy = false;
static bool TheFinalReportDone = false;
// given back when memory runs out, so that the final report can still be made
static std::unique_ptr<char[]> TheMemoryReserve = std::make_unique<char[]>(16384);

// The first non-empty reason wins, so the exit hook's "fatal error" shows only when nothing else
// was given; an empty one still sets the stopping flag.
void ShutdownReason(const String &reason) {
    if (reason && !TheShutdownReason)
        TheShutdownReason = reason;
    TheStopping = true;
}

bool Stopping() {
    return TheStopping;
}

const String &TheShutdownReasonText() {
    return TheShutdownReason;
}

Error ProcessStop::LogWriteError() {
    if (TheOLog.writeError())
        return TheOLog.writeError();
    return TheSmplOLog ? TheSmplOLog->writeError() : Error();
}

void FinalReport() {
    if (TheFinalReportDone || TheFinalReportBusy)
        return;
    TheFinalReportBusy = true;
    TheStopping = true;
    Clock::Update(false);
    Comment(2) << "got " << TheOLogTimeStamp.theXactCount << " xactions and "
               << TheOLogTimeStamp.theErrCount << " errors" << endc;
    if (TheShutdownReason)
        Comment(0) << "shutdown reason: " << TheShutdownReason << endc;
    TheStatPhaseMgr.reportAll();
    TheOLog.close();
    if (TheSmplOLog)
        TheSmplOLog->close();
    // Asked after the closes, so that errors in writing out the last data can count as well.
    if (const Error err = ProcessStop::LogWriteError()) {
        std::cerr << ThePrgName << ": binary log incomplete; "
                  << (TheOLog.writeError() ? TheOLog.name() : TheSmplOLog->name()) << ": " << err
                  << std::endl;
    }
    TheFinalReportDone = true;
    TheFinalReportBusy = false;
}

// Runs in signal context, so it writes a line prepared beforehand and sets a flag; the dump and
// verbosity settings are left to ApplyDebugToggle.
static void DebugSignalHandler(int) {
    const int wanted = TheDebugWanted ? 0 : 1;
    StopSignals::WriteLine(TheDebugLine[wanted]);
    TheDebugWanted = wanted;
}

static void OutOfMemoryHandler() {
    // The reserve goes first, since the message and the report may need memory themselves.
    TheMemoryReserve.reset();
    std::clog << "ran out of memory" << std::endl;
    ShutdownReason("insufficient memory");
    FinalReport();
    exitOnMemoryExhausted();
}

static void ExitHook() {
    ShutdownReason("fatal error");
    FinalReport();
}

void ProcessStop::InstallSignalHandlers() {
    char intLine[64];
    char termLine[64];
    snprintf(intLine, sizeof(intLine), "got shutdown signal (%d)\n", SIGINT);
    snprintf(termLine, sizeof(termLine), "got shutdown signal (%d)\n", SIGTERM);
    snprintf(TheDebugLine[0], sizeof(TheDebugLine[0]),
             "got debug signal (%d) reverting to configured debugging level\n", TheDebugSignal);
    snprintf(TheDebugLine[1], sizeof(TheDebugLine[1]),
             "got debug signal (%d) detailed debugging enabled\n", TheDebugSignal);
    StopSignals::Install(intLine, termLine);
    StopSignals::Catch(TheDebugSignal, DebugSignalHandler);
}

void ProcessStop::InstallExitHooks() {
    std::atexit(ExitHook);
    std::set_new_handler(OutOfMemoryHandler);
}

bool ProcessStop::NoticeStopSignal() {
    const int signo = StopSignals::Caught();
    if (!signo)
        return false;
    Comment(0) << "noticed shutdown signal (" << signo << ")" << endc;
    ShutdownReason("got shutdown signal");
    return true;
}

void ProcessStop::ApplyDebugToggle() {
    const bool wanted = TheDebugWanted != 0;
    // Two signals between calls cancel out: wanted goes 0, 1, 0 and nothing is changed. Returning
    // here also keeps a repeated call from saving the detailed settings over the configured ones.
    if (wanted == TheDebugApplied)
        return;
    if (wanted) {
        TheSavedDumpFlags = TheOpts.dump.flags();
        TheSavedVerbLevel = TheVerbLevel;
        TheOpts.dump.reset();
        TheVerbLevel = 2147483647;
    } else {
        TheOpts.dump.flags(TheSavedDumpFlags);
        TheVerbLevel = TheSavedVerbLevel;
    }
    TheDebugApplied = wanted;
}
