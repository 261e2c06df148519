// The console of a program: how its streams print numbers, and where its output goes.
#ifndef TYXA_RUNTIME_CONSOLESETUP_H
#define TYXA_RUNTIME_CONSOLESETUP_H

#include "xstd/String.h"

// the standard streams print fixed numbers with two decimals and decimal integers
void ConfigureConsoleStreams();
// Sends the standard output and error to the file named, unless the name is unset or "-";
// when that fails, says so and ends the program with a configuration error.
void RedirectConsoleTo(const String &fileName);

#endif
