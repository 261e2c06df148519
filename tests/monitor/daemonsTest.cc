// The port arguments of the monitor daemons.
#include "monitor/daemons.h"

#include <gtest/gtest.h>

namespace {

TEST(DaemonsTest, ParsePort) {
    struct Case {
        const char *text;
        int port; // -1: refused
    };
    const Case cases[] = {
        {"1", 1},      {"18256", 18256}, {"65535", 65535}, {"0", -1},
        {"65536", -1}, {"-5", -1},       {"+5", -1},       {" 5", -1},
        {"12x", -1},   {"", -1},         {"0x10", -1},     {"99999999999999999999", -1},
    };
    for (const Case &c : cases) {
        // The port is compared after a refusal too, so ParsePort() must leave it untouched when it
        // returns false. Accepted text is plain decimal digits from 1 to 65535, with no sign,
        // space or prefix.
        int port = -1;
        EXPECT_EQ(ParsePort(c.text, port), c.port > 0) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

} // namespace
