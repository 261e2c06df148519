// The catalogue of run-time error kinds: custom errors registered in a fixed order.
#ifndef TYXA_RUNTIME_ERRORCATALOGUE_H
#define TYXA_RUNTIME_ERRORCATALOGUE_H

#include "xstd/Error.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

#include <cstdint>

// Kind k is the custom error 0x10000000 + k. Building the catalogue registers
// the texts; the first source file that uses the kinds builds it, before any
// other custom error, so the numbers and texts always match.
class ErrorCatalogue {
public:
    // An offset n below is kind n + 1, because kinds count from 1: errNoDate, at offset 20, is
    // 0x10000015.
    static constexpr int32_t TheFirst = 0x10000001;
    // One more than the last offset below: errOther at 66 makes 67 kinds, numbered 0x10000001 to
    // 0x10000043. A new kind needs this count, its text and its constant changed together.
    static constexpr int32_t TheCount = 67;

    // The first construction in a process registers the texts; a later one returns at once.
    ErrorCatalogue();
};

// Every source file that includes this header holds a use of the catalogue.
extern GlobalLife &TheErrorCatalogueLife;
// Being static, each including file gets its own copy, initialised before the globals that the
// file defines further down, so those can already rely on the texts.
static GlobalUse TheErrorCatalogueUse(TheErrorCatalogueLife);

