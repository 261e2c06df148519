// A network interface of the host: its primary address and its address aliases.
#ifndef TYXA_XSTD_NETIFACE_H
#define TYXA_XSTD_NETIFACE_H

#include "xstd/Array.h"
#include "xstd/NetAddr.h"
#include "xstd/Socket.h"
#include "xstd/String.h"

#include <netinet/in.h>

// Appends the IPv4 address of every interface, or, with a name that is set
// and not empty, of that interface and its labels ("name:..."); false with
// the last error set when the list cannot be read or the name is too long.
bool getIfaceAddrs(Array<NetAddr> &addrs, const String &ifName);

// Changing aliases needs the right to administer the network.
class NetIface {
public:
    // Longer names are refused, never cut short: a shortened name could
    // address another interface.
    static constexpr int TheMaxNameLen = 15;

    // ends the program when the socket for interface requests cannot be made
    NetIface();
    ~NetIface();

    NetIface(const NetIface &) = delete;
    NetIface &operator=(const NetIface &) = delete;

    const String &name() const { return theName; }
    void name(const String &aName) { theName = aName; }

    // an empty NetAddr, reported, when the interface has none
    NetAddr primaryAddr();
    // appends every address but the primary one; failures end the program
    void aliases(Array<NetAddr> &addrs);
    // deletes every alias, giving their number, or -1 after reporting a failure
    int delAliases();
    // an alias that exists already counts as added
    bool addAlias(const NetAddr &addr, int idx, const in_addr &mask);
    bool addAliases(const Array<NetAddr> &addrs, const in_addr &mask);

private:
    bool findAliases(Array<NetAddr> &addrs);
    int ifIndex() const;

    String theName;
    Socket theSock; // for interface requests
};

#endif
