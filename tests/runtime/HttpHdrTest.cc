/*
 * Feeds request and reply headers, built as byte strings, to ReqHttpHdr and RepHttpHdr and checks
 * what comes out. Two tables of cases hold the bytes with the expected values; one pair of tests
 * compares the members directly, and another test cuts the same bytes at each position and
 * compares whole parses through summary(), which turns a header into one string. Further tests
 * cover reuse after reset(), incomplete headers, calls that must assert, unreadable values and the
 * words a header writes to the sample log. Both classes are configured once, before the first
 * test.
 */
#include "HttpTestUtil.h"
#include "runtime/RepHttpHdr.h"
#include "runtime/ReqHttpHdr.h"
#include "support/base/StatRecTestUtil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The hexadecimal parts are seconds, mix and counter, in the order of the UniqId arguments:
// 0000000a is the counter 10.
const char *const TheGroupText = "0c2f1a90.5e3a0b71:00000002";
const char *const TheXactText = "0c2f1a90.5e3a0b71:0000000a";
const UniqId TheGroup(0x0c2f1a90, 0x5e3a0b71, 2);
const UniqId TheXact(0x0c2f1a90, 0x5e3a0b71, 10);
// "Sun, 06 Nov 1994 08:49:37 GMT"
constexpr int32_t TheDateSecs = 784111777;

class HttpHdrTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ReqHttpHdr::Configure();
        RepHttpHdr::Configure();
    }
};

// every parsed value, so that two parses can be compared whole
std::string summary(const HttpHdr &h) {
    std::ostringstream os;
    os << h.theHdrSize << '|' << h.theDate.tv_sec << '|' << h.theContSize << '|' << h.theXactGroupId
       << '|' << h.theXactId << '|' << h.theTarget.host() << '/' << h.theTarget.addrN() << ':'
       << h.theTarget.port() << '|' << h.thePhaseSyncPos << '|' << h.theProtoVersion << '|'
       << h.theConnValue << '|' << h.theCachable;
    return os.str();
}

std::string summary(const HttpUri &uri) {
    // The path is cut by its length, not by a NUL. A null buffer is read as an empty string and
    // relies on thePathLen being 0, since the length is used either way.
    std::ostringstream os;
    os << uri.theOid.world() << '|' << uri.theOid.type() << '|' << uri.theOid.name() << '|'
       << uri.theOid.foreign() << '|' << uri.theHost.host() << '/' << uri.theHost.addrN() << ':'
       << uri.theHost.port() << '|'
       << std::string(uri.thePathBuf ? uri.thePathBuf : "", uri.thePathLen);
    return os.str();
}

std::string summary(const ReqHttpHdr &h) {
    // The cast picks the HttpHdr overload; without it the call would choose this function again
    // and never end.
    return summary(static_cast<const HttpHdr &>(h)) + '|' + summary(h.theUri) + '|' +
           std::to_string(h.theIms.tv_sec) + '|' + std::to_string(h.theHealthCheck);
}

std::string summary(const RepHttpHdr &h) {
    return summary(static_cast<const HttpHdr &>(h)) + '|' + summary(h.theLocation) + '|' +
           std::to_string(h.theLmt.tv_sec) + '|' + std::to_string(h.theExpires.tv_sec) + '|' +
           std::to_string(h.theStatus);
}

// the header is the whole message
constexpr int32_t All = -1;

struct HdrCase {
    const char *what;
    std::string bytes;
    int32_t hdrSize; // or All
    // -1 when the first line gives no version that is read; a request that is not a GET counts as
    // that too.
    double version;
    int32_t status; // replies only
    int32_t contSize;
    // 0 is close, 1 is no Connection field, 2 is keep-alive.
    int32_t connValue;
    int32_t cachable;
    // Follows connValue when that is 0 or 2. With 1 it depends on the version, HTTP/1.1 staying
    // open and HTTP/1.0 closing.
    bool persistent;
    bool expectBody; // replies only
};

std::string xactLine() {
    return std::string("X-Xact: ") + TheGroupText + ' ' + TheXactText + "\r\n";
}

