#include "runtime/ReqHttpHdr.h"
#include "HttpTestUtil.h"
#include "runtime/RepHttpHdr.h"
#include "runtime/oid2Url.h"
#include "xstd/Clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <sstream>
#include <string>

namespace {

class ReqHttpHdrTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, not before each test. The reply header is configured as well
    // because the Location test parses one.
    static void SetUpTestSuite() {
        ReqHttpHdr::Configure();
        RepHttpHdr::Configure();
    }
};

// Turns an unset String into visible text, so a missing host shows up as a failed comparison and
// no null pointer reaches std::string.
std::string text(const String &s) {
    return s ? s.cstr() : "<none>";
}

// The same world that the URIs below spell as w0c2f1a90.5e3a0b71:00000002.
const UniqId TheWorld(0x0c2f1a90, 0x5e3a0b71, 2);

struct UriCase {
    const char *uri;
    // True when the URI lacks a world, a type or a name that can be read.
    bool foreign;
    UniqId world;
    int32_t type;
    int32_t name;
    const char *host; // as text, or null for none
    // The value -1 also turns the address check off for that case.
    int32_t addr;     // host order, -1 for none
    int port;
    const char *path;
};

TEST_F(ReqHttpHdrTest, UrisGiveTheirObjectAndHost) {
    // The numbers in a path are hexadecimal: t03 is type 3 and _0000012c is name 300. Parts that
    // cannot be read keep their unset values, -1 for type and name, while the others are still
    // filled in. A URL with a host but no port gets port 80; a bare path leaves the port at -1.
    const UriCase cases[] = {
        {"/w0c2f1a90.5e3a0b71:00000002/t03/_0000012c HTTP/1.0", false, TheWorld, 3, 0x12c, nullptr,
         -1, -1, "/w0c2f1a90.5e3a0b71:00000002/t03/_0000012c"},
        {"/img/w0c2f1a90.5e3a0b71:00000002/t03/_0000012c.gif", false, TheWorld, 3, 0x12c, nullptr,
         -1, -1, "/img/w0c2f1a90.5e3a0b71:00000002/t03/_0000012c.gif"},
        // a "w" that starts no identifier is passed over
        {"/www/w0c2f1a90.5e3a0b71:00000002/t01/_00000001", false, TheWorld, 1, 1, nullptr, -1, -1,
         "/www/w0c2f1a90.5e3a0b71:00000002/t01/_00000001"},
        {"http://10.0.0.2:8080/w0c2f1a90.5e3a0b71:00000002/t03/_0000012c HTTP/1.0", false, TheWorld,
         3, 0x12c, nullptr, 0x0a000002, 8080, "/w0c2f1a90.5e3a0b71:00000002/t03/_0000012c"},
        {"http://www.example.com/w0c2f1a90.5e3a0b71:00000002/t03/_0000012c", false, TheWorld, 3,
         0x12c, "www.example.com", -1, 80, "/w0c2f1a90.5e3a0b71:00000002/t03/_0000012c"},
        {"http://example.com HTTP/1.0", true, UniqId(), -1, -1, "example.com", -1, 80, ""},
        {"/index.html HTTP/1.0", true, UniqId(), -1, -1, nullptr, -1, -1, "/index.html"},
        {"/w0c2f1a90.5e3a0b71:00000002/_0000012c", true, TheWorld, -1, 0x12c, nullptr, -1, -1,
         "/w0c2f1a90.5e3a0b71:00000002/_0000012c"},
        // identifiers that no object has are not read
        {"/w00000000.00000000:00000002/t03/_0000012c", true, UniqId(), 3, 0x12c, nullptr, -1, -1,
         "/w00000000.00000000:00000002/t03/_0000012c"},
        {"/w0c2f1a90.5e3a0b71:00000002/t80000000/_0000012c", true, TheWorld, -1, 0x12c, nullptr, -1,
         -1, "/w0c2f1a90.5e3a0b71:00000002/t80000000/_0000012c"},
        // no "//" after the colon: the text is the path, whose first "t" starts no number
        {"http:/x/t01/_01", true, UniqId(), -1, 1, nullptr, -1, -1, "http:/x/t01/_01"},
        {"", true, UniqId(), -1, -1, nullptr, -1, -1, ""},
    };
    for (const UriCase &c : cases) {
        // The buffer has to outlive uri, whose path points into this text instead of holding a
        // copy.
        const MsgBuf buf(c.uri);
        HttpUri uri;
        const char *const end = ReqHttpHdr::parseUri(buf.data(), buf.data() + buf.size(), uri);
        EXPECT_EQ(c.foreign, uri.theOid.foreign()) << c.uri;
        EXPECT_EQ(c.world, uri.theOid.world()) << c.uri;
        EXPECT_EQ(c.type, uri.theOid.type()) << c.uri;
        EXPECT_EQ(c.name, uri.theOid.name()) << c.uri;
        EXPECT_EQ(c.port, uri.theHost.port()) << c.uri;
        // A null host means there is no name to compare; the numeric address has its own check
        // below.
        if (c.host) {
            EXPECT_EQ(c.host, text(uri.theHost.host())) << c.uri;
        }
        if (c.addr != -1) {
            EXPECT_EQ(static_cast<int32_t>(htonl(c.addr)), uri.theHost.addrN()) << c.uri;
        }
        // The path is not terminated, since " HTTP/1.0" may follow it, so the string is built with
        // its length.
        EXPECT_EQ(std::string(c.path), std::string(uri.thePathBuf, uri.thePathLen)) << c.uri;
        // The parser returns where the path ends, which is the space before the version or the end
        // of the text. For a URL with just a host, the path is empty and ends right after the
        // host.
        EXPECT_EQ(uri.thePathBuf + uri.thePathLen, end) << c.uri;
    }
}

