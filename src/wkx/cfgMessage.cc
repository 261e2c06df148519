#include "wkx/cfgMessage.h"

#include <cstdlib>
#include <iostream>

std::ostream &cfgMessage(const FileLoc &loc) {
    return std::cerr << loc;
}

void cfgExit() {
    std::cerr << std::endl;
    std::exit(-1);
}

std::ostream &cfgInternalMessage(const char *fname, const int lineno) {
    return std::cerr << fname << ':' << lineno << ": ";
}

void cfgAbort() {
    std::cerr << std::endl;
    std::abort();
}