// World id, type and name in one path; the name is hexadecimal, so _0000012c is 300.
const std::string TheOid = "/w0c2f1a90.5e3a0b71:00000002/t03/_0000012c";

// Row 3, the robot's request, is picked by index in TheSystemsOwnFieldsAreRead, so a row added
// above it must shift that index too.
std::vector<HdrCase> requestCases() {
    // A world is written as its id, working set size, world size and hot position, as in 50/120
    // 95. In X-Rem-World the working set size is -1.
    const std::string robot = "GET http://10.0.0.2:8080" + TheOid +
                              " HTTP/1.0\r\n"
                              "Accept: */*\r\n"
                              "Host: 10.0.0.2:8080\r\n" +
                              xactLine() + "X-Loc-World: " + TheGroupText +
                              " 50/120 95\r\n"
                              "X-Rem-World: " +
                              TheXactText +
                              " -1/7 0\r\n"
                              "X-Target: 10.0.0.2:8080\r\n"
                              "X-Phase-Sync-Pos: 3\r\n"
                              "Proxy-Connection: keep-alive\r\n\r\n";
    const std::string relayed = "GET " + TheOid +
                                " HTTP/1.1\r\n"
                                "Host: 10.0.0.2:8080\r\n"
                                "User-Agent: robot\r\n" +
                                xactLine() +
                                "Via: 1.0 robot, 1.1 cache.example (proxy/5.7)\r\n"
                                "X-Forwarded-For: 127.0.0.1\r\n"
                                "Cache-Control: max-age=259200\r\n"
                                "Connection: keep-alive\r\n\r\n";
    // The first three rows pin where a header ends. The first line has 15 bytes, so two line feeds
    // give 17 and two CR LF pairs 19; in the third row an empty line of three carriage returns and
    // a line feed gives 21, and the bytes after it are no longer header. Of repeated fields the
    // top one counts, with Connection and Proxy-Connection treated as one field. A length with a
    // leading zero is read as octal, so 010 is 8.
    return {
        {"line feeds only", "GET /x HTTP/1.0\n\n", 17, 1.0, -1, -1, 1, 1, false, true},
        {"carriage returns too", "GET /x HTTP/1.0\r\n\r\n", 19, 1.0, -1, -1, 1, 1, false, true},
        {"an empty line of carriage returns ends it", "GET /x HTTP/1.0\r\n\r\r\r\nA: b\r\n\r\n", 21,
         1.0, -1, -1, 1, 1, false, true},
        {"a robot's request through a proxy", robot, All, 1.0, -1, -1, 2, 1, true, true},
        {"a request relayed by a caching proxy", relayed, All, 1.1, -1, -1, 2, 1, true, true},
        {"close, then keep-alive further down",
         "GET /x HTTP/1.0\r\nConnection: close\r\nProxy-Connection: keep-alive\r\n\r\n", All, 1.0,
         -1, -1, 0, 1, false, true},
        {"keep-alive, then close further down",
         "GET /x HTTP/1.0\r\nProxy-Connection: keep-alive\r\nConnection: close\r\n\r\n", All, 1.0,
         -1, -1, 2, 1, true, true},
        {"HTTP/1.1 without a Connection field", "GET /x HTTP/1.1\r\nHost: a\r\n\r\n", All, 1.1, -1,
         -1, 1, 1, true, true},
        {"HTTP/1.1 asked to close", "GET /x HTTP/1.1\r\nConnection: Close\r\n\r\n", All, 1.1, -1,
         -1, 0, 1, false, true},
        {"Keep-Alive in capitals", "GET /x HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", All, 1.0,
         -1, -1, 2, 1, true, true},
        {"a reload", "GET /x HTTP/1.0\r\nPragma: no-cache\r\nCache-Control: no-cache\r\n\r\n", All,
         1.0, -1, -1, 1, 0, false, true},
        {"private,no-cache alone stays cachable",
         "GET /x HTTP/1.0\r\nCache-Control: private,no-cache\r\n\r\n", All, 1.0, -1, -1, 1, 1,
         false, true},
        {"NO-CACHE in capitals", "GET /x HTTP/1.0\r\nPragma: NO-CACHE\r\n\r\n", All, 1.0, -1, -1, 1,
         0, false, true},
        {"field names in any case", "GET /x HTTP/1.0\r\ncontent-length: 42\r\n\r\n", All, 1.0, -1,
         42, 1, 1, false, true},
        {"no blank before the colon", "GET /x HTTP/1.0\r\nContent-Length : 42\r\n\r\n", All, 1.0,
         -1, -1, 1, 1, false, true},
        {"an octal length", "GET /x HTTP/1.0\r\nContent-Length: 010\r\n\r\n", All, 1.0, -1, 8, 1, 1,
         false, true},
        {"the top one of two lengths wins",
         "GET /x HTTP/1.0\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", All, 1.0, -1, 1, 1, 1,
         false, true},
        {"not a GET", "POST /x HTTP/1.1\r\nContent-Length: 3\r\n\r\n", All, -1, -1, 3, 1, 1, false,
         true},
        {"no version", "GET /x\r\n\r\n", All, -1, -1, -1, 1, 1, false, true},
    };
}

