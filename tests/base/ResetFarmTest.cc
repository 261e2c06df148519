/*
 * Checks that a farm typed on a base class creates objects of the derived kind and resets a
 * returned one when handing it out again.
 */
#include "base/ResetFarm.h"

#include <gtest/gtest.h>

namespace {

struct Item {
    virtual ~Item() = default;
    virtual const char *kind() const { return "item"; }
    void reset() { used = false; }
    bool used = false;
};

struct Special : Item {
    const char *kind() const override { return "special"; }
};

TEST(ResetFarmTest, MakesItsKindAndResetsWhatItHandsOutAgain) {
    ResetFarm<Item, Special> farm;
    farm.reserve(1);
    Item *const first = farm.get();
    EXPECT_STREQ(first->kind(), "special");
    first->used = true;
    farm.put(first);

    Item *const again = farm.get();
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again->used);
    // Both loans have ended when the farm is destroyed.
    farm.put(again);
}

} // namespace
