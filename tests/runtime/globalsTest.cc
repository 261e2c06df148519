#include "runtime/globals.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalsTest, StartUnset) {
    EXPECT_EQ(*ThePrgName, "?");
    EXPECT_FALSE(TheGroupId);
}

} // namespace
