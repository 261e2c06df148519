// Assertions that stay on in every build type, and the system-error report lines.
#ifndef TYXA_XSTD_ASSERT_H
#define TYXA_XSTD_ASSERT_H

// Prints "<file>:<line>: assertion failed: '<expr>'" to the error stream and aborts.
[[noreturn]] void assertFailed(const char *fname, int lineno, const char *expr);
// The same line, then exit(-2) so that exit hooks run.
[[noreturn]] void assertFailedExit(const char *fname, int lineno, const char *expr);
// Prints "<file>:<line>: " and the last system error; the caller goes on.
void reportError(const char *fname, int lineno);
// Exits with the last system error number, or -2 when none is recorded.
[[noreturn]] void exitWithError();

#define Assert(cond) ((cond) ? (void)0 : assertFailed(__FILE__, __LINE__, #cond))
#define AssertExit(cond) ((cond) ? (void)0 : assertFailedExit(__FILE__, __LINE__, #cond))
#define ReportError() reportError(__FILE__, __LINE__)

#endif
