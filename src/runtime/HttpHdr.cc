/*
 * Finds the end of an HTTP header in a buffer that grows between calls, then hands the value of
 * each recognised field to its handler. parse() keeps its place in theSrchPos and theSrchState and
 * notes where field lines start; once it meets the blank line, parseFields() cuts the lines at
 * those pointers and looks them up in theFields. Handlers write to members that start with
 * not-given values, so reset() must come between two headers.
 */
#include "runtime/HttpHdr.h"

#include "base/OLog.h"
#include "runtime/httpDate.h"
#include "runtime/httpText.h"
#include "xstd/Assert.h"
#include "xstd/gadgets.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

bool isDigit(const char c) {
    return c >= '0' && c <= '9';
}

// the decimal digits at pos, stopping short of values beyond 32 bits
bool readDecimal(const char *&pos, const char *const end, uint64_t &value) {
    if (pos >= end || !isDigit(*pos))
        return false;
    value = 0;
    for (; pos < end && isDigit(*pos); ++pos) {
        value = value * 10 + static_cast<uint64_t>(*pos - '0');
        // Checked after each digit, so the 64-bit value cannot itself overflow: 4294967295 passes,
        // 4294967296 fails.
        if (value > 0xFFFFFFFFu)
            return false;
    }
    return true;
}

// one to four dot-separated numbers, each after the first from 0 to 255, as value * 256 + next
bool readDottedAddr(const char *pos, const char *const end, uint32_t &addr) {
    uint64_t value = 0;
    if (!readDecimal(pos, end, value))
        return false;
    for (int parts = 1; parts < 4 && end - pos >= 2 && *pos == '.' && isDigit(pos[1]); ++parts) {
        ++pos;
        uint64_t next = 0;
        if (!readDecimal(pos, end, next) || next > 255)
            return false;
        value = value * 256 + next;
        // The first number may take 32 bits by itself: 16777216.1 would give 4294967297 and is
        // refused.
        if (value > 0xFFFFFFFFu)
            return false;
    }
    addr = static_cast<uint32_t>(value);
    return true;
}

} // namespace

// The table is held by reference and must outlive the header.
HttpHdr::HttpHdr(const HttpFieldTbl &fields) : theFields(fields) {}

HttpHdr::~HttpHdr() = default;

void HttpHdr::ConfigureCommon(HttpFieldTbl &tbl) {
    addField(tbl, HttpTextDateFld, &HttpHdr::parseDate);
    addField(tbl, HttpTextContLenFld, &HttpHdr::parseContLen);
    addField(tbl, "Cache-Control:", &HttpHdr::parseNoCache);
    addField(tbl, "Connection:", &HttpHdr::parseConnection);
    addField(tbl, "Pragma:", &HttpHdr::parseNoCache);
    addField(tbl, "Proxy-Connection:", &HttpHdr::parseConnection);
    addField(tbl, HttpTextXactFld, &HttpHdr::parseXact);
    addField(tbl, HttpTextRemWorldFld, &HttpHdr::parseRemWorld);
    addField(tbl, HttpTextPhaseSyncPosFld, &HttpHdr::parsePhaseSyncPos);
    addField(tbl, HttpTextTargetFld, &HttpHdr::parseTarget);
}

void HttpHdr::addField(HttpFieldTbl &tbl, const String &field,
                       const HttpFieldTbl::Handler handler) {
    Assert(field.len());
    // Without the trailing blank, the name fits a line whether or not white space follows the
    // colon; parseFields() skips what there is.
    const String trimmedField =
        isSpace(field.cstr()[field.len() - 1]) ? field(0, field.len() - 1) : field;
    Assert(trimmedField.len());
    tbl.add(trimmedField, handler);
}

void HttpHdr::reset() {
    theHdrSize = 0;
    theDate = Time();
    theContSize = -1;
    theXactGroupId.clear();
    theXactId.clear();
    theTarget = NetAddr();
    theRemWorld = ObjWorld();
    thePhaseSyncPos = -1;
    theProtoVersion = -1;
    theConnValue = cvDefault;
    theCachable = 1;
    theFieldBegs.count(0);
    theBufBeg = theBufEnd = theSrchPos = nullptr;
    theSrchState = ssFirst;
}

// The order of these calls is the record's layout, so whatever reads the log must take the values
// in the same order.
void HttpHdr::store(OLog &log) const {
    log.putInt(theHdrSize);
    log.putInt(theDate.tv_sec);
    log.putInt(theContSize);
    theXactGroupId.store(log);
    theXactId.store(log);
    theTarget.store(log);
    log.putDouble(theProtoVersion);
    log.putInt(theConnValue);
    log.putFlag(theCachable != 0);
}

