#include "xstd/StopSignals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

static volatile sig_atomic_t TheCaught = 0;
// for SIGINT and SIGTERM; empty: nothing is written
static char TheLines[2][96];

static void NoteStopSignal(const int signo) {
    TheCaught = signo;
    StopSignals::WriteLine(TheLines[signo == SIGINT ? 0 : 1]);
}

static void KeepLine(char (&line)[96], const char *text) {
    std::snprintf(line, sizeof(line), "%s", text ? text : "");
}

void StopSignals::Install(const char *intLine, const char *termLine) {
    KeepLine(TheLines[0], intLine);
    KeepLine(TheLines[1], termLine);
    std::signal(SIGPIPE, SIG_IGN);
    Catch(SIGINT, NoteStopSignal);
    Catch(SIGTERM, NoteStopSignal);
}

int StopSignals::Caught() {
    return TheCaught;
}

void StopSignals::Clear() {
    TheCaught = 0;
}

void StopSignals::Catch(const int signo, void (*handler)(int)) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof(sa));
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(signo, &sa, nullptr);
}

void StopSignals::WriteLine(const char *line) {
    const int savedErrno = errno;
    size_t left = std::strlen(line);
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, line, left);
        if (n <= 0)
            break;
        line += n;
        left -= static_cast<size_t>(n);
    }
    errno = savedErrno;
}
