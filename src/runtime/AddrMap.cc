#include "runtime/AddrMap.h"

#include "runtime/AddrMapAddrItem.h"
#include "runtime/AddrMapCfg.h"
#include "runtime/AddrMapListItem.h"
#include "runtime/AddrMapNameItem.h"
#include "xstd/Assert.h"
#include "xstd/cfgMessage.h"

#include <ostream>

Global<AddrMap> TheAddrMap;

void AddrMap::configure(const Array<const AddrMapCfg *> &records) {
    for (int i = 0; i < records.count(); ++i)
        configure(*records[i]);
}

void AddrMap::configure(const AddrMapCfg &record) {
    Array<NetAddr> names;
    Array<NetAddr> addrs;
    record.names(names);
    record.addresses(addrs);
    const int k = names.count();
    const int m = addrs.count();

    for (int i = 0; i < m; ++i) {
        if (addrs[i].isDomainName()) {
            cfgMessage(record.loc()) << "the `address' part of an AddrMap "
                                     << " must not contain domain names, got: " << addrs[i];
            cfgExit();
        }
    }

    if (theMap.capacity() < theMap.count() + k)
        theMap.resize(theMap.count() + k);
    if (k == 1 && m == 1) {
        theMap.append(std::make_unique<AddrMapAddrItem>(names[0], addrs[0]));
    } else if (k == 1 && m > 1) {
        theMap.append(std::make_unique<AddrMapListItem>(names[0], addrs));
    } else if (k >= 2 && m == k) {
        for (int i = 0; i < k; ++i)
            theMap.append(std::make_unique<AddrMapAddrItem>(names[i], addrs[i]));
    } else {
        cfgMessage(record.loc()) << "only 1:1 and 1:N mappings are"
                                 << " supported for address maps"
                                 << " got " << k << " names"
                                 << " and " << m << " addresses";
        cfgExit();
    }
}

void AddrMap::add(const NetAddr &name) {
    if (name.isDomainName()) {
        // the position is part of the text users know
        cfgMessage(FileLoc("AddrMap.cc", 117))
            << "domain name `" << name << "' used where an IP address was expected";
        cfgExit();
    }
    theMap.append(std::make_unique<AddrMapNameItem>(name));
}

bool AddrMap::find(const NetAddr &name, int &nameIdx) const {
    // The caller's variable is the loop counter, so after a failed search it equals count(), an
    // index that item rejects.
    for (nameIdx = 0; nameIdx < theMap.count(); ++nameIdx) {
        if (theMap[nameIdx]->name() == name)
            return true;
    }
    return false;
}

bool AddrMap::hasAddr(const NetAddr &addr) const {
    for (int nameIdx = 0; nameIdx < theMap.count(); ++nameIdx) {
        // Compares the real addresses, not the visible names; a domain name in the map is
        // therefore not matched by its own text.
        for (AddrMapIter i = addrIter(nameIdx); !i.atEnd(); ++i) {
            if (i.addr() == addr)
                return true;
        }
    }
    return false;
}

const NetAddr &AddrMap::name(const int nameIdx) const {
    return item(nameIdx).name();
}

int AddrMap::addrCount(const int nameIdx) const {
    return item(nameIdx).addrCount();
}

const NetAddr &AddrMap::addrAt(const int nameIdx, const int addrIdx) const {
    const AddrMapItem &mi = item(nameIdx);
    // The check is made here because items with a single address ignore the index they are given.
    Assert(0 <= addrIdx && addrIdx < mi.addrCount());
    return mi.addrAt(addrIdx);
}

const NetAddr &AddrMap::selectAddr(const int nameIdx) const {
    return item(nameIdx).selectAddr();
}

AddrMapIter AddrMap::addrIter(const int nameIdx) const {
    item(nameIdx); // checks the index
    return AddrMapIter(*this, nameIdx);
}

const AddrMapItem &AddrMap::item(const int nameIdx) const {
    Assert(0 <= nameIdx && nameIdx < theMap.count());
    return *theMap[nameIdx];
}