std::vector<HdrCase> replyCases() {
    const std::string server = "HTTP/1.0 200 OK\r\n"
                               "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
                               "Cache-Control: public\r\n"
                               "Connection: keep-alive\r\n"
                               "Content-Length: 1024\r\n"
                               "Content-Type: text/html\r\n" +
                               xactLine() +
                               "X-Target: 10.0.0.2:8080\r\n"
                               "X-Phase-Sync-Pos: 2\r\n\r\n";
    const std::string hit = "HTTP/1.1 200 OK\r\n"
                            "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
                            "Last-Modified: Sun, 06 Nov 1994 08:00:00 GMT\r\n"
                            "Content-Length: 1024\r\n"
                            "Content-Type: text/html\r\n" +
                            xactLine() +
                            "Age: 12\r\n"
                            "X-Cache: HIT from cache.example\r\n"
                            "X-Cache-Lookup: HIT from cache.example:3128\r\n"
                            "Via: 1.0 cache.example (proxy/5.7)\r\n"
                            "Connection: keep-alive\r\n\r\n";
    const std::string keepAlive10 = "HTTP/1.0 200 OK\r\n"
                                    "Content-Length: 5\r\n"
                                    "Connection: Keep-Alive\r\n"
                                    "Keep-Alive: timeout=15, max=100\r\n\r\n";
    const std::string chunked = "HTTP/1.1 200 OK\r\n"
                                "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
                                "Transfer-Encoding: chunked\r\n"
                                "X-Cache: MISS from cache.example\r\n"
                                "Via: 1.1 cache.example (proxy/5.7)\r\n\r\n";
    // The length stands after a field of 12000 bytes, so it is found only if the search gets past
    // that one. The header still fits into the 16384 bytes of a read buffer.
    const std::string longHdr = "HTTP/1.1 200 OK\r\nSet-Cookie: " + std::string(12000, 'c') +
                                "\r\nContent-Length: 7\r\n\r\n";
    // 100, 204 and 304 bring no body. A first line that cannot be read leaves version and status
    // at -1, and such a reply is still expected to have a body; the missing dot in HTTP/1 is
    // enough for that.
    return {
        {"the server's reply", server, All, 1.0, 200, 1024, 2, 1, true, true},
        {"a caching proxy's hit", hit, All, 1.1, 200, 1024, 2, 1, true, true},
        {"HTTP/1.0 Keep-Alive from a proxy", keepAlive10, All, 1.0, 200, 5, 2, 1, true, true},
        {"a chunked HTTP/1.1 reply", chunked, All, 1.1, 200, -1, 1, 1, true, true},
        {"a long field", longHdr, All, 1.1, 200, 7, 1, 1, true, true},
        {"HTTP/1.0 without Connection", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", All, 1.0,
         200, 0, 1, 1, false, true},
        {"HTTP/1.1 asked to close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", All, 1.1, 200,
         -1, 0, 1, false, true},
        {"not modified", "HTTP/1.0 304 Not Modified\r\n\r\n", All, 1.0, 304, -1, 1, 1, false,
         false},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", All, 1.1, 204, -1, 1, 1, true, false},
        {"continue", "HTTP/1.1 100 Continue\r\n\r\n", All, 1.1, 100, -1, 1, 1, true, false},
        {"a version without a dot", "HTTP/1 200\r\n\r\n", All, -1, -1, -1, 1, 1, false, true},
        {"not a status line", "ICY 200 OK\r\n\r\n", All, -1, -1, -1, 1, 1, false, true},
        {"uncachable",
         "HTTP/1.0 200 OK\r\nCache-Control: private,no-cache\r\nPragma: no-cache\r\n\r\n", All, 1.0,
         200, -1, 1, 0, false, true},
    };
}

