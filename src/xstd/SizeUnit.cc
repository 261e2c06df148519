/*
 * Finds a unit by exact spelling in one table whose rows carry a mask of the readers that accept
 * them; a spelling meant for other readers counts as unknown.
 */
#include "xstd/SizeUnit.h"

#include <cstring>

namespace {

constexpr unsigned Opts = SizeUnit::rdSizeOpt | SizeUnit::rdBigSizeOpt;
constexpr unsigned All = Opts | SizeUnit::rdLiteral;

// Bit units are stored as bytes: a Kbit is 1024 / 8 = 128 bytes, an Mbit 0.125 megabytes or 131072
// bytes. Each spelling has a single row, so accepting it in another reader means widening its
// mask.
const SizeUnit TheSizeUnits[] = {
    {"byte", 1, false, SizeUnit::rdSizeOpt},
    {"bytes", 1, false, SizeUnit::rdSizeOpt},
    {"Bytes", 1, false, SizeUnit::rdBigSizeOpt},
    {"B", 1, false, Opts},
    {"Byte", 1, false, SizeUnit::rdLiteral},
    {"Kb", 128, false, SizeUnit::rdLiteral},
    {"Kbit", 128, false, SizeUnit::rdLiteral},
    {"K", 1024, false, SizeUnit::rdSizeOpt},
    {"KB", 1024, false, All},
    {"KByte", 1024, false, SizeUnit::rdLiteral},
    {"Mb", 0.125, true, SizeUnit::rdLiteral},
    {"Mbit", 0.125, true, SizeUnit::rdLiteral},
    {"MB", 1, true, All},
    {"MByte", 1, true, SizeUnit::rdLiteral},
    {"Gb", 128, true, SizeUnit::rdLiteral},
    {"Gbit", 128, true, SizeUnit::rdLiteral},
    {"GB", 1024, true, SizeUnit::rdBigSizeOpt | SizeUnit::rdLiteral},
    {"GByte", 1024, true, SizeUnit::rdLiteral},
};

} // namespace

const SizeUnit *SizeUnit::Find(const char *name, const Reader reader) {
    for (const SizeUnit &u : TheSizeUnits) {
        // K with rdLiteral gives null, while KB is found for all three readers.
        if ((u.readers & reader) && std::strcmp(u.name, name) == 0)
            return &u;
    }
    return nullptr;
}
