// Workload records made by type name and filled member by member, for the record tests.
#ifndef TYXA_TESTS_WKX_RECORDTESTUTIL_H
#define TYXA_TESTS_WKX_RECORDTESTUTIL_H

#include "wkx/AddrMapSym.h"
#include "wkx/AgentSym.h"
#include "wkx/BenchSideSym.h"
#include "wkx/BenchSym.h"
#include "wkx/CacheSym.h"
#include "wkx/ContentSym.h"
#include "wkx/DnsResolverSym.h"
#include "wkx/DumperSym.h"
#include "wkx/GoalSym.h"
#include "wkx/HostsBasedSym.h"
#include "wkx/MimeSym.h"
#include "wkx/NetPipeSym.h"
#include "wkx/ObjLifeCycleSym.h"
#include "wkx/PhaseSym.h"
#include "wkx/PopModelSym.h"
#include "wkx/ProxySym.h"
#include "wkx/RobotSym.h"
#include "wkx/RptmstatSym.h"
#include "wkx/ServerSym.h"
#include "wkx/SocketSym.h"
#include "wkx/StatsSampleSym.h"
#include "wkx/StringSym.h"
#include "wkx/SymTblItem.h"
#include "wkx/WkxArraySym.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "wkx/WkxNetAddrSym.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The location of every record the tests make, as configuration messages print it.
inline const FileLoc TheRecLoc("records.wkx", 7);

// a new record as the interpreter declares one of that type name; null for an
// unknown name
inline std::unique_ptr<WkxRecSym> makeRecord(const std::string &type) {
    std::unique_ptr<WkxRecSym> rec;
    if (type == "HostsBased")
        rec = std::make_unique<HostsBasedSym>("HostsBased");
    else if (type == "Agent")
        rec = std::make_unique<AgentSym>("Agent");
    else if (type == "Robot")
        rec = std::make_unique<RobotSym>();
    else if (type == "Server")
        rec = std::make_unique<ServerSym>();
    else if (type == "Proxy")
        rec = std::make_unique<ProxySym>();
    else if (type == "Cache")
        rec = std::make_unique<CacheSym>();
    else if (type == "Socket")
        rec = std::make_unique<SocketSym>();
    else if (type == "Bench")
        rec = std::make_unique<BenchSym>();
    else if (type == "BenchSide")
        rec = std::make_unique<BenchSideSym>();
    else if (type == "Phase")
        rec = std::make_unique<PhaseSym>();
    else if (type == "Goal")
        rec = std::make_unique<GoalSym>();
    else if (type == "Rptmstat")
        rec = std::make_unique<RptmstatSym>();
    else if (type == "StatsSample")
        rec = std::make_unique<StatsSampleSym>();
    else if (type == "Content")
        rec = std::make_unique<ContentSym>();
    else if (type == "Mime")
        rec = std::make_unique<MimeSym>();
    else if (type == "ObjLifeCycle")
        rec = std::make_unique<ObjLifeCycleSym>();
    else if (type == "PopModel")
        rec = std::make_unique<PopModelSym>();
    else if (type == "DnsResolver")
        rec = std::make_unique<DnsResolverSym>();
    else if (type == "AddrMap")
        rec = std::make_unique<AddrMapSym>();
    else if (type == "NetPipe")
        rec = std::make_unique<NetPipeSym>();
    else if (type == "Dumper")
        rec = std::make_unique<DumperSym>();
    if (rec)
        rec->setLoc(TheRecLoc);
    return rec;
}

// the member (dotted key) of a record; fails the test when it is missing
inline SymTblItem *member(WkxRecSym &rec, const std::string &key) {
    SymTblItem *item = nullptr;
    EXPECT_TRUE(rec.rec()->find(key.c_str(), item)) << key;
    return item;
}

// null unsets the member, as undef() does
inline void setMember(WkxRecSym &rec, const std::string &key, std::unique_ptr<SynSym> value) {
    if (SymTblItem *const item = member(rec, key))
        item->sym(std::move(value));
}

inline std::unique_ptr<WkxNetAddrSym> addrSym(const char *host, const int port = -1) {
    auto addr = std::make_unique<WkxNetAddrSym>();
    addr->setVal(NetAddr(host, port));
    return addr;
}

// an addr[] of host:port items
inline std::unique_ptr<WkxArraySym> addrArray(const std::vector<std::string> &items) {
    auto array = std::make_unique<WkxNetAddrArraySym>();
    for (const std::string &item : items) {
        const std::string::size_type colon = item.find(':');
        const std::string host = item.substr(0, colon);
        const int port = colon == std::string::npos ? -1 : std::stoi(item.substr(colon + 1));
        array->add(*addrSym(host.c_str(), port), -1);
    }
    return array;
}

// a string[] of items with percentages as fractions (-1 for none)
inline std::unique_ptr<WkxArraySym>
stringArray(const std::vector<std::pair<std::string, double>> &items) {
    auto array = std::make_unique<WkxArraySym>();
    for (const auto &item : items)
        array->add(StringSym(item.first.c_str()), item.second);
    return array;
}

// the printed form in the configuration printout's number format
inline std::string printed(const SynSym &sym) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(2);
    sym.print(os, "");
    return os.str();
}

inline std::string addrText(const NetAddr &addr) {
    std::ostringstream os;
    os << (addr.host() ? addr.host().cstr() : "<unset>") << ':' << addr.port();
    return os.str();
}

#endif
