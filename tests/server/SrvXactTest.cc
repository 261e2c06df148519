// Server transactions end to end over loopback: the replies byte for byte, the checks
// that refuse a request, persistence and pipelining, and the rules replies follow.
#include "server/SrvXact.h"

#include "runtime/ErrorCatalogue.h"
#include "runtime/globals.h"
#include "server/SrvOpts.h"
#include "support/runtime/ErrorLog.h"
#include "support/server/SrvTestUtil.h"
#include "xstd/ConstDistr.h"
#include "xstd/UnifDistr.h"

#include <linux/tcp.h>
#include <unistd.h>

#include <regex>
#include <sstream>

namespace {

// Both ports stay zero until CfgText runs, so requests and expected texts that name an address can
// only be built once the suite is set up.
int PortA = 0; // two content kinds, persistent connections
int PortB = 0; // redirects

// Picks the ports as a side effect of building the text, so the configuration and the requests
// agree on the addresses. The order in contents matters: cLm is type t01 and cPlain is t02 in
// request paths. Their constant sizes, 100 and 50 bytes, let a test tell from Content-Length which
// kind was served.
std::string CfgText() {
    PortA = FreePort();
    // Draws again until the ports differ, because SA and SB each need their own address on the
    // same loopback interface.
    do
        PortB = FreePort();
    while (PortB == PortA);
    return "Content cLm = { kind = \"lm\"; mime = { type = \"text/plain\"; };\n"
           "  size = const(100Byte); cachable = 100%;\n"
           "  obj_life_cycle = { birthday = const(0sec); length = const(1day); variance = 0%;\n"
           "    with_lmt = 100%; expires = [ now + const(1hour) ]; }; };\n"
           "Content cPlain = { kind = \"plain\"; size = const(50Byte); };\n"
           "Server SA = { kind = \"sa\"; contents = [ cLm, cPlain ];\n"
           "  addresses = [ '127.0.0.1:" +
           std::to_string(PortA) +
           "' ]; pconn_use_lmt = const(3); };\n"
           "Server SB = { kind = \"sb\"; contents = [ cLm ]; rep_types = [ \"302 Found\" ];\n"
           "  pop_model = { pop_distr = popUnif(); };\n"
           "  addresses = [ '127.0.0.1:" +
           std::to_string(PortB) +
           "' ]; };\n"
           "use(SA, SB);\n";
}

// the path of name n of type t in world 00000001.00000002:00000003
std::string Path(const int type, const int name) {
    // Path(1, 9) ends in /t01/_00000009, 42 characters in all. Even a type of eight hex digits
    // gives 48, so 64 bytes hold any result and its terminator.
    char buf[64];
    snprintf(buf, sizeof(buf), "/w00000001.00000002:00000003/t%02x/_%08x", type, name);
    return buf;
}

// Each line in fields must bring its own CRLF, since the empty line that ends the header is
// appended right after it. Host and X-Target get the same address; a test that needs one of them
// missing or different writes the request by hand.
std::string Req(const std::string &path, const int port, const std::string &fields = "") {
    const std::string addr = "127.0.0.1:" + std::to_string(port);
    return "GET " + path + " HTTP/1.0\r\nHost: " + addr + "\r\nX-Target: " + addr + "\r\n" +
           fields + "\r\n";
}

struct Reply {
    // Keeps the CRLF of its last header line, so a search for a whole line with its CRLF also
    // finds the last one.
    std::string hdr; // without the empty line
    std::string body;
};

// the complete replies in the bytes
std::vector<Reply> Split(const std::string &bytes) {
    std::vector<Reply> replies;
    size_t pos = 0;
    // Stops at the first incomplete reply and leaves it out, so the same function serves both for
    // polling a growing buffer and for checking the final bytes.
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n\r\n", pos);
        if (end == std::string::npos)
            break;
        Reply r;
        // The match begins at the CRLF that closes the last header line; the added 2 keeps that
        // CRLF and drops the one of the empty line.
        r.hdr = bytes.substr(pos, end + 2 - pos);
        const size_t cl = r.hdr.find("Content-Length: ");
        // "Content-Length: " is 16 characters long, and stoul stops at the CR after the digits. A
        // reply without the field, such as a 304, counts as having no body.
        const size_t len = cl == std::string::npos ? 0 : std::stoul(r.hdr.substr(cl + 16));
        // The 4 covers both CRLFs of the separator. With end at 200 and a length of 100, the reply
        // is complete once 304 bytes have arrived, and the next one starts at offset 304.
        if (bytes.size() < end + 4 + len)
            break;
        r.body = bytes.substr(end + 4, len);
        replies.push_back(r);
        pos = end + 4 + len;
    }
    return replies;
}

