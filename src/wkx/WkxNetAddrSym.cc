#include "wkx/WkxNetAddrSym.h"

#include "wkx/StringSym.h"
#include "wkx/WkxIntSym.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "xstd/Assert.h"
#include "xstd/cfgMessage.h"

#include <arpa/inet.h>

#include <ostream>

// a dotted IPv4 address only: inet_addr would also take "10.1" and octal forms
static bool isDotted(const NetAddr &addr) {
    in_addr parsed;
    return addr.host() && inet_pton(AF_INET, addr.host().cstr(), &parsed) == 1;
}

namespace {

// Configurations hold many thousands of addresses: the names their members
// and lookups use are made once and shared.
struct Names {
    const String addr{"addr"};
    const String string{"string"};
    const String integer{"int"};
    const String ifName{"if_name"};
    const String host{"host"};
    const String port{"port"};
    const String subnet{"subnet"};
};

const Names &names() {
    // Made on first use, so symbols constructed during static initialization elsewhere find the
    // names ready.
    static const Names shared;
    return shared;
}

} // namespace

WkxNetAddrSym::WkxNetAddrSym() : WkxRecSym(names().addr) {
    theRec->add(names().string, names().ifName);
    theRec->add(names().string, names().host);
    theRec->add(names().integer, names().port);
    theRec->add(names().integer, names().subnet);
}

WkxNetAddrSym::WkxNetAddrSym(const WkxNetAddrSym &other)
    : WkxRecSym(other.type(), other.recForCopy()) {
    // The base constructor receives only the type and the members, so the source location has to
    // be carried over separately.
    setLoc(other.loc());
}

WkxNetAddrSym::~WkxNetAddrSym() = default;

bool WkxNetAddrSym::isA(const String &type) const {
    return type == "NetAddr" || type == "addr" || WkxRecSym::isA(type);
}

std::ostream &WkxNetAddrSym::print(std::ostream &os, const String &) const {
    os << '\'';
    printUnquoted(os);
    return os << '\'';
}

std::unique_ptr<SynSym> WkxNetAddrSym::dupe(const String &type) const {
    if (!isA(type))
        return nullptr;
    Assert(theRec);
    return std::make_unique<WkxNetAddrSym>(*this);
}

std::unique_ptr<SynSym> WkxNetAddrSym::bnOper(const String &op, const SynSym &arg) const {
    if (op == "..") {
        // Declared outside the condition so that anything View() puts into it outlives the use of
        // end.
        std::unique_ptr<SynSym> spare;
        if (const WkxNetAddrSym *const end = View<WkxNetAddrSym>(arg, "addr", spare))
            return range(*end);
    }
    return ExpressionSym::bnOper(op, arg);
}

std::unique_ptr<WkxNetAddrArraySym> WkxNetAddrSym::range(const WkxNetAddrSym &end) const {
    const NetAddr first = val();
    const NetAddr last = end.val();
    if (!isDotted(first)) {
        cfgMessage(loc()) << "applying range operator to an address requires IP address at the "
                             "start of the range";
        cfgExit();
    }
    if (!isDotted(last)) {
        cfgMessage(loc()) << "applying range operator to an address requires IP address at the "
                             "end of the range";
        cfgExit();
    }
    if (first.netPart() != last.netPart()) {
        cfgMessage(loc()) << "both ends of an IP range must have the same network number";
        cfgExit();
    }
    if (first.port() != last.port()) {
        cfgMessage(loc()) << "both ends of an IP range must have the same port number";
        cfgExit();
    }

    const int32_t net = first.netPart();
    const int32_t from = first.hostPart();
    const int32_t to = last.hostPart();
    const int32_t step = from <= to ? 1 : -1;
    auto arr = std::make_unique<WkxNetAddrArraySym>();
    arr->setLoc(loc());
    // The end is tested after the item is added, so both ends are included and equal ends give one
    // item. A longer span stops after 255 items without a message.
    for (int32_t host = from; arr->count() < 255; host += step) {
        const NetAddr numeric(net, host, first.port());
        // The address is built from numbers first, and syncName() supplies the host text that the
        // item stores.
        numeric.syncName();
        auto item = std::make_unique<WkxNetAddrSym>();
        item->setLoc(loc());
        item->setVal(NetAddr(numeric.host(), numeric.port()));
        arr->addSym(std::move(item));
        if (host == to)
            break;
    }
    Assert(arr->count());
    return arr;
}

NetAddr WkxNetAddrSym::val() const {
    Assert(theRec);
    SymTblItem *host = nullptr;
    SymTblItem *port = nullptr;
    Assert(theRec->find(names().host, host) && theRec->find(names().port, port));
    // Stays -1 when the port member is unset, which NetAddr takes as having no port.
    int portNo = -1;
    getInt(names().port, portNo);
    return NetAddr(getString(names().host), portNo);
}

NetAddr WkxNetAddrSym::netAddr() const {
    return val();
}

void WkxNetAddrSym::setVal(const NetAddr &addr) {
    WkxRec *const members = rec();
    Assert(members);
    SymTblItem *host = nullptr;
    SymTblItem *port = nullptr;
    // These lookups also fill host and port for use below, so Assert must evaluate its argument in
    // every build.
    Assert(members->find(names().host, host) && members->find(names().port, port));
    String text = addr.host();
    if (!text) {
        // the dotted form of a number, or unset when there is none
        const NetAddr numeric(addr.addrIn(), addr.port());
        numeric.syncName();
        text = numeric.host();
    }
    // A null value unsets the member, so nothing of an earlier address survives a second call.
    host->sym(text ? std::make_unique<StringSym>(text) : nullptr);
    // Port 0 is kept as a value; only negative ports count as none.
    port->sym(addr.port() >= 0 ? std::make_unique<WkxIntSym>(addr.port()) : nullptr);
}

String WkxNetAddrSym::ifName() const {
    return getString(names().ifName);
}

void WkxNetAddrSym::setIfName(const String &name) {
    member(names().ifName, name.len() > 0 ? std::make_unique<StringSym>(name) : nullptr);
}

bool WkxNetAddrSym::subnet(int &bits) const {
    return getInt(names().subnet, bits);
}

void WkxNetAddrSym::setSubnet(const int bits) {
    member(names().subnet, std::make_unique<WkxIntSym>(bits));
}

void WkxNetAddrSym::member(const String &name, std::unique_ptr<SynSym> value) {
    SymTblItem *item = nullptr;
    WkxRec *const members = rec();
    // The lookup sets item, so it has to run even where the check itself is not wanted. Only names
    // the constructor declared may be passed.
    Assert(members && members->find(name, item));
    item->sym(std::move(value));
}

// WkxNetAddrArraySym::toRange() reads this text into a range, so its form must remain one that
// WkxNetAddrRange::parse() accepts.
std::ostream &WkxNetAddrSym::printUnquoted(std::ostream &os) const {
    const String name = ifName();
    if (name.len() > 0)
        os << name << "::";
    os << val();
    int bits = -1;
    if (subnet(bits))
        os << '/' << bits;
    return os;
}