// what the programs write as a path, the parser reads back
TEST_F(ReqHttpHdrTest, GeneratedPathsReadBack) {
    // The values cover type 0, which is a real type unlike -1, the largest name, and a type that
    // needs more than two hexadecimal digits.
    const struct {
        int32_t type;
        int32_t name;
    } oids[] = {{0, 1}, {3, 0x12c}, {0x2a, 0x7fffffff}, {0x100, 77}};
    for (const auto &o : oids) {
        ObjId oid;
        oid.world(TheWorld);
        oid.type(o.type);
        oid.name(o.name);
        std::ostringstream os;
        oid2UrlPath(oid, os);
        // The version is added so that the parser has to find the end of the path by itself.
        os << " HTTP/1.0";
        const MsgBuf buf(os.str());
        HttpUri uri;
        ReqHttpHdr::parseUri(buf.data(), buf.data() + buf.size(), uri);
        EXPECT_FALSE(uri.theOid.foreign()) << os.str();
        EXPECT_EQ(TheWorld, uri.theOid.world()) << os.str();
        EXPECT_EQ(o.type, uri.theOid.type()) << os.str();
        EXPECT_EQ(o.name, uri.theOid.name()) << os.str();
        // The 9 is the length of " HTTP/1.0", counting its space.
        EXPECT_EQ(os.str().size() - 9, static_cast<size_t>(uri.thePathLen)) << os.str();
    }
}

TEST_F(ReqHttpHdrTest, TheHostFieldOverridesTheUrlsHost) {
    const MsgBuf buf("GET http://10.0.0.2:8080/w0c2f1a90.5e3a0b71:00000002/t03/_0000012c "
                     "HTTP/1.0\r\nHost: origin.example:9090\r\n\r\n");
    ReqHttpHdr h;
    ASSERT_TRUE(buf.parse(h));
    // The host and port come from the Host field, which is read after the request line. The object
    // id still comes from the URL.
    EXPECT_EQ("origin.example", text(h.theUri.theHost.host()));
    EXPECT_EQ(9090, h.theUri.theHost.port());
    EXPECT_FALSE(h.theUri.theOid.foreign());
}

