// The request the proxy relays for a robot: the robot's fields, byte for byte, except
// the absolute URL (the path goes to an origin, the URL to a proxy) and If-Modified-Since
// (never forwarded).
#include "proxy/PxyCltXact.h"

#include "runtime/ReqHttpHdr.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The path and the field lines, line ends included, are used for both the robot's request and the
// expected one, so a mismatch comes from the relaying and not from two spellings of a field.
const std::string ThePath = "/w00000001.00000002:00000003/t01/_00000005";
const std::string TheXact = "X-Xact: 0a0b0c0d.01020304:00000005 5e3a0b71.0c2f1a90:00000009\r\n";
const std::string TheLoc = "X-Loc-World: 0c2f1a90.5e3a0b71:00000002 -1/7 0\r\n";
const std::string TheRem = "X-Rem-World: 0c2f1a90.5e3a0b71:00000003 5/10 3\r\n";
const std::string TheTarget = "X-Target: 127.0.0.1:9090\r\n";
const std::string ThePos = "X-Phase-Sync-Pos: 2\r\n";
const std::string TheIms = "If-Modified-Since: Sat, 26 Dec 2026 10:00:00 GMT\r\n";
const std::string TheReload = "Pragma: no-cache\r\nCache-Control: no-cache\r\n";

// Parses a request as a robot sends it to the proxy, with an absolute URL, and gives the text that
// is relayed. The robot's fields stand between Host and Proxy-Connection.
std::string Relayed(const std::string &robotFields, const bool toProxy) {
    const std::string req = "GET http://127.0.0.1:9090" + ThePath +
                            " HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1:9090\r\n" + robotFields +
                            "Proxy-Connection: keep-alive\r\n\r\n";
    ReqHttpHdr hdr;
    EXPECT_TRUE(hdr.parse(req.data(), static_cast<int32_t>(req.size())));
    std::ostringstream os;
    PxyCltXact::MakeRelayedReq(hdr.theUri.theOid, hdr, toProxy, os);
    return os.str();
}

TEST(PxyCltXactTest, RelayedRequests) {
    ReqHttpHdr::Configure();
    // The start of a request to an origin: only the path is left of the URL. Proxy-Connection
    // appears in none of the expected texts, and they end after the last field, without the blank
    // line that closes a header.
    const std::string head =
        "GET " + ThePath + " HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1:9090\r\n";
    struct Row {
        const char *name;
        std::string robot;
        std::string relayed;
        // Off by default, so only the row for a proxy has to set it.
        bool toProxy = false;
    };
    // The whole text is compared, so the order of the fields counts too. "no position" and
    // "position 0" belong together: a missing position is not made up, and a position of 0 is
    // relayed as 0 rather than taken for a missing one. In the If-Modified-Since row the dropped
    // field comes first, and those after it must come through unchanged.
    const Row rows[] = {
        {"every field", TheXact + TheLoc + TheRem + TheTarget + ThePos,
         head + TheXact + TheLoc + TheRem + TheTarget + ThePos},
        {"IMS is dropped", TheIms + TheXact + TheLoc + TheTarget + ThePos,
         head + TheXact + TheLoc + TheTarget + ThePos},
        {"reload", TheReload + TheXact + TheLoc + TheTarget + ThePos,
         head + TheReload + TheXact + TheLoc + TheTarget + ThePos},
        {"no worlds", TheXact + TheTarget + ThePos, head + TheXact + TheTarget + ThePos},
        {"no position", TheXact + TheLoc + TheTarget, head + TheXact + TheLoc + TheTarget},
        {"position 0", TheXact + TheTarget + "X-Phase-Sync-Pos: 0\r\n",
         head + TheXact + TheTarget + "X-Phase-Sync-Pos: 0\r\n"},
        {"to a proxy", TheXact + TheTarget + ThePos,
         "GET http://127.0.0.1:9090" + ThePath +
             " HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1:9090\r\n" + TheXact + TheTarget + ThePos,
         true},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Relayed(row.robot, row.toProxy), row.relayed) << row.name;
}

} // namespace
