// Visible servers over the address map.
#include "runtime/Viserv.h"

#include "runtime/AddrMap.h"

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

} // namespace