TEST_F(ReqHttpHdrTest, AnythingButGetLeavesTheUriUnread) {
    const MsgBuf buf("PUT /w0c2f1a90.5e3a0b71:00000002/t03/_0000012c HTTP/1.0\r\n\r\n");
    ReqHttpHdr h;
    ASSERT_TRUE(buf.parse(h));
    EXPECT_EQ(UniqId(), h.theUri.theOid.world());
    // False here says only that no URI was parsed: foreign() starts out false and parseUri() is
    // what sets it. The null path below confirms that the URI was left alone.
    EXPECT_FALSE(h.theUri.theOid.foreign());
    EXPECT_EQ(nullptr, h.theUri.thePathBuf);
}

TEST_F(ReqHttpHdrTest, HealthChecksAreKnownInAnyCase) {
    // The path has to begin with /health, in any case, and may go on after it. A version that
    // cannot be read is -1 and does not make the parse fail.
    const struct {
        const char *line;
        bool health;
        double version;
    } cases[] = {
        {"GET /health HTTP/1.1\r\n\r\n", true, 1.1},
        {"get /HEALTH/x HTTP/1.0\r\n\r\n", true, 1.0},
        {"GET /healt HTTP/1.0\r\n\r\n", false, 1.0},
        {"GET /x/health HTTP/1.0\r\n\r\n", false, 1.0},
        // the version is read past " HTTP/" without looking at it, and needs a dot
        {"GET /health XXXX/1.5\r\n\r\n", true, 1.5},
        {"GET /health HTTP/1\r\n\r\n", true, -1},
        {"GET /health \r\n\r\n", true, -1},
    };
    for (const auto &c : cases) {
        ReqHttpHdr h;
        // The buffer is a temporary that is gone after this statement. The checks below read just
        // a flag and a number, so they don't depend on its text.
        ASSERT_TRUE(MsgBuf(c.line).parse(h)) << c.line;
        EXPECT_EQ(c.health, h.theHealthCheck) << c.line;
        EXPECT_DOUBLE_EQ(c.version, h.theProtoVersion) << c.line;
    }
}

// One address as it appears in a header field, with what should be read from it. The host order
// address counts only when host is null.
struct AddrCase {
    const char *value;
    bool read;
    const char *host; // null: numeric, no host text
    uint32_t addr;    // host order
    int port;
};

TEST_F(ReqHttpHdrTest, AddressesAreReadAsTheyAreWritten) {
    // A value that starts with a digit is read as a number: "1.2" is 1 * 256 + 2 = 0x102, and
    // "3com.example" stops after the 3. At most four parts are used, so "1.2.3.4.5" ignores the
    // last. 4294967295 is the largest 32-bit value and is accepted, while 16777216.1 needs more
    // than 32 bits and is refused. Without a port the result is 80.
    const AddrCase cases[] = {
        {"10.0.0.1:8080\r\n", true, nullptr, 0x0a000001, 8080},
        {"10.0.0.1\r\n", true, nullptr, 0x0a000001, 80},
        // fewer parts fill the address from its right
        {"1.2\r\n", true, nullptr, 0x00000102, 80},
        {"3com.example\r\n", true, nullptr, 3, 80},
        {"origin.example\r\n", true, "origin.example", 0, 80},
        // the line end of the last field and the empty line after it go too
        {"origin.example\r\n\r\n", true, "origin.example", 0, 80},
        {"origin.example\n\n", true, "origin.example", 0, 80},
        {"origin.example \r\n", true, "origin.example ", 0, 80},
        {"origin.example:0x50\r\n", true, "origin.example", 0, 80},
        {"\r\n", false, nullptr, 0, 0},
        {":8080\r\n", false, nullptr, 0, 0},
        {"origin.example:\r\n", false, nullptr, 0, 0},
        {"origin.example:-1\r\n", false, nullptr, 0, 0},
        {"1.2.3.4.5\r\n", true, nullptr, 0x01020304, 80},
        {"4294967295\r\n", true, nullptr, 0xffffffff, 80},
        {"16777216.1\r\n", false, nullptr, 0, 0},
    };
    for (const AddrCase &c : cases) {
        const MsgBuf buf(c.value);
        // Filled in beforehand so that a refused value can be shown to leave the old host in
        // place.
        NetAddr addr(String("before"), 1);
        EXPECT_EQ(c.read, HttpHdr::ParseAddr(buf.data(), buf.data() + buf.size(), addr)) << c.value;
        if (!c.read) {
            EXPECT_EQ("before", text(addr.host())) << c.value;
            continue;
        }
        EXPECT_EQ(c.port, addr.port()) << c.value;
        if (c.host) {
            EXPECT_EQ(c.host, text(addr.host())) << c.value;
        } else {
            // A numeric address leaves no host text, so the "before" from above must be gone.
            EXPECT_FALSE(addr.host()) << c.value;
            EXPECT_EQ(static_cast<int32_t>(htonl(c.addr)), addr.addrN()) << c.value;
        }
    }
}