int32_t hdrSize(const HdrCase &c) {
    return c.hdrSize == All ? static_cast<int32_t>(c.bytes.size()) : c.hdrSize;
}

template <class Hdr> void checkCase(const HdrCase &c, const Hdr &h) {
    EXPECT_EQ(hdrSize(c), h.theHdrSize) << c.what;
    EXPECT_DOUBLE_EQ(c.version, h.theProtoVersion) << c.what;
    EXPECT_EQ(c.contSize, h.theContSize) << c.what;
    EXPECT_EQ(c.connValue, h.theConnValue) << c.what;
    EXPECT_EQ(c.cachable, h.theCachable) << c.what;
    EXPECT_EQ(c.persistent, h.persistent()) << c.what;
}

TEST_F(HttpHdrTest, RequestHeadersGiveTheirFields) {
    for (const HdrCase &c : requestCases()) {
        ReqHttpHdr h;
        ASSERT_TRUE(MsgBuf(c.bytes).parse(h)) << c.what;
        checkCase(c, h);
    }
}

TEST_F(HttpHdrTest, ReplyHeadersGiveTheirFields) {
    for (const HdrCase &c : replyCases()) {
        RepHttpHdr h;
        ASSERT_TRUE(MsgBuf(c.bytes).parse(h)) << c.what;
        checkCase(c, h);
        EXPECT_EQ(c.status, h.theStatus) << c.what;
        EXPECT_EQ(c.expectBody, h.expectBody()) << c.what;
    }
}

TEST_F(HttpHdrTest, TheSystemsOwnFieldsAreRead) {
    RepHttpHdr h;
    ASSERT_TRUE(MsgBuf(replyCases()[0].bytes).parse(h));
    EXPECT_EQ(TheDateSecs, h.theDate.tv_sec);
    EXPECT_EQ(TheGroup, h.theXactGroupId);
    EXPECT_EQ(TheXact, h.theXactId);
    EXPECT_EQ(static_cast<int32_t>(htonl(0x0a000002)), h.theTarget.addrN());
    EXPECT_EQ(8080, h.theTarget.port());
    EXPECT_EQ(2, h.thePhaseSyncPos);

    ReqHttpHdr r;
    ASSERT_TRUE(MsgBuf(requestCases()[3].bytes).parse(r));
    EXPECT_EQ(TheXact, r.theXactId);
    EXPECT_EQ(3, r.thePhaseSyncPos);
    EXPECT_FALSE(r.theUri.theOid.foreign());
    EXPECT_EQ(3, r.theUri.theOid.type());
    EXPECT_EQ(0x12c, r.theUri.theOid.name());
    EXPECT_EQ(TheGroup, r.theUri.theOid.world());
    EXPECT_EQ(TheGroup, r.theLocWorld.id());
    EXPECT_EQ(50, r.theLocWorld.wss());
    EXPECT_EQ(120, r.theLocWorld.size());
    EXPECT_EQ(95, r.theLocWorld.hotPos());
    EXPECT_EQ(TheXact, r.theRemWorld.id());
    EXPECT_EQ(-1, r.theRemWorld.wss());
    EXPECT_EQ(7, r.theRemWorld.size());
}

