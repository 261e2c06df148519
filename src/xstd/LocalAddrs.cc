#include "xstd/LocalAddrs.h"

#include "xstd/NetIface.h"
#include "xstd/String.h"

#include <netinet/in.h>

#include <ostream>

bool LocalAddrs::addIfaces() {
    Array<NetAddr> addrs;
    if (!getIfaceAddrs(addrs, String()))
        return false;
    add(addrs);
    return true;
}

void LocalAddrs::add(const Array<NetAddr> &addrs) {
    for (int i = 0; i < addrs.count(); ++i) {
        if (const int32_t addrN = addrs[i].addrN(); addrN != -1)
            theNumbers.append(addrN);
    }
}

bool LocalAddrs::has(const int32_t addrN) const {
    for (int i = 0; i < theNumbers.count(); ++i) {
        if (theNumbers[i] == addrN)
            return true;
    }
    return false;
}

Array<NetAddr> LocalAddrs::select(const Array<NetAddr> &addrs) const {
    Array<NetAddr> local;
    for (int i = 0; i < addrs.count(); ++i) {
        const int32_t addrN = addrs[i].addrN();
        if (addrN != -1 && has(addrN))
            local.append(addrs[i]);
    }
    return local;
}

std::ostream &LocalAddrs::print(std::ostream &os) const {
    for (int i = 0; i < theNumbers.count(); ++i) {
        in_addr a;
        a.s_addr = static_cast<in_addr_t>(theNumbers[i]);
        os << (i ? " " : "") << NetAddr(a, -1);
    }
    return os;
}
