// The error catalogue: every kind's number and text, in the order that fixes the numbers.
#include "runtime/ErrorCatalogue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// The numbers are written out rather than computed from the row, so a kind inserted or moved in
// the catalogue shifts those behind it and fails here. Numbers appear in printed lines and as exit
// statuses of fatal errors, so a shift would change what users of either see.
TEST(ErrorCatalogueTest, KindsHaveTheirNumbersAndTexts) {
    // A row pairs the global error object with the number and text expected of it; the number is
    // counted from 1, without the base that custom errors carry.
    struct Case {
        Error kind;
        int number;
        const char *text;
    };
    // Rows follow the catalogue's order. A kind added at the end needs a row here too, with the
    // next number, and errOther is expected to stay the last one.
    const Case cases[] = {
        {errForeignReq, 1, "foreign HTTP request"},
        {errForeignRep, 2, "foreign HTTP reply"},
        {errForeignIcpReq, 3, "foreign ICP request"},
        {errForeignIcpRep, 4, "foreign ICP reply"},
        {errMisdirRequest, 5, "misdirected request"},
        {errNoHostName, 6, "missing host name in the request"},
        {errForeignHostName, 7, "foreign host name"},
        {errHostNameParse, 8, "failed to parse host name"},
        {errServerRedirect, 9, "unexpected server redirection"},
        {errBadRedirLocation, 10, "bad redirect location"},
        {errUnknownOrigin, 11, "request for unknown origin server"},
        {errNoTarget, 12, "missing target info in the request"},
        {errPrematureEof, 13, "premature end of msg body"},
        {errPrematureEoh, 14, "premature end of msg header"},
        {errExtraRepData, 15, "extra reply data"},
        {errNoHdrClose, 16, "connection closed before sending headers"},
        {errBadFirstLine, 17, "malformed HTTP request or response line"},
        {errBadStatusCode, 18, "unsupported HTTP status code"},
        {errNoContentLen, 19, "missing Content-Length header"},
        {errExtraContentLen, 20, "unexpected Content-Length header"},
        {errNoDate, 21, "missing Date: header field"},
        {errClockSync, 22, "clocks out of sync"},
        {errHugeHdr, 23, "HTTP header is too big"},
        {errHitOnUncachable, 24, "hit on uncachable object"},
        {errHitOnFirst, 25, "hit on first request to an object"},
        {errHitOnReload, 26, "hit on reload request"},
        {errStaleObject, 27, "stale object"},
        {errZeroFdLimit, 28, "zero filedescriptor limit?!"},
        {errCachabilityChange, 29, "cachability status changed"},
        {errFalseHit, 30, "false hit"},
        {errSrvTerminate, 31, "server had to terminate"},
        {errLogBufFull, 32, "log buffer is full"},
        {errAdvOidIdle, 33, "an advertised oid has not been requested for a while"},
        {errNonAdvOid, 34, "a non-advertised oid has been requested"},
        {errNoNewOids, 35, "client ran out of new public oids"},
        {errFailedOidsBacklog, 36, "cannot send failed oids to servers fast enough"},
        {errSrvNewOidFlood, 37, "server received too many requests for new oids"},
        {errCltNewOidFlood, 38, "client received too many new oids"},
        {errOidStorageFull, 39, "new oid storage cannot grow any more"},
        {errWorldIdChange, 40, "client discovered server world id change"},
        {errUnreachContType, 41, "unreachable content type"},
        {errForeignTag, 42, "foregn content <tag>"},
        {errMalformedTag, 43, "malformed content <tag>"},
        {errOpenTag, 44, "open content <tag"},
        {errTooManyWaitXact, 45, "too many postponed xactions"},
        {errTimingDrift, 46, "internal timers may be getting behind"},
        {errSiblingViolation, 47, "violation of a sibling relationship"},
        {errRedirGen, 48, "``302 Found'' reply generation failed"},
        {errIcpOpcode, 49, "unsupported ICP opcode"},
        {errIcpVersion, 50, "unsupported ICP version"},
        {errIcpMsgSize, 51, "bad ICP message size"},
        {errIcpReqNum, 52, "bad ICP reqnum"},
        {errIcpBacklog, 53, "ICP client may have too many outstanding requests"},
        {errIcpUnexpMsg, 54, "unexpected message to an ICP agent"},
        {errIcpErrReply, 55, "got ICP reply with ICP_ERROR opcode"},
        {errDnsBadId, 56, "DNServer responded with invalid message ID"},
        {errDnsAllFailed, 57, "all DNServers failed to resolve a domain name"},
        {errDnsTimeout, 58, "timedout waiting for DNServer response"},
        {errDnsRespMismatch, 59, "DNServer response does not match our query"},
        {errDnsRespParse, 60, "failed to parse DNServer response"},
        {errDnsQueryParse, 61, "DNServer failed to parse our query"},
        {errDnsSrvFailure, 62, "DNServer failed to process our query"},
        {errDnsNoName, 63, "DNServer did not resolve domain name"},
        {errDnsNotImpl, 64, "DNServer does not support the requested operation"},
        {errDnsRefused, 65, "DNServer refused to process the query"},
        {errDnsRCode, 66, "unknown response code from DNServer"},
        {errOther, 67, "unclassified error"},
    };
    // A kind without a row would otherwise go unnoticed, as the loop sees just what the table
    // holds. The assertion stops the test here, before the rows are compared.
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), static_cast<size_t>(ErrorCatalogue::TheCount));
    for (const Case &c : cases) {
        // The loop runs the same checks on 67 rows, so the text is added to a failure message to
        // tell which row it was.
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(c.kind.custom());
        // Custom errors are numbered above 0x10000000, which keeps them apart from system errno
        // values: number 1 is 0x10000001 and number 67 is 0x10000043.
        EXPECT_EQ(c.kind.no(), 0x10000000 + c.number);
        EXPECT_STREQ(c.kind.str(), c.text);
        std::ostringstream os;
        // Printing drops the base again and marks the kind as custom with a c, so errFalseHit
        // reads "(c30) false hit". A system error gets an s and its errno instead.
        os << c.kind;
        EXPECT_EQ(os.str(), "(c" + std::to_string(c.number) + ") " + c.text);
    }
}

TEST(ErrorCatalogueTest, LaterCustomErrorsFollowTheCatalogue) {
    // Kinds may be added at run time, after the catalogue has been built. The new number need only
    // be above that of errOther, not the very next one, since other code may have added kinds
    // before. The text of errOther is read again to show that the addition left earlier entries
    // intact.
    const Error next = Error::Add("a later error");
    EXPECT_GT(next.no(), errOther.no());
    EXPECT_STREQ(errOther.str(), "unclassified error");
}