// A header arrives in pieces; wherever the first read ends, the result is the same.
TEST_F(HttpHdrTest, EverySplitGivesTheSameResult) {
    for (const HdrCase &c : requestCases()) {
        const MsgBuf buf(c.bytes);
        ReqHttpHdr whole;
        ASSERT_TRUE(buf.parse(whole));
        // The first call sees only the bytes before the cut; the second gets the same buffer from
        // its start with the full size, not just the rest.
        for (int32_t split = 1; split < buf.size(); ++split) {
            ReqHttpHdr h;
            // The first call succeeds exactly when the whole header lies before the cut. In the
            // 29-byte case whose header has 21 bytes, cuts 1 to 20 fail and 21 to 28 succeed; then
            // there must be no second call, as parse() asserts once the end was found.
            EXPECT_EQ(split >= hdrSize(c), h.parse(buf.data(), split)) << c.what << " @" << split;
            if (split < hdrSize(c)) {
                ASSERT_TRUE(h.parse(buf.data(), buf.size())) << c.what << " @" << split;
            }
            EXPECT_EQ(summary(whole), summary(h)) << c.what << " @" << split;
        }
    }
    for (const HdrCase &c : replyCases()) {
        const MsgBuf buf(c.bytes);
        RepHttpHdr whole;
        ASSERT_TRUE(buf.parse(whole));
        for (int32_t split = 1; split < buf.size(); ++split) {
            RepHttpHdr h;
            ASSERT_TRUE(buf.parse(h, split)) << c.what << " @" << split;
            EXPECT_EQ(summary(whole), summary(h)) << c.what << " @" << split;
        }
    }
}

TEST_F(HttpHdrTest, ResetMakesReadyForTheNextMessage) {
    // The first reply fills many members and the second has no fields at all, so a value left
    // behind by reset() would show against a fresh object. The reset is also what allows another
    // parse(), which would otherwise assert because the search had ended.
    const MsgBuf first(replyCases()[0].bytes);
    const MsgBuf second("HTTP/1.1 304 Not Modified\r\n\r\n");
    RepHttpHdr h;
    ASSERT_TRUE(first.parse(h));
    h.reset();
    ASSERT_TRUE(second.parse(h));
    RepHttpHdr fresh;
    ASSERT_TRUE(second.parse(fresh));
    EXPECT_EQ(summary(fresh), summary(h));
}

TEST_F(HttpHdrTest, AnIncompleteHeaderIsNotParsed) {
    // Each text lacks the closing empty line: the fourth stops one line feed short, and a single
    // line feed is an empty first line, not the end of a header. In the last text the first line
    // takes 17 bytes, the field name with colon and blank 3 and the line end 2, together 22, so
    // the whole fills 16384 bytes exactly.
    const std::string texts[] = {"", "GET /x HTTP/1.0", "GET /x HTTP/1.0\r\n",
                                 "GET /x HTTP/1.0\r\nHost: a\r\n\r", "\n",
                                 // a full read buffer without the empty line
                                 "GET /x HTTP/1.0\r\nA: " + std::string(16384 - 22, 'a') + "\r\n"};
    for (const std::string &text : texts) {
        ReqHttpHdr h;
        EXPECT_FALSE(MsgBuf(text).parse(h)) << text.size();
        EXPECT_EQ(0, h.theHdrSize) << text.size();
    }
}

TEST_F(HttpHdrTest, MisusedSearchAsserts) {
    const MsgBuf buf("GET /x HTTP/1.0\r\n\r\n");
    // Equal bytes at another address: the search continues in the buffer it began with, so the
    // pointer is compared and not the contents.
    const MsgBuf other("GET /x HTTP/1.0\r\n\r\n");
    ReqHttpHdr h;
    // This incomplete parse fixes the buffer start and has to come before the death test on it.
    // Death tests run their statement in a child process, so h goes on to the successful parse
    // below as if the failed call had not happened.
    EXPECT_FALSE(h.parse(buf.data(), 5));
    EXPECT_DEATH(h.parse(other.data(), other.size()), "assertion failed: 'theBufBeg == buf'");
    EXPECT_TRUE(h.parse(buf.data(), buf.size()));
    EXPECT_DEATH(h.parse(buf.data(), buf.size()), "assertion failed: 'theSrchState != ssFound'");
}

// What a peer sends never reaches an assertion; what cannot be read keeps its not-given value.
struct HostileCase {
    const char *what;
    std::string field;
    std::string expected; // summary of the header part
};