// The condition for waitFor: it splits everything received so far on each call, so n counts from
// the start of the connection. More than n replies also satisfy it, which is why the tests check
// the exact count afterwards.
std::function<bool(const std::string &)> Replies(const size_t n) {
    return [n](const std::string &got) { return Split(got).size() >= n; };
}

// Replaces the value of the three date fields so that headers can be compared as text. A date in
// another form, say with a one-digit day, is left as it is and makes the comparison fail.
std::string Normal(const std::string &hdr) {
    static const std::regex date("(Date|Expires|Last-Modified): [A-Z][a-z]{2}, [0-9]{2} "
                                 "[A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} GMT");
    return std::regex_replace(hdr, date, "$1: <date>");
}

// {A} and {GID} stand for server A's address and this program's group
std::string Expected(std::string text) {
    const std::string a = "127.0.0.1:" + std::to_string(PortA);
    // Searches from the start after each replacement and ends when no placeholder is left; this
    // needs a replacement that does not itself contain the placeholder. The 3 and the 5 below are
    // the lengths of {A} and {GID}.
    for (size_t p; (p = text.find("{A}")) != std::string::npos;)
        text.replace(p, 3, a);
    for (size_t p; (p = text.find("{GID}")) != std::string::npos;)
        text.replace(p, 5, TheGroupId.str().cstr());
    return text;
}

// All tests of this suite share one environment, so what the servers learn from one request is
// still there for the next. Tests that depend on such state use worlds or groups of their own, or
// rely on their order.
class SrvXactTest : public testing::Test {
protected:
    // The argument is evaluated before the constructor runs, so the ports are chosen by the time
    // the environment sees the configuration.
    static void SetUpTestSuite() { TheEnv = new SrvEnv(CfgText()); }
    static void TearDownTestSuite() {
        delete TheEnv;
        TheEnv = nullptr;
    }

    static SrvEnv *TheEnv;
};

SrvEnv *SrvXactTest::TheEnv = nullptr;

// The reply to a cLm object, in the exact order the fields are sent. %CONN% and %XACT% mark the
// places of the two optional lines, which LmReply fills in or removes.
const char *const TheLmHdrs = "Cache-Control: public\r\n"
                              "Date: <date>\r\n"
                              "%CONN%"
                              "Expires: <date>\r\n"
                              "Last-Modified: <date>\r\n"
                              "Content-Length: 100\r\n"
                              "Content-Type: text/plain\r\n"
                              "X-Target: {A}\r\n"
                              "%XACT%"
                              "X-Phase-Sync-Pos: -1\r\n";

// Fills the optional lines first and calls Expected last, because the X-Xact line brings in a
// {GID} of its own.
std::string LmReply(const bool keep, const bool xact) {
    std::string text = std::string("HTTP/1.0 200 OK\r\n") + TheLmHdrs;
    text.replace(text.find("%CONN%"), 6, keep ? "Connection: keep-alive\r\n" : "");
    // The echoed counter is 7fffffff minus the one sent: the request's 00000002 comes back as
    // 7ffffffd. The middle part returns unchanged, while the group is this program's own.
    text.replace(text.find("%XACT%"), 6,
                 xact ? "X-Xact: {GID} 0000000a.0000000b:7ffffffd\r\n" : "");
    return Expected(text);
}

