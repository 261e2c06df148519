/*
 * Holds a constant table that pairs each type name with a maker function or null. has() matches
 * the start of a name against the rows and the remainder against the allowed suffixes, while
 * newObject() needs the whole name and a maker.
 */
#include "wkx/WkxKnownTypes.h"

#include "wkx/AddrMapSym.h"
#include "wkx/AgentSym.h"
#include "wkx/BenchSideSym.h"
#include "wkx/BenchSym.h"
#include "wkx/CacheSym.h"
#include "wkx/ContentSym.h"
#include "wkx/DnsResolverSym.h"
#include "wkx/Kestrel4AsSym.h"
#include "wkx/MimeSym.h"
#include "wkx/NetPipeSym.h"
#include "wkx/ObjLifeCycleSym.h"
#include "wkx/PhaseSym.h"
#include "wkx/PopModelSym.h"
#include "wkx/ProxySym.h"
#include "wkx/RobotSym.h"
#include "wkx/RptmstatSym.h"
#include "wkx/Saltire3AsSym.h"
#include "wkx/Saltire4AsSym.h"
#include "wkx/ServerSym.h"
#include "wkx/StatsSampleSym.h"
#include "wkx/Tamber4AsSym.h"
#include "xstd/Assert.h"

#include <cstring>

namespace {

using SymPtr = std::unique_ptr<SynSym>;

// Wraps make_unique so that every record type yields a function of the same signature, returning
// the base pointer; the address of make_unique<Record> itself returns another type and would not
// fit the table.
template <class Record> SymPtr make() {
    return std::make_unique<Record>();
}

// Count must equal the number of rows: one row too many does not compile, but one too few leaves a
// null name at the end, which strlen() in has() would read. Agent's constructor takes an argument,
// so its row uses a lambda without captures instead of make().
const struct KnownType {
    const char *name;
    SymPtr (*make)(); // null for types without a default record
} TheTypes[WkxKnownTypes::Count] = {
    {"bool", nullptr},
    {"int", nullptr},
    {"float", nullptr},
    {"time", nullptr},
    {"size", nullptr},
    {"rate", nullptr},
    {"bwidth", nullptr},
    {"addr", nullptr},
    {"string", nullptr},
    {"uniq_id", nullptr},
    {"Agent", [] { return SymPtr(std::make_unique<AgentSym>("Agent")); }},
    {"Server", &make<ServerSym>},
    {"Robot", &make<RobotSym>},
    {"Proxy", &make<ProxySym>},
    {"PopDistr", nullptr},
    {"PopModel", &make<PopModelSym>},
    {"Cache", &make<CacheSym>},
    {"Bench", &make<BenchSym>},
    {"BenchSide", &make<BenchSideSym>},
    {"Saltire3As", &make<Saltire3AsSym>},
    {"Saltire4As", &make<Saltire4AsSym>},
    {"Tamber4As", &make<Tamber4AsSym>},
    {"Kestrel4As", &make<Kestrel4AsSym>},
    {"Rptmstat", &make<RptmstatSym>},
    {"DnsResolver", &make<DnsResolverSym>},
    {"AddrMap", &make<AddrMapSym>},
    {"Mime", &make<MimeSym>},
    {"ObjLifeCycle", &make<ObjLifeCycleSym>},
    {"Content", &make<ContentSym>},
    {"Phase", &make<PhaseSym>},
    {"StatsSample", &make<StatsSampleSym>},
    {"NetPipe", &make<NetPipeSym>},
};

} // namespace

const char *WkxKnownTypes::operator[](const int idx) const {
    Assert(0 <= idx && idx < Count);
    return TheTypes[idx].name;
}

bool WkxKnownTypes::has(const String &name) const {
    static const char *const suffixes[] = {"", "_distr", "[]", "_distr[]"};
    for (const KnownType &type : TheTypes) {
        const int len = static_cast<int>(std::strlen(type.name));
        // The length test goes first, so a name shorter than the row's, the empty one included, is
        // passed over without reading its text.
        if (name.len() < len || std::strncmp(name.cstr(), type.name, len) != 0)
            continue;
        // A matching start does not settle it: "BenchSide" begins with "Bench" but leaves "Side",
        // which is no suffix, so the scan goes on to its own row. "int_distr[]" leaves "_distr[]"
        // after "int" and is accepted.
        for (const char *const suffix : suffixes) {
            if (std::strcmp(name.cstr() + len, suffix) == 0)
                return true;
        }
    }
    return false;
}

SymPtr WkxKnownTypes::newObject(const String &name) const {
    for (const KnownType &type : TheTypes) {
        // Rows without a maker are skipped, so "int" ends in null, as does "Agent[]", which equals
        // no row. Each success gives a new object that the caller owns.
        if (type.make && name == type.name)
            return type.make();
    }
    return nullptr;
}
