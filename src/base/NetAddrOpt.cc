/*
 * Turns the text of an option into a host and a port, leaving theValue untouched until both have
 * passed the checks.
 */
#include "base/NetAddrOpt.h"

#include "xstd/gadgets.h"

#include <ostream>

NetAddrOpt::NetAddrOpt(OptGrp *aGroup, const String &aDef, const String &aHelp,
                       const NetAddr &aDefVal)
    : Opt(aGroup, aDef, aHelp), theValue(aDefVal) {}

bool NetAddrOpt::parse(const String &name, const String &value) {
    // An unset value is handled like one without a colon, with the same message.
    const char *const colon = value ? value.chr(':') : nullptr;
    if (!colon)
        return BadValue("net address (<host>:<port>) value expected for the `", name, value);
    int port = -1;
    const char *end = nullptr;
    // text after the digits and ports beyond 16 bits are refused, not ignored or wrapped
    if (!isInt(colon + 1, port, &end) || *end || port < 0 || port > 65535)
        return BadValue("invalid port specification for the `", name, value);
    // For "host:8080" the colon is at offset 4, so the first four characters become the host.
    theValue = NetAddr(value(0, static_cast<int>(colon - value.cstr())), port);
    return true;
}

std::ostream &NetAddrOpt::report(std::ostream &os) const {
    return os << theValue;
}