TEST_F(HttpHdrTest, HostileValuesAreNotRead) {
    const char *const ok = "0c2f1a90.5e3a0b71:00000002";
    // Limits are tried on both sides: 2147483647 is read, 2147483648 gives -1. An invalid first id
    // of X-Xact drops both ids, an invalid second one only itself. A world is taken whole or not
    // at all, so 11/10, a working set larger than its world, leaves -1/0 0. In the last row the
    // literal is in two parts because a 2 right after the NUL would join its octal escape; 17
    // bytes, the NUL and the 2 make 19.
    const HostileCase cases[] = {
        {"an overflowing length", "Content-Length: 99999999999", "-1"},
        {"a length beyond int32", "Content-Length: 2147483648", "-1"},
        {"the largest length", "Content-Length: 2147483647", "2147483647"},
        {"a negative length", "Content-Length: -5", "-1"},
        {"an empty length", "Content-Length:", "-1"},
        {"an overflowing position", "X-Phase-Sync-Pos: 99999999999", "0"},
        {"a counter without secs", "X-Xact: 00000000.00000001:00000002 " + std::string(ok),
         "00000000.00000000:00000000 00000000.00000000:00000000"},
        {"a counter without mix", "X-Xact: 00000001.00000000:00000002",
         "00000000.00000000:00000000 00000000.00000000:00000000"},
        {"an invalid second id", "X-Xact: " + std::string(ok) + " 00000000.00000000:00000003",
         std::string(ok) + " 00000000.00000000:00000000"},
        {"an id beyond int32", "X-Xact: " + std::string(ok) + " 80000000.00000001:00000003",
         std::string(ok) + " 00000000.00000000:00000000"},
        {"a world", "X-Rem-World: " + std::string(ok) + " 5/10 3", std::string(ok) + " 5/10 3"},
        {"a world without a counter", "X-Rem-World: 0c2f1a90.5e3a0b71:00000000 5/10 3",
         "00000000.00000000:00000000 -1/0 0"},
        {"a world smaller than its working set", "X-Rem-World: " + std::string(ok) + " 11/10 3",
         "00000000.00000000:00000000 -1/0 0"},
        {"a world size beyond int32", "X-Rem-World: " + std::string(ok) + " 5/2147483648 3",
         "00000000.00000000:00000000 -1/0 0"},
        {"a target beyond 32 bits", "X-Target: 4294967296", "<none>/-1:-1"},
        {"a dotted part beyond 255", "X-Target: 10.256.0.1:80", "<none>/-1:-1"},
        {"a port beyond 65535", "X-Target: 10.0.0.1:65536", "<none>/-1:-1"},
        {"a port that is no number", "X-Target: 10.0.0.1:http", "<none>/-1:-1"},
        {"no host", "X-Target: :80", "<none>/-1:-1"},
        {"a short date", "Date: Sun, 06 Nov 1994", "-1"},
        {"a date without digits", "Date: Sunday,                         ", "-1"},
        {"high bytes in a name", "\xc3\x89tag: \xff\xfe", ""},
        {"a NUL in a value",
         std::string("Content-Length: 1\0"
                     "2",
                     19),
         "1"},
    };
    for (const HostileCase &c : cases) {
        const std::string bytes = "HTTP/1.0 200 OK\r\n" + c.field + "\r\n\r\n";
        RepHttpHdr h;
        ASSERT_TRUE(MsgBuf(bytes).parse(h)) << c.what;
        std::ostringstream os;
        // The start of the field name picks the members to print. A field that matches no branch,
        // like the one with high bytes, prints nothing, so for it the test shows only that the
        // parse succeeds.
        if (c.field.compare(0, 7, "Content") == 0)
            os << h.theContSize;
        else if (c.field.compare(0, 7, "X-Phase") == 0)
            os << h.thePhaseSyncPos;
        else if (c.field.compare(0, 6, "X-Xact") == 0)
            os << h.theXactGroupId << ' ' << h.theXactId;
        else if (c.field.compare(0, 8, "X-Target") == 0)
            os << h.theTarget.host() << '/' << h.theTarget.addrN() << ':' << h.theTarget.port();
        else if (c.field.compare(0, 11, "X-Rem-World") == 0)
            os << h.theRemWorld;
        else if (c.field.compare(0, 4, "Date") == 0)
            os << h.theDate.tv_sec;
        EXPECT_EQ(c.expected, os.str()) << c.what;
    }
}