// Each offset is the index of the kind's text in TheTexts. The constructor checks the numbers but
// not the pairing, so two swapped texts would pass its assertion and print under each other's
// kind. Inserting a kind in the middle renumbers all those after it, and with them the exit codes
// that reportFatal derives from the numbers.
constexpr Error errForeignReq(ErrorCatalogue::TheFirst + 0);
constexpr Error errForeignRep(ErrorCatalogue::TheFirst + 1);
constexpr Error errForeignIcpReq(ErrorCatalogue::TheFirst + 2);
constexpr Error errForeignIcpRep(ErrorCatalogue::TheFirst + 3);
constexpr Error errMisdirRequest(ErrorCatalogue::TheFirst + 4);
constexpr Error errNoHostName(ErrorCatalogue::TheFirst + 5);
constexpr Error errForeignHostName(ErrorCatalogue::TheFirst + 6);
constexpr Error errHostNameParse(ErrorCatalogue::TheFirst + 7);
constexpr Error errServerRedirect(ErrorCatalogue::TheFirst + 8);
constexpr Error errBadRedirLocation(ErrorCatalogue::TheFirst + 9);
constexpr Error errUnknownOrigin(ErrorCatalogue::TheFirst + 10);
constexpr Error errNoTarget(ErrorCatalogue::TheFirst + 11);
// For a message cut off in its body; errPrematureEoh is for one cut off in its header, and
// errNoHdrClose for a connection closed before the headers were sent.
constexpr Error errPrematureEof(ErrorCatalogue::TheFirst + 12);
constexpr Error errPrematureEoh(ErrorCatalogue::TheFirst + 13);
constexpr Error errExtraRepData(ErrorCatalogue::TheFirst + 14);
constexpr Error errNoHdrClose(ErrorCatalogue::TheFirst + 15);
constexpr Error errBadFirstLine(ErrorCatalogue::TheFirst + 16);
constexpr Error errBadStatusCode(ErrorCatalogue::TheFirst + 17);
constexpr Error errNoContentLen(ErrorCatalogue::TheFirst + 18);
constexpr Error errExtraContentLen(ErrorCatalogue::TheFirst + 19);
constexpr Error errNoDate(ErrorCatalogue::TheFirst + 20);
constexpr Error errClockSync(ErrorCatalogue::TheFirst + 21);
constexpr Error errHugeHdr(ErrorCatalogue::TheFirst + 22);
constexpr Error errHitOnUncachable(ErrorCatalogue::TheFirst + 23);
constexpr Error errHitOnFirst(ErrorCatalogue::TheFirst + 24);
constexpr Error errHitOnReload(ErrorCatalogue::TheFirst + 25);
constexpr Error errStaleObject(ErrorCatalogue::TheFirst + 26);
constexpr Error errZeroFdLimit(ErrorCatalogue::TheFirst + 27);
constexpr Error errCachabilityChange(ErrorCatalogue::TheFirst + 28);
constexpr Error errFalseHit(ErrorCatalogue::TheFirst + 29);
constexpr Error errSrvTerminate(ErrorCatalogue::TheFirst + 30);
constexpr Error errLogBufFull(ErrorCatalogue::TheFirst + 31);
constexpr Error errAdvOidIdle(ErrorCatalogue::TheFirst + 32);
constexpr Error errNonAdvOid(ErrorCatalogue::TheFirst + 33);
constexpr Error errNoNewOids(ErrorCatalogue::TheFirst + 34);
constexpr Error errFailedOidsBacklog(ErrorCatalogue::TheFirst + 35);
// The server's side, too many requests for new oids; the next kind is the client's, too many new
// oids received.
constexpr Error errSrvNewOidFlood(ErrorCatalogue::TheFirst + 36);
constexpr Error errCltNewOidFlood(ErrorCatalogue::TheFirst + 37);
constexpr Error errOidStorageFull(ErrorCatalogue::TheFirst + 38);
constexpr Error errWorldIdChange(ErrorCatalogue::TheFirst + 39);
constexpr Error errUnreachContType(ErrorCatalogue::TheFirst + 40);
constexpr Error errForeignTag(ErrorCatalogue::TheFirst + 41);
constexpr Error errMalformedTag(ErrorCatalogue::TheFirst + 42);
constexpr Error errOpenTag(ErrorCatalogue::TheFirst + 43);
constexpr Error errTooManyWaitXact(ErrorCatalogue::TheFirst + 44);
constexpr Error errTimingDrift(ErrorCatalogue::TheFirst + 45);
constexpr Error errSiblingViolation(ErrorCatalogue::TheFirst + 46);
constexpr Error errRedirGen(ErrorCatalogue::TheFirst + 47);
constexpr Error errIcpOpcode(ErrorCatalogue::TheFirst + 48);
constexpr Error errIcpVersion(ErrorCatalogue::TheFirst + 49);
constexpr Error errIcpMsgSize(ErrorCatalogue::TheFirst + 50);
constexpr Error errIcpReqNum(ErrorCatalogue::TheFirst + 51);
constexpr Error errIcpBacklog(ErrorCatalogue::TheFirst + 52);
constexpr Error errIcpUnexpMsg(ErrorCatalogue::TheFirst + 53);
constexpr Error errIcpErrReply(ErrorCatalogue::TheFirst + 54);
constexpr Error errDnsBadId(ErrorCatalogue::TheFirst + 55);
constexpr Error errDnsAllFailed(ErrorCatalogue::TheFirst + 56);
// DnsXact::wakeUp reports this when the alarm goes off and the send had not failed.
constexpr Error errDnsTimeout(ErrorCatalogue::TheFirst + 57);
// For a response whose question is not the name asked for; the lookup is then marked as failed.
constexpr Error errDnsRespMismatch(ErrorCatalogue::TheFirst + 58);
// Here the response could not be read by this side; in errDnsQueryParse the server could not read
// the query.
constexpr Error errDnsRespParse(ErrorCatalogue::TheFirst + 59);
// This and the next four stand in the order of the DNS response codes 1 to 5.
constexpr Error errDnsQueryParse(ErrorCatalogue::TheFirst + 60);
constexpr Error errDnsSrvFailure(ErrorCatalogue::TheFirst + 61);
// DnsXact::noteResponse also reports this for a well-formed response without A records.
constexpr Error errDnsNoName(ErrorCatalogue::TheFirst + 62);
constexpr Error errDnsNotImpl(ErrorCatalogue::TheFirst + 63);
constexpr Error errDnsRefused(ErrorCatalogue::TheFirst + 64);
constexpr Error errDnsRCode(ErrorCatalogue::TheFirst + 65);
// also what a caller passes once it has reported the failure itself
constexpr Error errOther(ErrorCatalogue::TheFirst + 66);

#endif
