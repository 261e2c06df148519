// Configuration messages on the error stream and the end of a failed run.
#ifndef TYXA_XSTD_CFGMESSAGE_H
#define TYXA_XSTD_CFGMESSAGE_H

#include "xstd/FileLoc.h"

#include <iosfwd>

// Starts a message: writes the location prefix ("name:line: ", or nothing
// without a location) to the error stream and gives the stream for the text.
std::ostream &cfgMessage(const FileLoc &loc);

// Ends a configuration error: a newline, then exit code -1.
[[noreturn]] void cfgExit();

// Starts an internal-error message with the source position, as an assertion does.
std::ostream &cfgInternalMessage(const char *fname, int lineno);

// Ends an internal-error message: a newline, then abort.
[[noreturn]] void cfgAbort();

#endif