TEST_F(ReqHttpHdrTest, HostNamesAreNoLongerThanDnsNames) {
    for (const size_t len : {255, 256, 20000}) {
        const MsgBuf buf(std::string(len, 'h') + ":80\r\n");
        NetAddr addr;
        EXPECT_EQ(HttpHdr::ParseAddr(buf.data(), buf.data() + buf.size(), addr), len <= 255) << len;
    }
}

TEST_F(ReqHttpHdrTest, ALocationIsReadAsAUri) {
    const MsgBuf buf("HTTP/1.0 302 Found\r\n"
                     "Location: http://10.0.0.3/w0c2f1a90.5e3a0b71:00000002/t03/_0000012d\r\n"
                     "Content-Length: 70\r\n\r\n");
    RepHttpHdr h;
    ASSERT_TRUE(buf.parse(h));
    EXPECT_TRUE(h.isRedirect());
    // The name differs from the 0x12c used elsewhere, so it can only have come from the Location
    // field.
    EXPECT_EQ(0x12d, h.theLocation.theOid.name());
    EXPECT_FALSE(h.theLocation.theOid.foreign());
    EXPECT_EQ(static_cast<int32_t>(htonl(0x0a000003)), h.theLocation.theHost.addrN());
    // The URL gives no port, so the default applies.
    EXPECT_EQ(80, h.theLocation.theHost.port());
}

TEST_F(ReqHttpHdrTest, RedirectsAndModificationTimes) {
    // Being a 3xx status is not enough: 301 and 304 are not treated as redirects here.
    const struct {
        int status;
        bool redirect;
    } statuses[] = {{300, true},  {301, false}, {302, true},  {303, true},
                    {304, false}, {307, true},  {200, false}, {-1, false}};
    for (const auto &s : statuses) {
        RepHttpHdr h;
        // Set directly, since isRedirect() needs no parsed text.
        h.theStatus = s.status;
        EXPECT_EQ(s.redirect, h.isRedirect()) << s.status;
    }
    RepHttpHdr h;
    Clock::Update(false);
    // With neither time set, lmt() falls back to the clock, which is updated first. The steps
    // below add the sources in rising order of preference: the date replaces the clock, and the
    // modification time replaces the date.
    EXPECT_EQ(TheClock.time(), h.lmt());
    h.theDate = Time(100, 0);
    EXPECT_EQ(Time(100, 0), h.lmt());
    h.theLmt = Time(50, 0);
    // The earlier time wins because of the field it is in, not because of its value.
    EXPECT_EQ(Time(50, 0), h.lmt());
}

} // namespace
