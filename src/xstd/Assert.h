// Assertions that stay on in every build type, the system-error report lines, and the
// exits of library code, one per exit code.
#ifndef TYXA_XSTD_ASSERT_H
#define TYXA_XSTD_ASSERT_H

// Prints "<file>:<line>: assertion failed: '<expr>'" to the error stream and aborts.
[[noreturn]] void assertFailed(const char *fname, int lineno, const char *expr);
// The same line, then exit code -2 so that exit hooks run.
[[noreturn]] void assertFailedExit(const char *fname, int lineno, const char *expr);
// Prints "<file>:<line>: " and the last system error; the caller goes on.
void reportError(const char *fname, int lineno);
// Exits with the last system error number, or -2 when none is recorded.
[[noreturn]] void exitWithError();
// reportError, then exitWithError: for a system call that the program cannot go on without
[[noreturn]] void exitWithSystemError(const char *fname, int lineno);
// Exit code 0, after an option such as --help printed what was asked for.
[[noreturn]] void exitAfterInfo();
// Exit code -1, after a configuration or command-line error was printed.
[[noreturn]] void exitOnCfgError();
// Exit code -1 as well, after the memory ran out and what could be was reported.
[[noreturn]] void exitOnMemoryExhausted();
// Exit code -2, after a fatal error was printed (an unreadable log, a failed start-up check).
[[noreturn]] void exitOnFatalError();
// Exit code -3, after a set-up that cannot run was printed (conflicting settings, a server
// without a port, no local address to work on).
[[noreturn]] void exitOnSetupError();

#define Assert(cond) ((cond) ? (void)0 : assertFailed(__FILE__, __LINE__, #cond))
#define AssertExit(cond) ((cond) ? (void)0 : assertFailedExit(__FILE__, __LINE__, #cond))
#define ReportError() reportError(__FILE__, __LINE__)
#define ExitWithSystemError() exitWithSystemError(__FILE__, __LINE__)

#endif
