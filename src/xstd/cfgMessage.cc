#include "xstd/cfgMessage.h"

#include "xstd/Assert.h"

#include <cstdlib>
#include <iostream>

std::ostream &cfgMessage(const FileLoc &loc) {
    return std::cerr << loc;
}

void cfgExit() {
    std::cerr << std::endl;
    exitOnCfgError();
}

std::ostream &cfgInternalMessage(const char *fname, const int lineno) {
    return std::cerr << fname << ':' << lineno << ": ";
}

void cfgAbort() {
    std::cerr << std::endl;
    std::abort();
}
