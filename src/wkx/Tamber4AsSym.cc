/*
 * Takes the server addresses as the bench lists them, copying the hosts array instead of computing
 * ranges.
 */
#include "wkx/Tamber4AsSym.h"

#include "wkx/BenchSideSym.h"
#include "wkx/WkxNetAddrArraySym.h"

Tamber4AsSym::Tamber4AsSym() : VerFourAsSym("Tamber4As") {
    kind("Tamber-4");
}

std::unique_ptr<SynSym> Tamber4AsSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<Tamber4AsSym>(*this) : nullptr;
}

String Tamber4AsSym::servers(Addrs &addrs) const {
    BenchSideSym *const side = benchSide("server");
    const WkxArraySym *const hosts = side ? side->hosts() : nullptr;
    // Covers both a missing server side and one without hosts; addrs keeps its old content.
    if (!hosts)
        return "no server_side.hosts specified";
    // ['10.2.0.1-3'] is an array of addr items of the plain kind: copy item by item
    auto copied = std::make_unique<WkxNetAddrArraySym>();
    copied->setLoc(hosts->loc());
    // prob(i) goes along with each item so that the copy keeps the list's weights.
    for (int i = 0; i < hosts->count(); ++i)
        copied->add(*hosts->item(i), hosts->prob(i));
    addrs = std::move(copied);
    return String();
}
