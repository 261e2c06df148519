// The shared configurations of records: one per key, made once, kept where the agents point.
#include "runtime/CfgRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Made {
    explicit Made(int aSerial) : serial(aSerial) {}
    int serial;
};

TEST(CfgRegistryTest, OneConfigurationPerKeyMadeOnce) {
    CfgRegistry<std::string, Made> registry;
    int makes = 0;
    const auto get = [&registry, &makes](const std::string &key) {
        return registry.get(key, [&makes] { return std::make_unique<Made>(++makes); });
    };
    Made *const a = get("a");
    Made *const b = get("b");
    EXPECT_NE(a, b);
    EXPECT_EQ(get("a"), a);
    EXPECT_EQ(get("b"), b);
    EXPECT_EQ(makes, 2);
    EXPECT_EQ(a->serial, 1);
    EXPECT_EQ(b->serial, 2);
}

// pointer keys tell records apart by identity, whatever they hold
TEST(CfgRegistryTest, PointerKeysAreIdentities) {
    const int first = 7, second = 7;
    CfgRegistry<const void *, Made> registry;
    Made *const a = registry.get(&first, [] { return std::make_unique<Made>(1); });
    Made *const b = registry.get(&second, [] { return std::make_unique<Made>(2); });
    EXPECT_NE(a, b);
    EXPECT_EQ(registry.get(&first, [] { return std::make_unique<Made>(3); }), a);
}

} // namespace
