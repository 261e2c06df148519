/*
 * Checks the object identifier: its default and cleared state, its nine flags, their printed form,
 * the test for a basic cachable miss, and the hash. The flag tests go through one table that pairs
 * each bit with its setter and getter, so an identifier can be built from a plain mask and checked
 * bit by bit. A new flag has to be added to that table before the mask helpers can see it.
 */
#include "base/ObjId.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

namespace {

using FlagSetter = void (ObjId::*)(bool);

// The bits as the flag table lists them, with their setters.
const struct {
    int32_t bit;
    FlagSetter set;
    // Setter and getter share one name, so the type of each field picks the overload when the
    // table below is filled.
    bool (ObjId::*get)() const;
} TheFlags[] = {
    {0x001, &ObjId::rpt, &ObjId::rpt},
    {0x002, &ObjId::foreign, &ObjId::foreign},
    {0x004, &ObjId::chb, &ObjId::chb},
    {0x008, &ObjId::hit, &ObjId::hit},
    {0x010, &ObjId::ims, &ObjId::ims},
    {0x020, &ObjId::reload, &ObjId::reload},
    {0x040, &ObjId::hot, &ObjId::hot},
    {0x080, &ObjId::rediredReq, &ObjId::rediredReq},
    {0x100, &ObjId::repToRedir, &ObjId::repToRedir},
};

ObjId withFlags(const int32_t mask) {
    ObjId oid;
    for (const auto &f : TheFlags)
        (oid.*f.set)((mask & f.bit) != 0);
    return oid;
}

std::string printedFlags(const ObjId &oid) {
    std::ostringstream os;
    oid.printFlags(os);
    return os.str();
}

TEST(ObjIdTest, DefaultIsUnknownObject) {
    const ObjId oid;
    EXPECT_EQ(oid.world(), UniqId());
    EXPECT_EQ(oid.viserv(), -1);
    EXPECT_EQ(oid.type(), -1);
    EXPECT_EQ(oid.name(), -1);
    EXPECT_EQ(oid.target(), -1);
    for (const auto &f : TheFlags)
        EXPECT_FALSE((oid.*f.get)()) << f.bit;
    EXPECT_FALSE(oid.basicCachableMiss());
}

TEST(ObjIdTest, FlagsAreIndependent) {
    for (const auto &f : TheFlags) {
        // All nine flags are set and one is cleared; only that one may then read false, which
        // shows that no setter touches a neighbouring bit.
        ObjId oid = withFlags(0x1FF);
        (oid.*f.set)(false);
        for (const auto &g : TheFlags)
            EXPECT_EQ((oid.*g.get)(), g.bit != f.bit) << f.bit << " " << g.bit;
    }
}

TEST(ObjIdTest, ClearForgetsEverything) {
    ObjId oid = withFlags(0x1FF);
    oid.world(UniqId(7, 1, 2));
    oid.viserv(1);
    oid.type(2);
    oid.name(3);
    oid.target(4);
    oid.clear();
    EXPECT_EQ(oid.world(), UniqId());
    EXPECT_EQ(oid.name(), -1);
    EXPECT_EQ(printedFlags(oid), "basic,");
}

TEST(ObjIdTest, PrintFlags) {
    // The text follows a fixed order of its own, not the bit order. The word basic appears when
    // ims, reload, rediredReq and repToRedir are all clear; rpt, hot and foreign do not prevent
    // it. Thus 0x042 gives hot,foreign,basic, while 0x020 gives just reload. Since hit comes last,
    // it has no comma after it.
    const struct {
        int32_t flags;
        const char *text;
    } cases[] = {
        {0x000, "basic,"},
        {0x004, "basic,chb,"},
        {0x019, "rpt,ims,hit"},
        {0x1FF, "rpt,hot,foreign,ims,reload,rediredReq,repToRedir,chb,hit"},
        {0x042, "hot,foreign,basic,"},
        {0x00C, "basic,chb,hit"},
        {0x020, "reload,"},
        {0x080, "rediredReq,"},
        {0x104, "repToRedir,chb,"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printedFlags(withFlags(c.flags)), c.text) << std::hex << c.flags;
}

TEST(ObjIdTest, BasicCachableMiss) {
    // A miss needs chb set and hit clear, with none of ims, reload, rediredReq or repToRedir. The
    // flags rpt, foreign and hot make no difference, so 0x005, 0x006 and 0x044 still count.
    const struct {
        int32_t flags;
        bool miss;
    } cases[] = {
        {0x004, true},  {0x005, true},  {0x006, true},  {0x044, true},
        {0x000, false}, {0x001, false}, {0x00C, false}, {0x014, false},
        {0x024, false}, {0x084, false}, {0x104, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withFlags(c.flags).basicCachableMiss(), c.miss) << std::hex << c.flags;
}

TEST(ObjIdTest, HashWrapsIn32Bits) {
    const struct {
        UniqId world;
        int32_t type, name;
        int32_t hash;
    } cases[] = {
        {UniqId(), -1, -1, 1},          // 0 * -1 + -1
        {UniqId(7, 1, 2), 3, 300, 318}, // world hash 6
        {UniqId(7, 1, 2), 0, -5, 5},    // a negative sum turns positive
        // world hash 0x7fffffff; times 3 plus 5 wraps to -2147483646
        {UniqId(0x40000000, 0x3fffffff, 2), 3, 5, 2147483646},
        // world hash 0x7fffffff plus 1 is the most negative value, which stays
        {UniqId(1, 0x7ffffffe, 2), 1, 1, INT32_MIN},
    };
    // The expected value is the world hash times the type plus the name, made positive: 6 * 3 +
    // 300 = 318. The most negative 32-bit value has no positive counterpart, so code that uses the
    // hash as an index must allow for a negative result.
    for (const auto &c : cases) {
        ObjId oid;
        oid.world(c.world);
        oid.type(c.type);
        oid.name(c.name);
        EXPECT_EQ(oid.hash(), c.hash) << c.world << " " << c.type << " " << c.name;
    }
}

TEST(ObjIdTest, HashIgnoresPlacementAndFlags) {
    ObjId a;
    a.world(UniqId(7, 1, 2));
    a.type(3);
    a.name(300);
    ObjId b = a;
    b.viserv(9);
    b.target(4);
    b.hit(true);
    EXPECT_EQ(a.hash(), b.hash());
}

TEST(ObjIdTest, OddWorldCnt) {
    ObjId oid;
    oid.world(UniqId(7, 1, 3));
    EXPECT_TRUE(oid.oddWorldCnt());
    oid.world(UniqId(7, 1, 2));
    EXPECT_FALSE(oid.oddWorldCnt());
    // Without a world there is no count to test, so callers must set one before asking.
    oid.world(UniqId());
    EXPECT_DEATH(oid.oddWorldCnt(), "assertion failed: 'theWorld'");
}

} // namespace