// In state ssFirst the search is inside a line, the first one or a field, and wants its end; in
// ssFields it stands at the start of a line. For "GET / HTTP/1.0", "Host: a" and a blank line,
// each ended by CR LF, it notes a field start at offset 16 and sets theHdrSize to 27. After a true
// result, reset() must precede the next call.
bool HttpHdr::parse(const char *buf, const int32_t size) {
    Assert(theSrchState != ssFound);
    if (!theBufBeg) {
        Assert(theSrchState == ssFirst);
        theBufBeg = theSrchPos = buf;
    }
    Assert(theBufBeg == buf);
    theBufEnd = buf + size;

    while (theSrchPos < theBufEnd && theSrchState != ssFound) {
        if (theSrchState == ssFirst) {
            const void *lf = std::memchr(theSrchPos, '\n', theBufEnd - theSrchPos);
            if (!lf) {
                // No line end yet: the next call resumes at the new bytes instead of scanning
                // these again.
                theSrchPos = theBufEnd;
                break;
            }
            theSrchPos = static_cast<const char *>(lf) + 1;
            theSrchState = ssFields;
            continue;
        }
        const char c = *theSrchPos;
        // A CR leaves the state as it is, so the blank line may be CR LF or a bare LF.
        if (c == '\n') {
            theSrchState = ssFound;
        } else if (c != '\r') {
            theFieldBegs.append(theSrchPos);
            theSrchState = ssFirst;
        }
        ++theSrchPos;
    }

    if (theSrchState != ssFound)
        return false;
    // Cuts the range after the blank line, so that body bytes already in the buffer are not read
    // as header text.
    theBufEnd = theSrchPos;
    theHdrSize = static_cast<int32_t>(theBufEnd - theBufBeg);
    parseFields();
    return true;
}

void HttpHdr::parseFields() {
    const int count = theFieldBegs.count();
    parseFirstLine(theBufBeg, count ? theFieldBegs[0] : theBufEnd);

    // last to first, so that of a repeated field the one nearest the top wins
    for (int i = count - 1; i >= 0; --i) {
        const char *const lineBeg = theFieldBegs[i];
        const char *const lineEnd = i + 1 < count ? theFieldBegs[i + 1] : theBufEnd;
        const int id = theFields.names().lookup(lineBeg, static_cast<int>(lineEnd - lineBeg));
        // Id 0 means an unknown field; slot 0 of the handlers holds a null pointer that must not
        // be called.
        if (!id)
            continue;
        const char *value = lineBeg + theFields.names().string(id).len();
        while (value < lineEnd && isSpace(*value))
            ++value;
        (this->*theFields.handler(id))(value, lineEnd);
    }
}

bool HttpHdr::persistent() const {
    if (theProtoVersion >= 1.1)
        return theConnValue != cvClose;
    return theConnValue == cvKeep;
}

// With a colon the host ends there; without one, the trailing CR and LF are cut, since header
// values arrive with their line end. addr is written only once the checks have passed.
bool HttpHdr::ParseAddr(const char *const beg, const char *const end, NetAddr &addr) {
    const char *hostEnd = strnchr(beg, ':', end);
    int port = 80;
    if (hostEnd) {
        if (!isInt(hostEnd + 1, end, port) || port < 0 || port > 65535)
            return false;
    } else {
        hostEnd = end;
        while (hostEnd > beg && (hostEnd[-1] == '\n' || hostEnd[-1] == '\r'))
            --hostEnd;
    }
    // a peer's name is echoed into headers we compose in place
    if (hostEnd <= beg || hostEnd - beg > 255)
        return false;

    if (isDigit(*beg)) {
        uint32_t value = 0;
        if (!readDottedAddr(beg, hostEnd, value))
            return false;
        in_addr in;
        in.s_addr = htonl(value);
        addr = NetAddr(in, port);
        return true;
    }
    String host;
    host.append(beg, static_cast<int>(hostEnd - beg));
    addr = NetAddr(host, port);
    return true;
}

// Pointers to virtual members call the override, so a derived class that registers any of these
// six handlers must define it; the base versions only assert.
void HttpHdr::parseHost(const char *, const char *) {
    Assert(0);
}

void HttpHdr::parseIms(const char *, const char *) {
    Assert(0);
}

void HttpHdr::parseLocWorld(const char *, const char *) {
    Assert(0);
}

void HttpHdr::parseLocation(const char *, const char *) {
    Assert(0);
}

void HttpHdr::parseLmt(const char *, const char *) {
    Assert(0);
}

void HttpHdr::parseExpires(const char *, const char *) {
    Assert(0);
}

void HttpHdr::parseDate(const char *beg, const char *end) {
    theDate = HttpDateParse(beg, static_cast<int>(end - beg));
}

void HttpHdr::parseContLen(const char *beg, const char *end) {
    int size = -1;
    // a negative or overflowing length is no length
    theContSize = isInt(beg, end, size) && size >= 0 ? size : -1;
}

void HttpHdr::parseNoCache(const char *beg, const char *end) {
    if (beginsCaseless(beg, end, "no-cache"))
        theCachable = 0;
}

// Connection and Proxy-Connection share this. An unrecognised value changes nothing, so the
// topmost recognised one decides.
void HttpHdr::parseConnection(const char *beg, const char *end) {
    if (beginsCaseless(beg, end, "close"))
        theConnValue = cvClose;
    else if (beginsCaseless(beg, end, "keep"))
        theConnValue = cvKeep;
}

// Expects two ids parted by one space; if the first does not parse or no space follows it,
// theXactId stays as it was.
void HttpHdr::parseXact(const char *beg, const char *end) {
    const char *const next = UniqId::Parse(beg, end, theXactGroupId);
    if (next && next < end && *next == ' ')
        UniqId::Parse(next + 1, end, theXactId);
}

void HttpHdr::parseRemWorld(const char *beg, const char *end) {
    theRemWorld.parse(beg, end);
}

void HttpHdr::parsePhaseSyncPos(const char *beg, const char *end) {
    thePhaseSyncPos = xatoi(beg, end, 0);
}

// The result can be ignored because ParseAddr leaves theTarget alone on failure.
void HttpHdr::parseTarget(const char *beg, const char *end) {
    ParseAddr(beg, end, theTarget);
}
