// Visible servers over the address map.
#include "runtime/Viserv.h"

#include "base/UniqId.h"
#include "runtime/AddrMap.h"
#include "runtime/PubWorlds.h"

#include <gtest/gtest.h>

namespace {

TEST(Viserv, NumbersNamesInTheOrderTheyAreAdded) {
    // The hosts take map indexes 0, 1 and 2.
    for (const char *host : {"127.0.0.1", "127.0.0.2", "127.0.0.3"})
        TheAddrMap->add(NetAddr(host, 8080));
    // viservs need not follow the map's order
    EXPECT_EQ(Viserv::add(2), 0);
    EXPECT_EQ(Viserv::add(0), 1);

    int32_t viserv = -1;
    ASSERT_TRUE(Viserv::find(0, viserv));
    EXPECT_EQ(viserv, 1);
    ASSERT_TRUE(Viserv::find(2, viserv));
    EXPECT_EQ(viserv, 0);
    // A failed search leaves the output argument alone, so the 0 from the search before it
    // remains.
    EXPECT_FALSE(Viserv::find(1, viserv));
    EXPECT_EQ(viserv, 0);

    EXPECT_EQ(Viserv::host(1), 0);
    // Viserv 0 was added for map index 2, hence the third address.
    EXPECT_EQ(Viserv::addr(0), NetAddr("127.0.0.3", 8080));
    EXPECT_EQ(Viserv::addr(1), NetAddr("127.0.0.1", 8080));
    // Two viservs exist, so 1 is the last valid number.
    EXPECT_DEATH(Viserv::host(2), "viserv < TheViservs->count");
    EXPECT_DEATH(Viserv::host(-1), "0 <= viserv");
}

// Every registered viserv has its public world at its own index, whichever name comes
// first and however often a name comes back.
TEST(Viserv, FindOrAddKeepsEachViservWithItsWorld) {
    struct Case {
        int32_t nameIdx;
        int32_t viserv;
        bool added;
    };
    const Case cases[] = {
        {4, 0, true}, {1, 1, true}, {4, 0, false}, {7, 2, true}, {1, 1, false}, {7, 2, false},
    };
    Array<const PubWorld *> worlds;
    for (const Case &c : cases) {
        bool added = !c.added;
        EXPECT_EQ(Viserv::findOrAdd(c.nameIdx, added), c.viserv) << "name " << c.nameIdx;
        EXPECT_EQ(added, c.added) << "name " << c.nameIdx;
        ASSERT_EQ(ThePubWorlds->count(), TheViservs->count());
        EXPECT_EQ(Viserv::host(c.viserv), c.nameIdx);
        if (c.added) {
            worlds.append(&ThePubWorlds->world(c.viserv));
            // a robot creates the world it was the first to add
            ThePubWorlds->world(c.viserv).create(
                UniqId(0x0c2f1a90, 0x5e3a0b71, 2 * (c.viserv + 1)));
        }
        EXPECT_EQ(&ThePubWorlds->world(c.viserv), worlds[c.viserv]) << "name " << c.nameIdx;
        EXPECT_TRUE(ThePubWorlds->world(c.viserv).hasLocalSlice());
    }
    EXPECT_EQ(Viserv::findOrAdd(1), 1);
    EXPECT_EQ(Viserv::findOrAdd(9), 3);
    EXPECT_EQ(ThePubWorlds->count(), 4);
    EXPECT_FALSE(ThePubWorlds->world(3).hasLocalSlice()) << "a new world starts empty";
}

} // namespace