// Compares whole headers, so a field that is added, lost or moved fails the row.
TEST_F(SrvXactTest, GoldenReplies) {
    const std::string xact = "X-Xact: 00000001.00000002:00000003 0000000a.0000000b:00000002\r\n";
    const std::string keep = "Connection: keep-alive\r\n";
    struct Row {
        const char *name;
        std::string request;
        std::string reply;
        size_t bodySize;
        // Whether the server ends the connection after the reply. In these rows it does so unless
        // the request asks for keep-alive.
        bool closes;
    } rows[] = {
        {"cachable with times, echo and keep-alive", Req(Path(1, 1), PortA, xact + keep),
         LmReply(true, true), 100, false},
        {"cachable with times", Req(Path(1, 3), PortA), LmReply(false, false), 100, true},
        {"uncachable without times", Req(Path(2, 1), PortA),
         Expected("HTTP/1.0 200 OK\r\n"
                  "Cache-Control: private,no-cache\r\n"
                  "Pragma: no-cache\r\n"
                  "Date: <date>\r\n"
                  "Content-Length: 50\r\n"
                  "X-Target: {A}\r\n"
                  "X-Phase-Sync-Pos: -1\r\n"),
         50, true},
        {"not modified since a later time",
         Req(Path(1, 1), PortA, "If-Modified-Since: Thu, 01 Jan 2037 00:00:00 GMT\r\n"),
         "HTTP/1.0 304 Not Modified\r\nDate: <date>\r\nExpires: <date>\r\n", 0, true},
        {"modified since an earlier time",
         Req(Path(1, 1), PortA, "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"),
         LmReply(false, false), 100, true},
        {"health check", "GET /health HTTP/1.0\r\n\r\n", LmReply(false, false), 100, true},
        {"health check with a foreign host",
         "GET /health HTTP/1.0\r\nHost: foreign.test:80\r\n\r\n", LmReply(false, false), 100, true},
        {"HTTP/1.1 request of a caching proxy",
         "GET " + Path(2, 7) + " HTTP/1.1\r\nX-Target: 127.0.0.1:" + std::to_string(PortA) +
             "\r\nVia: 1.0 bench (squid/5.7)\r\nX-Forwarded-For: 127.0.0.1\r\n"
             "Cache-Control: max-age=259200\r\nConnection: keep-alive\r\nHost: 127.0.0.1:" +
             std::to_string(PortA) + "\r\n\r\n",
         Expected("HTTP/1.0 200 OK\r\n"
                  "Cache-Control: private,no-cache\r\n"
                  "Pragma: no-cache\r\n"
                  "Date: <date>\r\n"
                  "Connection: keep-alive\r\n"
                  "Content-Length: 50\r\n"
                  "X-Target: {A}\r\n"
                  "X-Phase-Sync-Pos: -1\r\n"),
         50, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ErrorLog errors;
        // A new connection for each row, so the use limit of three never comes into play here.
        TestClient client(PortA);
        client.send(row.request);
        ASSERT_TRUE(client.waitFor(Replies(1)));
        const std::vector<Reply> replies = Split(client.got());
        ASSERT_EQ(replies.size(), 1u) << client.got();
        EXPECT_EQ(Normal(replies[0].hdr), row.reply);
        EXPECT_EQ(replies[0].body.size(), row.bodySize);
        if (row.closes) {
            EXPECT_TRUE(client.waitClosed());
        } else {
            client.close();
            // Gives the server some turns to notice the close, so that an error it would report on
            // the way is logged before the check below and not during the next row.
            for (int i = 0; i < 20; ++i)
                Pump();
        }
        // The 2 is the empty line that Split leaves out of hdr. Equality shows that nothing
        // follows the body, which the count of replies alone would not reveal for a few stray
        // bytes.
        EXPECT_EQ(client.got().size(), replies[0].hdr.size() + 2 + row.bodySize);
        // The message is evaluated only when the check fails, and then there is a first error to
        // show.
        EXPECT_TRUE(errors.errors.empty()) << errors.errors[0];
    }
}

// Asks for one object over two separate connections: its modification time must belong to the
// object and not to the moment of the request.
TEST_F(SrvXactTest, SameObjectSameTimes) {
    std::string lmts[2];
    for (std::string &lmt : lmts) {
        TestClient client(PortA);
        client.send(Req(Path(1, 5), PortA));
        ASSERT_TRUE(client.waitClosed());
        const std::vector<Reply> replies = Split(client.got());
        ASSERT_EQ(replies.size(), 1u);
        const size_t pos = replies[0].hdr.find("Last-Modified: ");
        ASSERT_NE(pos, std::string::npos);
        // Cuts the line before its CR, field name included; the text is compared as it was sent,
        // without parsing the date.
        lmt = replies[0].hdr.substr(pos, replies[0].hdr.find('\r', pos) - pos);
    }
    EXPECT_EQ(lmts[0], lmts[1]);
}

TEST_F(SrvXactTest, PersistentUpToTheUseLimit) {
    TestClient client(PortA);
    const std::string keep = "Connection: keep-alive\r\n";
    // SA's pconn_use_lmt is 3: replies one and two offer keep-alive, the third does not although
    // the request asks for it. The received bytes add up over the loop, so turn i waits for i
    // replies.
    for (int i = 1; i <= 3; ++i) {
        client.send(Req(Path(1, i), PortA, keep));
        ASSERT_TRUE(client.waitFor(Replies(i)));
        const std::vector<Reply> replies = Split(client.got());
        ASSERT_EQ(replies.size(), static_cast<size_t>(i));
        // the third use is the last that pconn_use_lmt allows
        EXPECT_EQ(replies.back().hdr.find("Connection: keep-alive") != std::string::npos, i < 3);
    }
    EXPECT_TRUE(client.waitClosed());
}

// segments the client's side of the connection has received
uint32_t SegsIn(const TestClient &client) {
    tcp_info info{};
    socklen_t len = sizeof(info);
    // If the call fails, the test is marked as failed and the zeroed structure makes the result 0.
    EXPECT_EQ(::getsockopt(client.fd(), IPPROTO_TCP, TCP_INFO, &info, &len), 0);
    return info.tcpi_segs_in;
}

// whether everything the client sent is acknowledged within a second, the server idle
bool Acked(const TestClient &client) {
    // Up to a thousand looks, a millisecond apart. The loop gives the server no turn: the kernel
    // acknowledges the data by itself, so the request can be acknowledged while the reply is still
    // unwritten.
    for (int i = 0; i < 1000; ++i) {
        tcp_info info{};
        socklen_t len = sizeof(info);
        if (::getsockopt(client.fd(), IPPROTO_TCP, TCP_INFO, &info, &len) == 0 &&
            info.tcpi_unacked == 0)
            return true;
        ::usleep(1000);
    }
    return false;
}

TEST_F(SrvXactTest, TheLastReplyOfAConnectionCarriesItsFin) {
    const std::string keep = "Connection: keep-alive\r\n";
    const struct {
        const char *name;
        // With a limit of 3, two kept replies make the next request the last one, even though it
        // asks for keep-alive itself.
        int keptBefore; // replies on the connection before the last
        std::string fields;
    } cases[] = {{"a request without keep-alive", 0, ""},
                 {"the use limit's last request", 2, keep}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestClient client(PortA);
        for (int i = 1; i <= c.keptBefore; ++i) {
            client.send(Req(Path(1, i), PortA, keep));
            ASSERT_TRUE(client.waitFor(Replies(i)));
        }
        client.send(Req(Path(1, 7), PortA, c.fields));
        // The acknowledgement of the request is a received segment too. It has to arrive before
        // the count is taken, or it would be added to the reply's and the difference would be 2.
        ASSERT_TRUE(Acked(client));
        const uint32_t before = SegsIn(client);
        // Only now does the server get to answer, so every segment from here on belongs to the
        // reply or the close.
        ASSERT_TRUE(client.waitClosed());
        EXPECT_EQ(Split(client.got()).size(), static_cast<size_t>(c.keptBefore + 1));
        // A FIN sent apart from the data would make the difference 2.
        EXPECT_EQ(SegsIn(client) - before, 1u) << "the reply and the FIN in one segment";
    }
}

TEST_F(SrvXactTest, TwoPipelinedRequestsInOneRead) {
    ErrorLog errors;
    TestClient client(PortA);
    // Both requests go out in one send. Only the first asks for keep-alive, so the server has to
    // answer the second, already waiting, before it closes.
    client.send(Req(Path(1, 9), PortA, "Connection: keep-alive\r\n") + Req(Path(2, 9), PortA));
    ASSERT_TRUE(client.waitClosed());
    const std::vector<Reply> replies = Split(client.got());
    ASSERT_EQ(replies.size(), 2u) << client.got();
    // each checked against its own path: the kinds differ
    EXPECT_NE(replies[0].hdr.find("Content-Length: 100"), std::string::npos);
    EXPECT_NE(replies[0].hdr.find("Connection: keep-alive"), std::string::npos);
    EXPECT_NE(replies[1].hdr.find("Content-Length: 50"), std::string::npos);
    EXPECT_EQ(replies[1].hdr.find("Connection:"), std::string::npos);
    EXPECT_TRUE(errors.errors.empty());
}

// Each row breaks one rule and expects the connection to close without a single reply byte. The
// nearly correct path has seven digits in its name where the object's own path has eight,
// _00000001. Type 3 is refused because SA has just two kinds.
TEST_F(SrvXactTest, RequestChecks) {
    const std::string a = "127.0.0.1:" + std::to_string(PortA);
    struct Row {
        const char *name;
        std::string request;
        Error error;
        // Whether the client shuts down its sending side after the request. An unfinished header
        // is an error only once no more input can come; until then the server would go on waiting.
        bool endWrites;
    } rows[] = {
        {"path outside the URL space", Req("/index.html", PortA), errForeignReq, false},
        {"name zero", Req(Path(1, 0), PortA), errForeignReq, false},
        {"not a GET",
         "POST " + Path(1, 1) + " HTTP/1.0\r\nHost: " + a + "\r\nX-Target: " + a + "\r\n\r\n",
         errForeignReq, false},
        {"no host", "GET " + Path(1, 1) + " HTTP/1.0\r\nX-Target: " + a + "\r\n\r\n", errNoHostName,
         false},
        {"foreign host",
         "GET " + Path(1, 1) + " HTTP/1.0\r\nHost: foreign.test:80\r\nX-Target: " + a + "\r\n\r\n",
         errForeignHostName, false},
        {"no target", "GET " + Path(1, 1) + " HTTP/1.0\r\nHost: " + a + "\r\n\r\n", errNoTarget,
         false},
        {"kind the server does not have", Req(Path(3, 1), PortA), errMisdirRequest, false},
        {"path the object does not give", Req("/w00000001.00000002:00000003/t01/_0000001", PortA),
         errMisdirRequest, false},
        {"header without its end", "GET " + Path(1, 1) + " HTTP/1.0\r\nHost: " + a + "\r\n",
         errPrematureEoh, true},
        {"header beyond the buffer",
         "GET " + Path(1, 1) + " HTTP/1.0\r\nX-Pad: " + std::string(17000, 'x') + "\r\n\r\n",
         errHugeHdr, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ErrorLog errors;
        TestClient client(PortA);
        client.send(row.request);
        if (row.endWrites)
            client.endWrites();
        ASSERT_TRUE(client.waitClosed());
        EXPECT_EQ(client.got(), "");
        // Has to stop the row when the log is empty, since the next line reads its first element.
        // Only the first error is compared; later ones are allowed.
        ASSERT_FALSE(errors.errors.empty());
        EXPECT_EQ(errors.errors[0], row.error);
    }
}

// The path names no kind, yet the reply must be the complete one of cLm, the first entry in SA's
// contents.
TEST_F(SrvXactTest, IgnoredUrlsGetTheFirstKind) {
    ASSERT_TRUE(TheSrvOpts->ignUrls.parse("ign_urls", "on"));
    TestClient client(PortA);
    client.send(Req("/index.html", PortA));
    // The result is kept and asserted only after the option is off again. A failed ASSERT returns
    // at once and would leave the option on for the tests that follow.
    const bool done = client.waitClosed();
    ASSERT_TRUE(TheSrvOpts->ignUrls.parse("ign_urls", "off"));
    ASSERT_TRUE(done);
    const std::vector<Reply> replies = Split(client.got());
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(Normal(replies[0].hdr), LmReply(false, false));
}

// in this order: the world of the viserv is empty until a request names one
TEST_F(SrvXactTest, RedirectsToAnObjectOfTheRequestedWorld) {
    {
        // The inner block ends this log and connection before the second request, so the expected
        // error does not show up in the second log.
        ErrorLog errors;
        TestClient client(PortB);
        client.send(Req(Path(1, 2), PortB));
        ASSERT_TRUE(client.waitClosed());
        const std::vector<Reply> replies = Split(client.got());
        ASSERT_EQ(replies.size(), 1u);
        // nothing to redirect to yet: the object itself
        EXPECT_EQ(replies[0].hdr.rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
        ASSERT_EQ(errors.errors.size(), 1u);
        EXPECT_EQ(errors.errors[0], errRedirGen);
    }
    ErrorLog errors;
    TestClient client(PortB);
    // The header gives the world's size as 5, which is why the expected Location ends in a name
    // from 1 to 5.
    client.send(Req(Path(1, 2), PortB,
                    "X-Loc-World: 00000001.00000002:00000003 -1/5 0\r\n"
                    "X-Xact: 00000001.00000002:00000003 0000000a.0000000b:00000002\r\n"));
    ASSERT_TRUE(client.waitClosed());
    const std::vector<Reply> replies = Split(client.got());
    ASSERT_EQ(replies.size(), 1u) << client.got();
    // The match results hold iterators into this string, so it must be a reference to one that
    // outlives them and not a temporary.
    const std::string &hdr = replies[0].hdr;
    std::smatch m;
    // no Cache-Control, Content-Type, X-Target, X-Xact or X-Phase-Sync-Pos
    ASSERT_TRUE(std::regex_match(
        hdr, m,
        std::regex("HTTP/1.0 302 Found\r\nDate: [^\r]+ GMT\r\nExpires: [^\r]+ GMT\r\n"
                   "Location: (http://127.0.0.1:[0-9]+/w00000001.00000002:00000003/t01/"
                   "_0000000[1-5])\r\nContent-Length: ([0-9]+)\r\n")))
        << hdr;
    const std::string url = m[1];
    // "please go to " is 13 characters long, and the URL makes up the rest of the body.
    EXPECT_EQ(std::stoul(m[2]), 13 + url.size());
    EXPECT_EQ(replies[0].body, "please go to " + url);
    EXPECT_TRUE(errors.errors.empty());
}

// a redirect naming the requested object would be followed for as long as it is cached
TEST_F(SrvXactTest, ARedirectNeverNamesTheRequestedObject) {
    // Every case has a world of its own, so the size given by one does not affect another. In the
    // world of two, both names are requested in turn, so the rule is tested at either end of the
    // range.
    const struct {
        const char *world;
        int size;
        int name;
    } cases[] = {
        {"00000007.00000008:00000001", 1, 1},
        {"00000007.00000008:00000002", 2, 1},
        {"00000007.00000008:00000003", 2, 2},
        {"00000007.00000008:00000004", 5, 3},
    };
    for (const auto &c : cases) {
        char path[64];
        snprintf(path, sizeof(path), "/w%s/t01/_%08x", c.world, c.name);
        SCOPED_TRACE(path);
        const std::string self =
            "Location: http://127.0.0.1:" + std::to_string(PortB) + path + "\r\n";
        const std::string fields = "X-Loc-World: " + std::string(c.world) + " -1/" +
                                   std::to_string(c.size) +
                                   " 0\r\nX-Xact: 00000001.00000002:00000003 "
                                   "0000000a.0000000b:00000002\r\n";
        // The target is drawn by popularity, so one try proves little. A uniform draw from two
        // names would pick the requested one half the time and would pass all twenty tries about
        // once in a million.
        for (int i = 0; i < 20; ++i) {
            ErrorLog errors;
            TestClient client(PortB);
            client.send(Req(path, PortB, fields));
            ASSERT_TRUE(client.waitClosed());
            const std::vector<Reply> replies = Split(client.got());
            ASSERT_EQ(replies.size(), 1u) << client.got();
            const std::string &hdr = replies[0].hdr;
            EXPECT_EQ(hdr.find(self), std::string::npos) << hdr;
            // a world of one object has no other to name, unless another world can repeat
            if (hdr.rfind("HTTP/1.0 302 Found\r\n", 0) == 0)
                continue;
            // Reached only by replies other than a redirect: these are allowed just for the world
            // of one object, and each must have logged exactly one errRedirGen.
            EXPECT_EQ(c.size, 1) << hdr;
            EXPECT_EQ(errors.errors, std::vector<Error>{errRedirGen});
        }
    }
}

// The rows build on each other and must run in order. The first group reports 4, so 4 is shown;
// the second reports 2, which is lower; when it moves on to 7, the first group's 4 is the lowest
// again.
TEST_F(SrvXactTest, RepliesShowTheSlowestGroupsPosition) {
    const std::string a = "127.0.0.1:" + std::to_string(PortA);
    struct Row {
        const char *group;
        int32_t pos;
        int32_t shown;
    } rows[] = {
        {"00000005.00000006:00000001", 4, 4},
        {"00000005.00000006:00000003", 2, 2},
        {"00000005.00000006:00000003", 7, 4},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.group);
        TestClient client(PortA);
        client.send(Req(Path(2, 3), PortA,
                        "X-Xact: " + std::string(row.group) +
                            " 0000000a.0000000b:00000004\r\nX-Phase-Sync-Pos: " +
                            std::to_string(row.pos) + "\r\n"));
        ASSERT_TRUE(client.waitClosed());
        const std::vector<Reply> replies = Split(client.got());
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_NE(replies[0].hdr.find("X-Phase-Sync-Pos: " + std::to_string(row.shown) + "\r\n"),
                  std::string::npos)
            << replies[0].hdr;
    }
}

// The object counts as not modified when the time asked about is equal to or later than its
// modification time, and both are set. Time() means not set and never matches, while Time(0, 0) is
// a real time, as the last row shows.
TEST(SrvXactRulesTest, NotModified) {
    struct Row {
        Time ims;
        Time lmt;
        bool notModified;
    } rows[] = {
        {Time(100, 0), Time(100, 0), true},  // equal times
        {Time(101, 0), Time(100, 0), true},  // asked about a later time
        {Time(99, 0), Time(100, 0), false},  // one second earlier
        {Time(100, 5), Time(100, 6), false}, // microseconds count
        {Time(100, 6), Time(100, 5), true},  {Time(), Time(100, 0), false}, // no If-Modified-Since
        {Time(100, 0), Time(), false},                                      // no modification time
        {Time(0, 0), Time(0, 0), true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.ims << " vs " << row.lmt);
        EXPECT_EQ(SrvXact::NotModified(row.ims, row.lmt), row.notModified);
    }
}

// A size is rounded up to a whole byte, so 3.2 gives 4; negative values become 0, and large ones
// stop at 2147381247. That cap also covers 2147483648, one more than an int32_t can hold.
TEST(SrvXactRulesTest, BodySize) {
    struct Row {
        double trial;
        int32_t size;
    } rows[] = {
        {3.2, 4},
        {4.0, 4},
        {0.0, 0},
        {-5.5, 0},
        {2147381247.0, 2147381247},
        {2147483648.0, 2147381247},
        {1e12, 2147381247},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.trial);
        // A constant distribution gives the same value for any seed, so the 12345 below has no
        // influence on the result.
        ConstDistr distr(row.trial);
        EXPECT_EQ(SrvXact::BodySize(distr, 12345), row.size);
    }
}

TEST(SrvXactRulesTest, BodySizeFollowsTheSeed) {
    UnifDistr distr(nullptr, 0, 1e6);
    const int32_t first = SrvXact::BodySize(distr, 77);
    // Moves the distribution on between two calls with the same seed: the size must depend on the
    // seed alone, so that an object keeps its size however many draws lie between its requests.
    distr.trial();
    EXPECT_EQ(SrvXact::BodySize(distr, 77), first);
    EXPECT_NE(SrvXact::BodySize(distr, 78), first);
}

// The echoed counter is 0x7FFFFFFF minus the original, so 0x40000000 gives 0x3FFFFFFF and the
// largest counter gives 0. Doing it twice gives the original back.
TEST(SrvXactRulesTest, EchoedXactIdComplementsTheCounter) {
    struct Row {
        int32_t cnt;
        int32_t echo;
    } rows[] = {
        {2, 0x7FFFFFFD},
        {0x7FFFFFFF, 0},
        {1, 0x7FFFFFFE},
        {0x40000000, 0x3FFFFFFF},
    };
    for (const Row &row : rows) {
        // The first two words, 0x11 and 0x22, must come back untouched; only the counter changes.
        const UniqId echo = SrvXact::EchoXactId(UniqId(0x11, 0x22, row.cnt));
        EXPECT_EQ(echo, UniqId(0x11, 0x22, row.echo)) << row.cnt;
    }
}

} // namespace
