#include "xstd/Assert.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

static void printAssertLine(const char *fname, int lineno, const char *expr) {
    std::fprintf(stderr, "%s:%d: assertion failed: '%s'\n", fname, lineno, expr ? expr : "?");
    // Flushed here because abort need not flush streams.
    std::fflush(stderr);
}

void assertFailed(const char *fname, int lineno, const char *expr) {
    printAssertLine(fname, lineno, expr);
    std::abort();
}

void assertFailedExit(const char *fname, int lineno, const char *expr) {
    printAssertLine(fname, lineno, expr);
    exitOnFatalError();
}

void exitWithError() {
    if (errno)
        std::exit(errno);
    exitOnFatalError();
}

void exitWithSystemError(const char *fname, int lineno) {
    reportError(fname, lineno);
    exitWithError();
}

void exitAfterInfo() {
    std::exit(0);
}

void exitOnCfgError() {
    // POSIX keeps the low eight bits, so a parent process sees -1 as 255, -2 as 254 and -3 as 253.
    std::exit(-1);
}

void exitOnMemoryExhausted() {
    std::exit(-1);
}

void exitOnFatalError() {
    std::exit(-2);
}

void exitOnSetupError() {
    std::exit(-3);
}
