/*
 * Takes received reply headers apart: Configure() ties field names to handlers in a table shared
 * by the reply headers, and the constructor hands that table to the base class. The status line
 * goes through parseFirstLine(), and its status then decides whether a body is expected.
 */
#include "runtime/RepHttpHdr.h"

#include "base/OLog.h"
#include "runtime/ReqHttpHdr.h"
#include "runtime/httpDate.h"
#include "runtime/httpText.h"
#include "xstd/Clock.h"
#include "xstd/gadgets.h"

void RepHttpHdr::Configure() {
    HttpFieldTbl &tbl = *TheRepFields;
    // A filled table means an earlier call did the work, so repeated calls add no field twice.
    if (!tbl.empty())
        return;
    ConfigureCommon(tbl);
    addField(tbl, HttpTextLocationFld,
             static_cast<HttpFieldTbl::Handler>(&RepHttpHdr::parseLocation));
    addField(tbl, HttpTextLmtFld, static_cast<HttpFieldTbl::Handler>(&RepHttpHdr::parseLmt));
    addField(tbl, HttpTextExpiresFld,
             static_cast<HttpFieldTbl::Handler>(&RepHttpHdr::parseExpires));
    tbl.lock();
}

RepHttpHdr::RepHttpHdr() : HttpHdr(*TheRepFields) {}

RepHttpHdr::~RepHttpHdr() = default;

void RepHttpHdr::reset() {
    HttpHdr::reset();
    theLocation.reset();
    theLmt = Time();
    theExpires = Time();
    // Without this a reused header whose next status cannot be read would keep the previous
    // reply's status.
    theStatus = -1;
}

void RepHttpHdr::store(OLog &log) const {
    HttpHdr::store(log);
    log.putInt(theStatus);
    log.putInt(theLmt.tv_sec);
    log.putInt(theExpires.tv_sec);
}

bool RepHttpHdr::expectBody() const {
    return !((theStatus >= 100 && theStatus <= 199) || theStatus == 204 || theStatus == 304);
}

Time RepHttpHdr::lmt() const {
    if (theLmt.known())
        return theLmt;
    if (theDate.known())
        return theDate;
    return TheClock.time();
}

bool RepHttpHdr::isRedirect() const {
    return theStatus == 300 || theStatus == 302 || theStatus == 303 || theStatus == 307;
}

bool RepHttpHdr::parseFirstLine(const char *beg, const char *end) {
    static const char *const prefix = "HTTP/";
    if (!beginsCaseless(beg, end, prefix))
        return false;
    double version = -1;
    const char *versionEnd = nullptr;
    // The 5 skips "HTTP/". The number's end is kept because the status is looked for just behind
    // it.
    if (!isDbl(beg + 5, end, version, &versionEnd))
        return false;
    theProtoVersion = version;
    int status = -1;
    // For "HTTP/1.1 200 OK" versionEnd is at the space and 200 is read after it. A line without a
    // readable status is still accepted and leaves theStatus as it was, so a true result vouches
    // for the version only.
    if (end - versionEnd > 1 && isInt(versionEnd + 1, end, status))
        theStatus = status;
    return true;
}

void RepHttpHdr::parseLocation(const char *beg, const char *end) {
    // The request URI reader is used here too, so a redirect target may be absolute or a bare path
    // and also yields its object id.
    ReqHttpHdr::parseUri(beg, end, theLocation);
}

void RepHttpHdr::parseLmt(const char *beg, const char *end) {
    theLmt = HttpDateParse(beg, static_cast<int>(end - beg));
}

void RepHttpHdr::parseExpires(const char *beg, const char *end) {
    theExpires = HttpDateParse(beg, static_cast<int>(end - beg));
}
