#include "runtime/oid2Url.h"

#include "base/ObjId.h"
#include "runtime/ContentCfg.h"
#include "runtime/ContentMgr.h"
#include "runtime/Viserv.h"
#include "xstd/NetAddr.h"
#include "xstd/RndPermut.h"

#include <iomanip>
#include <ostream>

namespace {

// the keys of the object's URL choices
constexpr int32_t ThePrefixKey = 3;
constexpr int32_t TheExtensionKey = 4;

} // namespace

std::ostream &oid2UrlPath(const ObjId &oid, std::ostream &os) {
    // a type id from a peer may name no kind; its URL then has neither prefix nor extension
    ContentCfg *const kind =
        TheContentMgr->validId(oid.type()) ? TheContentMgr->get(oid.type()) : nullptr;
    const int32_t hash = oid.hash();
    os << '/';
    if (kind)
        os << kind->prefix(GlbPermut().permute(hash, ThePrefixKey));
    os << 'w' << oid.world();

    const std::ios::fmtflags flags = os.flags();
    const char fill = os.fill();
    // lower case and no base prefix, whatever the caller set
    os.flags(std::ios::hex | std::ios::right);
    os << std::setfill('0') << "/t" << std::setw(2) << static_cast<uint32_t>(oid.type()) << "/_"
       << std::setw(8) << static_cast<uint32_t>(oid.name());
    os.fill(fill);
    os.flags(flags);

    if (kind)
        os << kind->extension(GlbPermut().permute(hash, TheExtensionKey));
    return os;
}

std::ostream &oid2Url(const ObjId &oid, std::ostream &os) {
    if (oid.viserv() >= 0)
        return oid2Url(Viserv::addr(oid.viserv()), oid, os);
    return oid2UrlPath(oid, os << "http://" << oid.viserv());
}

std::ostream &oid2Url(const NetAddr &host, const ObjId &oid, std::ostream &os) {
    os << "http://";
    if (host.port() == 80) {
        if (!host.host())
            host.syncName();
        os << host.host();
    } else {
        os << host;
    }
    return oid2UrlPath(oid, os);
}
