/*
 * Registers the texts of the run-time error kinds as custom errors, in table order, so that each
 * text gets the number its constant in the header already carries. Constructing the static
 * catalogue does the work, and a flag outside the object remembers it, so building the catalogue
 * again in the same process adds nothing.
 */
#include "runtime/ErrorCatalogue.h"

#include "xstd/Assert.h"
#include "xstd/Global.h"

// Position is what ties a text to its constant: entry i belongs to TheFirst + i, so "stale
// object", entry 26, is the text of errStaleObject. Too many texts do not compile, but too few do,
// and leave null pointers at the end.
static const char *const TheTexts[ErrorCatalogue::TheCount] = {
    "foreign HTTP request",
    "foreign HTTP reply",
    "foreign ICP request",
    "foreign ICP reply",
    "misdirected request",
    "missing host name in the request",
    "foreign host name",
    "failed to parse host name",
    "unexpected server redirection",
    "bad redirect location",
    "request for unknown origin server",
    "missing target info in the request",
    "premature end of msg body",
    "premature end of msg header",
    "extra reply data",
    "connection closed before sending headers",
    "malformed HTTP request or response line",
    "unsupported HTTP status code",
    "missing Content-Length header",
    "unexpected Content-Length header",
    "missing Date: header field",
    "clocks out of sync",
    "HTTP header is too big",
    "hit on uncachable object",
    "hit on first request to an object",
    "hit on reload request",
    "stale object",
    "zero filedescriptor limit?!",
    "cachability status changed",
    "false hit",
    "server had to terminate",
    "log buffer is full",
    "an advertised oid has not been requested for a while",
    "a non-advertised oid has been requested",
    "client ran out of new public oids",
    "cannot send failed oids to servers fast enough",
    "server received too many requests for new oids",
    "client received too many new oids",
    "new oid storage cannot grow any more",
    "client discovered server world id change",
    "unreachable content type",
    "foregn content <tag>",
    "malformed content <tag>",
    "open content <tag",
    "too many postponed xactions",
    "internal timers may be getting behind",
    "violation of a sibling relationship",
    "``302 Found'' reply generation failed",
    "unsupported ICP opcode",
    "unsupported ICP version",
    "bad ICP message size",
    "bad ICP reqnum",
    "ICP client may have too many outstanding requests",
    "unexpected message to an ICP agent",
    "got ICP reply with ICP_ERROR opcode",
    "DNServer responded with invalid message ID",
    "all DNServers failed to resolve a domain name",
    "timedout waiting for DNServer response",
    "DNServer response does not match our query",
    "failed to parse DNServer response",
    "DNServer failed to parse our query",
    "DNServer failed to process our query",
    "DNServer did not resolve domain name",
    "DNServer does not support the requested operation",
    "DNServer refused to process the query",
    "unknown response code from DNServer",
    "unclassified error",
};

// registered texts are never taken back, so it is built once
static bool TheRegistered = false;

static Global<ErrorCatalogue> TheErrorCatalogue;
GlobalLife &TheErrorCatalogueLife = TheErrorCatalogue;

ErrorCatalogue::ErrorCatalogue() {
    // The flag has a constant initial value, so it can be read here even while other static
    // objects are still being constructed.
    if (TheRegistered)
        return;
    TheRegistered = true;
    for (int32_t i = 0; i < TheCount; ++i) {
        // Numbers must come out consecutive: at i = 57 the time-out text has to get 0x1000003A,
        // the value of errDnsTimeout.
        const Error e = Error::Add(TheTexts[i]);
        // another custom error came first and shifted the numbers
        Assert(e.no() == TheFirst + i);
    }
}
