/*
 * Keeps the stop flag that the daemons' loops poll, and parses their port arguments.
 */
#include "monitor/daemons.h"

#include <cstdlib>
#include <cstring>

volatile sig_atomic_t TheStopSignal = 0;

const Time TheStopCheckWait(1, 0);

static void NoteStopSignal(const int sig) {
    TheStopSignal = sig;
}

void InstallStopHandlers() {
    // A write to a closed connection then fails with EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = &NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // no SA_RESTART: a scan in progress returns, and the loop looks at the flag
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool ParsePort(const char *text, int &port) {
    // strtol() alone would skip leading spaces and take a sign, so " 80" and "+80" are refused
    // here.
    if (!text || *text < '0' || *text > '9')
        return false;
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end || value < 1 || value > 65535)
        return false;
    port = static_cast<int>(value);
    return true;
}
