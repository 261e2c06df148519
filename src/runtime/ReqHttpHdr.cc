/*
 * Reads a GET request line and the request fields into members that describe the wanted object.
 * Configure() registers the field handlers in a table shared by all headers of this type. The
 * request line goes through parseUri(), which takes the host from an absolute URI and the object
 * id from markers in the path. The Host handler writes to the same host member as the URI does.
 */
#include "runtime/ReqHttpHdr.h"

#include "base/OLog.h"
#include "runtime/httpDate.h"
#include "runtime/httpText.h"
#include "xstd/gadgets.h"

namespace {

const char *skipToSpace(const char *pos, const char *const end) {
    while (pos < end && !isSpace(*pos))
        ++pos;
    return pos;
}

// the hexadecimal number after the marker at pos into value; the position past what was read
const char *readMarked(const char *const marker, const char *const end, int32_t &value) {
    int v = -1;
    const char *next = nullptr;
    // Without a number, value keeps what the caller put there and reading resumes right after the
    // marker. With one, "t1f" gives 31 and the position after the "f".
    if (!isInt(marker + 1, end, v, &next, 16))
        return marker + 1;
    value = v;
    return next;
}

} // namespace

void ReqHttpHdr::Configure() {
    HttpFieldTbl &tbl = *TheReqFields;
    if (!tbl.empty())
        return;
    ConfigureCommon(tbl);
    // The table holds handlers of the base class type, so the casts are valid only while the table
    // serves ReqHttpHdr objects.
    addField(tbl, HttpTextHostFld, static_cast<HttpFieldTbl::Handler>(&ReqHttpHdr::parseHost));
    addField(tbl, HttpTextImsFld, static_cast<HttpFieldTbl::Handler>(&ReqHttpHdr::parseIms));
    addField(tbl, HttpTextLocWorldFld,
             static_cast<HttpFieldTbl::Handler>(&ReqHttpHdr::parseLocWorld));
    tbl.lock();
}

ReqHttpHdr::ReqHttpHdr() : HttpHdr(*TheReqFields) {}

ReqHttpHdr::~ReqHttpHdr() = default;

void ReqHttpHdr::reset() {
    // A header object can serve several requests; a field absent from the next one would otherwise
    // keep its old value.
    HttpHdr::reset();
    theUri.reset();
    theIms = Time();
    theLocWorld = ObjWorld();
    theHealthCheck = false;
}

void ReqHttpHdr::store(OLog &log) const {
    // The order of these writes is the record's layout, so whatever reads the log must follow it.
    HttpHdr::store(log);
    theUri.theHost.store(log);
    theUri.theOid.store(log);
    log.putInt(theIms.tv_sec);
}

const char *ReqHttpHdr::parseUri(const char *pos, const char *const end, HttpUri &uri) {
    if (pos < end && *pos != '/') {
        const char *const urlEnd = skipToSpace(pos, end);
        const char *const colon = strnchr(pos, ':', urlEnd);
        // The length test comes first so that both slashes are read inside the URL. In "host:80/x"
        // the colon is not followed by slashes, so no host is taken.
        if (colon && urlEnd - colon >= 3 && colon[1] == '/' && colon[2] == '/') {
            const char *const hostBeg = colon + 3;
            const char *hostEnd = strnchr(hostBeg, '/', urlEnd);
            if (!hostEnd)
                hostEnd = urlEnd;
            if (ParseAddr(hostBeg, hostEnd, uri.theHost))
                pos = hostEnd;
        }
    }
    // Points into the caller's buffer without copying, so the path is usable only as long as that
    // buffer is. If the host could not be read, the path still begins at the scheme.
    uri.thePathBuf = pos;

    // a failed read after a "w" (as in "www") goes on searching after it
    for (const char *w = strnchr(pos, 'w', end); w; w = strnchr(w + 1, 'w', end)) {
        UniqId world;
        if (const char *const next = UniqId::Parse(w + 1, end, world)) {
            uri.theOid.world(world);
            pos = next;
            break;
        }
    }
    int32_t type = uri.theOid.type();
    // Each search starts where the last one stopped, so the parts are recognised only in the order
    // world, type, name.
    if (const char *const t = strnchr(pos, 't', end)) {
        pos = readMarked(t, end, type);
        uri.theOid.type(type);
    }
    int32_t name = uri.theOid.name();
    if (const char *const u = strnchr(pos, '_', end)) {
        pos = readMarked(u, end, name);
        uri.theOid.name(name);
    }
    pos = skipToSpace(pos, end);
    uri.thePathLen = static_cast<int>(pos - uri.thePathBuf);

    const ObjId &oid = uri.theOid;
    uri.theOid.foreign(oid.world().counter() <= 0 || oid.type() < 0 || oid.name() < 0);
    return pos;
}

bool ReqHttpHdr::parseFirstLine(const char *beg, const char *end) {
    if (!beginsCaseless(beg, end, HttpTextGet.cstr()))
        return false;
    const char *const target = beg + HttpTextGet.len();
    theHealthCheck = beginsCaseless(target, end, "/health");
    const char *const uriEnd = parseUri(target, end, theUri);
    // the version follows " HTTP/"
    double version = -1;
    // The six skipped characters are the space and "HTTP/", and at least one more must follow. An
    // unreadable version leaves theProtoVersion alone and the line is still accepted.
    if (uriEnd < end && *uriEnd == ' ' && end - uriEnd > 6 && isDbl(uriEnd + 6, end, version))
        theProtoVersion = version;
    return true;
}

void ReqHttpHdr::parseHost(const char *beg, const char *end) {
    ParseAddr(beg, end, theUri.theHost);
}

void ReqHttpHdr::parseIms(const char *beg, const char *end) {
    theIms = HttpDateParse(beg, static_cast<int>(end - beg));
}

void ReqHttpHdr::parseLocWorld(const char *beg, const char *end) {
    theLocWorld.parse(beg, end);
}