// An empty last value must not take the digits of the body after the header.
TEST_F(HttpHdrTest, AValueEndsWithTheHeader) {
    // The header is 17 + 17 + 2 = 36 bytes. A number reader that skips white space, as strtol()
    // does, would run over the line ends and take 42 from the body.
    const MsgBuf buf("HTTP/1.0 200 OK\r\nContent-Length:\r\n\r\n42");
    RepHttpHdr h;
    ASSERT_TRUE(buf.parse(h));
    EXPECT_EQ(36, h.theHdrSize);
    EXPECT_EQ(-1, h.theContSize);
}

TEST_F(HttpHdrTest, APhaseSyncPosThatCannotBeReadIsZero) {
    RepHttpHdr h;
    ASSERT_TRUE(MsgBuf("HTTP/1.0 200 OK\r\nX-Phase-Sync-Pos: soon\r\n\r\n").parse(h));
    EXPECT_EQ(0, h.thePhaseSyncPos);
    // After reset() a missing field gives -1, which tells it apart from the unreadable one above.
    h.reset();
    ASSERT_TRUE(MsgBuf("HTTP/1.0 200 OK\r\n\r\n").parse(h));
    EXPECT_EQ(-1, h.thePhaseSyncPos);
}

// the summary that the sample log keeps, word by word
TEST_F(HttpHdrTest, StoreWritesTheSummary) {
    const std::string date = "Sun, 06 Nov 1994 08:49:37 GMT";
    ReqHttpHdr req;
    ASSERT_TRUE(MsgBuf("GET /w0c2f1a90.5e3a0b71:00000002/t03/_0000012c HTTP/1.0\r\n"
                       "Host: 10.0.0.2:8080\r\n"
                       "Date: " +
                       date +
                       "\r\n"
                       "Content-Length: 5\r\n" +
                       xactLine() +
                       "X-Target: 10.0.0.3:9090\r\n"
                       "If-Modified-Since: " +
                       date +
                       "\r\n"
                       "Connection: keep-alive\r\n\r\n")
                    .parse(req));
    const int32_t target = static_cast<int32_t>(htonl(0x0a000003));
    // The request line has only a path, so the host and port stored with the URI come from the
    // Host field, while X-Target gives the target.
    const int32_t host = static_cast<int32_t>(htonl(0x0a000002));
    const int32_t secs = 0x0c2f1a90;
    const int32_t mix = 0x5e3a0b71;
    // 1.0 as mantissa and exponent
    const std::vector<int32_t> common = {
        req.theHdrSize, TheDateSecs, 5,          secs, mix, 2, secs, mix, 10,
        target,         9090,        1073741823, 1,    2};
    // The version 1.0 is 0.5 * 2^1, and 0.5 times 2147483647, cut to a whole number, is
    // 1073741823. Between the common words and this tail stands theCachable as a single byte, not
    // a word.
    std::vector<int32_t> reqTail = {host, 8080, secs, mix, 2, -1, 0x12c, 3, -1, 0, TheDateSecs};
    EXPECT_EQ(words(common) + std::string(1, '\1') + words(reqTail), payloadOf(req));

    RepHttpHdr rep;
    ASSERT_TRUE(MsgBuf("HTTP/1.0 304 Not Modified\r\n"
                       "Last-Modified: " +
                       date +
                       "\r\n"
                       "Pragma: no-cache\r\n"
                       "X-Target: origin.example:81\r\n\r\n")
                    .parse(rep));
    // Without their fields the date and the size are -1 and both ids are zero. The target is a
    // name and not a dotted address, so its address word is -1 while port 81 is kept.
    const std::vector<int32_t> repHead = {rep.theHdrSize, -1, -1, 0, 0, 0, 0, 0, 0, -1, 81,
                                          1073741823,     1,  1};
    const std::vector<int32_t> repTail = {304, TheDateSecs, -1};
    EXPECT_EQ(words(repHead) + std::string(1, '\0') + words(repTail), payloadOf(rep));
}

} // namespace
