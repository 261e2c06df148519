// Object URLs: the host part and the path layout with and without the kind's prefix and
// extension.
#include "runtime/oid2Url.h"

#include "base/ObjId.h"
#include "runtime/AddrMap.h"
#include "runtime/ContentMgr.h"
#include "runtime/Viserv.h"
#include "support/runtime/ContentTestUtil.h"
#include "xstd/ConstDistr.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

// The kinds below hold its address for as long as the manager uses them, so it has static storage
// like them.
ConstDistr TheSize(1024);

// type ids 1, 2 and 3, in this process's manager
class Oid2UrlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The manager lasts for the whole process, so a second set-up keeps the kinds it finds;
        // adding them again would shift the ids that the expected paths depend on.
        if (TheContentMgr->count() > 0)
            return;
        static FakeContentKindCfg plain, twoPrefixes, image;
        plain.printed = "plain";
        twoPrefixes.printed = "two prefixes";
        twoPrefixes.thePrefixes = {"a/", "b/"};
        twoPrefixes.theExtensions = {""};
        image.printed = "image";
        image.thePrefixes = {"img/"};
        image.theExtensions = {".gif"};
        // The order of this list fixes the type ids: plain is 1, twoPrefixes 2 and image 3.
        // Reordering it would break the tests, which write these ids as numbers.
        for (FakeContentKindCfg *cfg : {&plain, &twoPrefixes, &image}) {
            cfg->theSize = &TheSize;
            TheContentMgr->get(*cfg);
        }
        ASSERT_EQ(TheContentMgr->count(), 3);
    }

    static ObjId Oid(int32_t type, int32_t name) {
        ObjId oid;
        oid.world(UniqId(0x5a000001, 0x12, 0x34));
        oid.type(type);
        oid.name(name);
        return oid;
    }

    static std::string Path(const ObjId &oid) {
        std::ostringstream os;
        oid2UrlPath(oid, os);
        return os.str();
    }
};

// Type and name print in hexadecimal, padded to two and eight digits: 300 is 0x12c and gives
// _0000012c. A type that needs more digits gets them, so 0x1ab gives t1ab and -1 gives tffffffff.
TEST_F(Oid2UrlTest, PathLayout) {
    const struct {
        int32_t type;
        int32_t name;
        const char *path;
    } cases[] = {
        {1, 1, "/w5a000001.00000012:00000034/t01/_00000001"},
        {3, 300, "/img/w5a000001.00000012:00000034/t03/_0000012c.gif"},
        {3, 0x7fffffff, "/img/w5a000001.00000012:00000034/t03/_7fffffff.gif"},
        // ids of no configured kind keep their digits and get neither prefix nor extension
        {0x1ab, 0xabcdef, "/w5a000001.00000012:00000034/t1ab/_00abcdef"},
        {-1, 5, "/w5a000001.00000012:00000034/tffffffff/_00000005"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Path(Oid(c.type, c.name)), c.path) << c.type << ' ' << c.name;
}

TEST_F(Oid2UrlTest, PrefixesAreChosenPerObjectAndEmptyExtensionsAddNothing) {
    int seen[2] = {0, 0};
    for (int32_t name = 1; name <= 64; ++name) {
        const std::string path = Path(Oid(2, name));
        ASSERT_TRUE(path.rfind("/a/w", 0) == 0 || path.rfind("/b/w", 0) == 0) << path;
        // The assertion above has limited path[1] to a or b, so the index is 0 or 1.
        ++seen[path[1] - 'a'];
        // The name part is an underscore and eight digits, so it starts nine characters before the
        // end if nothing follows it.
        EXPECT_EQ(path[path.size() - 9], '_') << path << ": the name ends the path";
        EXPECT_EQ(Path(Oid(2, name)), path) << "the same object, the same prefix";
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

TEST_F(Oid2UrlTest, HostsCarryTheirPortUnlessItIs80) {
    in_addr numeric;
    numeric.s_addr = htonl(0x0a000003);
    const struct {
        NetAddr name;
        const char *host;
    } cases[] = {
        {NetAddr("10.0.0.1", 80), "10.0.0.1"},
        {NetAddr("10.0.0.2", 8080), "10.0.0.2:8080"},
        {NetAddr(numeric, 80), "10.0.0.3"},
        {NetAddr(numeric, 81), "10.0.0.3:81"},
    };
    for (const auto &c : cases) {
        TheAddrMap->add(c.name);
        ObjId oid = Oid(3, 300);
        // The four addresses differ, so the one just added is the last in the map, at count() - 1.
        oid.viserv(Viserv::add(TheAddrMap->count() - 1));
        std::ostringstream os;
        oid2Url(oid, os);
        EXPECT_EQ(os.str(), std::string("http://") + c.host +
                                "/img/w5a000001.00000012:00000034/t03/_0000012c.gif");
    }

    std::ostringstream os;
    ObjId oid = Oid(1, 1);
    oid.viserv(-1);
    oid2Url(oid, os);
    EXPECT_EQ(os.str(), "http://-1/w5a000001.00000012:00000034/t01/_00000001")
        << "an object without a viserv";
}

TEST_F(Oid2UrlTest, StreamKeepsItsFillBaseAndCase) {
    std::ostringstream os;
    os << std::oct << std::uppercase << std::showbase << std::setfill('*');
    oid2UrlPath(Oid(3, 0xab), os);
    // In octal with its base shown, 8 prints as 010, and the width of 5 pads it with two stars. A
    // stream left in hexadecimal or with a zero fill would give other text. The lower-case ab in
    // the path shows that the caller's upper case does not leak in either.
    os << std::setw(5) << 8;
    EXPECT_EQ(os.str(), "/img/w5a000001.00000012:00000034/t03/_000000ab.gif**010");
}

} // namespace
