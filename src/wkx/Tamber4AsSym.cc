#include "wkx/Tamber4AsSym.h"

#include "wkx/BenchSideSym.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "xstd/Assert.h"

Tamber4AsSym::Tamber4AsSym() : VerFourAsSym("Tamber4As") {
    kind("Tamber-4");
}

std::unique_ptr<SynSym> Tamber4AsSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<Tamber4AsSym>(*this) : nullptr;
}

String Tamber4AsSym::servers(Addrs &addrs) const {
    BenchSideSym *const side = benchSide("server");
    const WkxArraySym *const hosts = side ? side->hosts() : nullptr;
    if (!hosts)
        return "no server_side.hosts specified";
    std::unique_ptr<SynSym> copy = hosts->clone("addr[]");
    auto *const copied = dynamic_cast<WkxNetAddrArraySym *>(copy.get());
    Assert(copied);
    copy.release();
    addrs.reset(copied);
    return String();
}
