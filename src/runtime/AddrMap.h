// Visible server names mapped to real addresses; a name's index is its position.
#ifndef TYXA_RUNTIME_ADDRMAP_H
#define TYXA_RUNTIME_ADDRMAP_H

#include "runtime/AddrMapItem.h"
#include "runtime/AddrMapIter.h"
#include "xstd/Array.h"
#include "xstd/Global.h"

#include <memory>

class AddrMapCfg;

// Items are only appended; a name given twice makes two items, and find sees the first.
class AddrMap {
public:
    // items from the records in order; a bad record ends the program with exit code -1
    void configure(const Array<const AddrMapCfg *> &records);
    // an IP address as its own name; a domain name ends the program
    void add(const NetAddr &name);

    // the first item with the name
    bool find(const NetAddr &name, int &nameIdx) const;
    // some item lists the address
    bool hasAddr(const NetAddr &addr) const;

    int count() const { return theMap.count(); }
    const NetAddr &name(int nameIdx) const;
    int addrCount(int nameIdx) const;
    const NetAddr &addrAt(int nameIdx, int addrIdx) const;
    const NetAddr &selectAddr(int nameIdx) const;
    AddrMapIter addrIter(int nameIdx) const;

private:
    const AddrMapItem &item(int nameIdx) const;
    void configure(const AddrMapCfg &record);

    Array<std::unique_ptr<AddrMapItem>> theMap;
};

// the application configures it before any agent exists
extern Global<AddrMap> TheAddrMap;
static GlobalUse TheAddrMapUse(TheAddrMap);

#endif
