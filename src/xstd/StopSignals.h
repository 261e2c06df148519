// The signals that end a program in order: SIGINT and SIGTERM only note themselves
// (and may write a line made beforehand); the main loop acts on the note between steps.
#ifndef TYXA_XSTD_STOPSIGNALS_H
#define TYXA_XSTD_STOPSIGNALS_H

class StopSignals {
public:
    // Catches SIGINT and SIGTERM and ignores SIGPIPE, so that a peer that goes away never
    // ends the program. With lines, the handler writes intLine or termLine to the error
    // stream; they are copied now, as a handler may not format.
    static void Install(const char *intLine = nullptr, const char *termLine = nullptr);
    // the last stop signal caught; 0 while none
    static int Caught();
    // forgets the signal caught, so that the next one is noticed again
    static void Clear();

    // Installs handler without restart, so that a blocked call returns and the loop
    // notices; the handler's signal is blocked while it runs.
    static void Catch(int signo, void (*handler)(int));
    // Writes the NUL-terminated line to the error descriptor, keeping errno: safe in a
    // handler, which must not change what the interrupted call reported.
    static void WriteLine(const char *line);
};

#endif
