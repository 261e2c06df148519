// Prints the tag of every entry of a binary log, one a line, then "trailer" once the
// entries end where the trailer begins.
#include "base/ILog.h"
#include "base/LogEntryHdr.h"

#include <fstream>
#include <iostream>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <log>" << std::endl;
        return 2;
    }
    std::ifstream is(argv[1], std::ios::binary);
    ILog log;
    if (!log.open(argv[1], &is))
        return 1;
    for (;;) {
        const LogEntryHdr hdr = log.begEntry();
        if (hdr.theTag == 0) {
            std::cout << "trailer" << std::endl;
            return 0;
        }
        if (hdr.theTag < 0 || !log.good())
            break;
        std::cout << hdr.theTag << '\n';
        log.endEntry();
    }
    std::cout << "truncated" << std::endl;
    return 1;
}
