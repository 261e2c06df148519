#include "runtime/ConsoleSetup.h"

#include "runtime/globals.h"
#include "xstd/Assert.h"
#include "xstd/Error.h"
#include "xstd/gadgets.h"

#include <iostream>

void ConfigureConsoleStreams() {
    configureStream(std::cout, 2);
    configureStream(std::cerr, 2);
    configureStream(std::clog, 2);
}

void RedirectConsoleTo(const String &fileName) {
    if (!fileName || fileName == "-")
        return;
    if (redirectConsole(fileName.cstr()) != ConsoleRedirect::done) {
        std::cerr << ThePrgName << ": cannot redirect console output to '" << fileName
                  << "': " << Error::Last() << std::endl;
        exitOnCfgError();
    }
}
