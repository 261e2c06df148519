// The configuration language's address value: the record type "addr".
#ifndef TYXA_WKX_WKXNETADDRSYM_H
#define TYXA_WKX_WKXNETADDRSYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/NetAddr.h"
#include "xstd/String.h"

#include <iosfwd>
#include <memory>

class WkxNetAddrArraySym;

// Members if_name (string), host (string), port (int) and subnet (int), all
// without defaults. Prints as one quoted address: 'eth0::10.0.0.1:80/24'.
class WkxNetAddrSym : public WkxRecSym {
public:
    WkxNetAddrSym();
    // over a cloned member table
    WkxNetAddrSym(const WkxNetAddrSym &other);
    ~WkxNetAddrSym() override;

    // "NetAddr" and "addr", besides what a record accepts
    bool isA(const String &type) const override;
    // the unquoted text between single quotes
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    // a copy over a cloned member table, for any type isA accepts
    std::unique_ptr<SynSym> dupe(const String &type) const override;
    // ".." with another address: the addresses between both ends (at most 255);
    // anything else goes to the expression default
    std::unique_ptr<SynSym> bnOper(const String &op, const SynSym &arg) const override;
    // the same as val()
    NetAddr netAddr() const override;

    // host text (unset when none) and port (-1 when none); not looked up
    NetAddr val() const;
    // the host text, or the dotted form of a numeric address without text;
    // the port when it is 0 or more; the rest unset
    void setVal(const NetAddr &addr);

    // unset when none
    String ifName() const;
    // an unset or empty name unsets the member
    void setIfName(const String &name);
    // false when unset
    bool subnet(int &bits) const;
    void setSubnet(int bits);

    // [interface "::"] the address as NetAddr prints it ["/" bits]
    std::ostream &printUnquoted(std::ostream &os) const;

private:
    // both ends hold dotted IPv4 addresses of one network and one port (else the
    // run ends with a message)
    std::unique_ptr<WkxNetAddrArraySym> range(const WkxNetAddrSym &end) const;
    void member(const String &name, std::unique_ptr<SynSym> value);
};

#endif
