#include "wkx/HostRanges.h"

#include "base/StrArrOpt.h"
#include "wkx/WkxNetAddrRange.h"

static bool HasNames(const Array<NetAddr> &addrs) {
    for (int i = 0; i < addrs.count(); ++i) {
        if (addrs[i].addrN() == -1)
            return true;
    }
    return false;
}

bool ExpandHostRanges(const StrArrOpt &items, const HostNames names, Array<NetAddr> &addrs,
                      String &badItem) {
    for (int i = 0; i < items.count(); ++i) {
        WkxNetAddrRange range;
        Array<NetAddr> hosts;
        if (!range.parse(items.item(i)) || !range.toAddrs(hosts) ||
            (names == HostNames::refused && HasNames(hosts))) {
            badItem = items.item(i);
            return false;
        }
        for (int h = 0; h < hosts.count(); ++h)
            addrs.append(hosts[h]);
    }
    return true;
}
