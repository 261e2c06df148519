// The base of the address schemes that compute agent addresses from a bench.
#ifndef TYXA_WKX_ADDRSCHEMESYM_H
#define TYXA_WKX_ADDRSCHEMESYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/String.h"

#include <memory>

class BenchSideSym;
class BenchSym;
class WkxNetAddrArraySym;
class WkxNetAddrSym;

// The abstract record "AddrScheme". An operation fills its output array and
// gives an unset String, or gives the failure text and leaves the array unset.
// The bench is held only for the duration of one call.
class AddrSchemeSym : public WkxRecSym {
public:
    using Addrs = std::unique_ptr<WkxNetAddrArraySym>;

    ~AddrSchemeSym() override;

    // "AddrScheme", besides what a record accepts
    bool isA(const String &type) const override;

    // the language functions: the operation below with the bench attached
    String robotAddrs(const BenchSym &bench, Addrs &addrs);
    String serverAddrs(const BenchSym &bench, Addrs &addrs);
    String proxyAddrs(const BenchSym &bench, Addrs &addrs);

    virtual String robots(Addrs &addrs) const = 0;
    virtual String servers(Addrs &addrs) const = 0;
    // fails unless a scheme supports the proxy side
    virtual String proxies(Addrs &addrs) const;
    // null detaches the bench
    virtual void setBench(const BenchSym *aBench);

    // unset until a standard scheme names itself
    String kind() const;

    // The mask's host cut after its second dot, the third and fourth octets,
    // then the mask's port and subnet when it has them. An octet with a count
    // of 1 prints as its start, else as "start-last".
    static String rangeText(const WkxNetAddrSym &mask, int third, int thirdCount, int fourth,
                            int fourthCount);
    // Makes addr the address mask.third.fourth. The mask's subnet wins over the
    // computed one (bits, ignored unless positive); a disagreement is warned about.
    static void addAddr(const WkxNetAddrSym &mask, int third, int fourth, int bits,
                        WkxNetAddrSym &addr);
    // the fewest agents of load agentLoad that carry load, rounded up to a multiple of hosts
    static double agentCount(double hosts, double load, double agentLoad);

protected:
    // declares the members; type is the scheme's type name
    explicit AddrSchemeSym(const String &type);
    // a copy without the bench
    AddrSchemeSym(const AddrSchemeSym &other);

    // names the scheme once, as its constructor makes it
    void kind(const String &aKind);
    const BenchSym *bench() const { return theBench; }
    // the bench's "client", "server" or "proxy" side; null without either
    BenchSideSym *benchSide(const String &name) const;

    // Why the mask cannot serve, or null: its host must be a dotted IPv4 address (the
    // octets are copied into every address) and its subnet, if any, 1 to 32 bits.
    static const char *maskFault(const WkxNetAddrSym &mask);
    // whether a load or rate read from the bench can be divided by (finite, above 0)
    static bool positive(double x);

private:
    String attached(const BenchSym &aBench, String (AddrSchemeSym::*operation)(Addrs &) const,
                    Addrs &addrs);

    const BenchSym *theBench = nullptr; // not owned
};

#endif
