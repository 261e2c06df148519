// The IPv4 addresses a program works on: those of the host's interfaces, or a list
// given in their place.
#ifndef TYXA_XSTD_LOCALADDRS_H
#define TYXA_XSTD_LOCALADDRS_H

#include "xstd/Array.h"
#include "xstd/NetAddr.h"

#include <cstdint>
#include <iosfwd>

// Kept as numbers in network byte order: an address is local by its number, whatever
// its port.
class LocalAddrs {
public:
    // appends the address of every interface; false with the last error set
    bool addIfaces();
    // appends each of addrs by its number; a name, never looked up, is skipped
    void add(const Array<NetAddr> &addrs);
    void clear() { theNumbers.count(0); }

    bool has(int32_t addrN) const;
    // those of addrs whose number is local, in their order
    Array<NetAddr> select(const Array<NetAddr> &addrs) const;

    bool empty() const { return theNumbers.empty(); }
    // in network byte order, in the order added
    const Array<int32_t> &numbers() const { return theNumbers; }
    // the addresses with a blank between each two
    std::ostream &print(std::ostream &os) const;

private:
    Array<int32_t> theNumbers;
};

#endif
