// Prints one line per phase record of a binary log: the side, the phase, its
// transactions, errors, basic hit ratio and redirect replies; "trailer" once the entries
// end there.
#include "base/ContTypeStat.h"
#include "base/ILog.h"
#include "base/LogEntryHdr.h"
#include "base/PhaseStatsRec.h"

#include <fstream>
#include <iomanip>
#include <iostream>

namespace {

// the tags of the program log that this reader looks into
constexpr int32_t TheContTypeKindsTag = 272;
constexpr int32_t ThePhaseRecTag = 259;

const char *SideName(const int32_t cat) {
    return cat == 1 ? "client" : cat == 2 ? "server" : "?";
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <log>" << std::endl;
        return 2;
    }
    std::ifstream is(argv[1], std::ios::binary);
    ILog log;
    if (!log.open(argv[1], &is))
        return 1;
    std::cout << std::fixed << std::setprecision(2);
    for (;;) {
        const LogEntryHdr hdr = log.begEntry();
        if (hdr.theTag == 0) {
            std::cout << "trailer" << std::endl;
            return 0;
        }
        if (hdr.theTag < 0 || !log.good())
            break;
        if (hdr.theTag == TheContTypeKindsTag) {
            ContTypeStat::LoadKinds(log);
        } else if (hdr.theTag == ThePhaseRecTag) {
            PhaseStatsRec rec;
            rec.load(log);
            if (!log.good())
                break;
            std::cout << SideName(hdr.theCat) << " phase " << rec.theName << ": "
                      << rec.theOkXactCnt << " xactions, " << rec.theErrXactCnt << " errors, "
                      << rec.theBasic.objPercent() << " hit%, "
                      << rec.theRepToRedirHist.size().stats().count() << " redirects" << '\n';
        }
        log.endEntry();
    }
    std::cout << "truncated" << std::endl;
    return 1;
}
