/*
 * Reads one member, the address list, by count, by index or as a whole. Every accessor fetches the
 * array afresh and treats a null result as no hosts, so callers can loop from 0 to hostCount()
 * without checking first whether the list is set.
 */
#include "wkx/HostsBasedSym.h"

#include "wkx/WkxArraySym.h"
#include "wkx/WkxNetAddrSym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

HostsBasedSym::HostsBasedSym(const String &aType) : WkxRecSym(aType) {
    theRec->add("addr[]", "addresses");
}

HostsBasedSym::HostsBasedSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool HostsBasedSym::isA(const String &type) const {
    return type == "HostsBased" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> HostsBasedSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

int HostsBasedSym::hostCount() const {
    const WkxArraySym *const a = getArraySym("addresses");
    return a ? a->count() : 0;
}

WkxNetAddrSym *HostsBasedSym::host(const int idx) const {
    const WkxArraySym *const a = getArraySym("addresses");
    // Comes before the index checks, so without a list any idx gives null; with one, idx must be
    // below hostCount().
    if (!a)
        return nullptr;
    Assert(idx >= 0);
    Assert(idx < a->count());
    return symAs<WkxNetAddrSym>(a->item(idx), "addr");
}

bool HostsBasedSym::addresses(Array<WkxNetAddrSym *> &addrs) const {
    const WkxArraySym *const a = getArraySym("addresses");
    if (!a)
        return false;
    // Items are added behind whatever addrs already holds, in list order; the caller clears it if
    // needed.
    for (int i = 0; i < a->count(); ++i)
        addrs.append(symAs<WkxNetAddrSym>(a->item(i), "addr"));
    return true;
}
