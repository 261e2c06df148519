// The idle-connection hash: bucket counts and misuse; its queues are tested over loopback.
#include "runtime/ConnHash.h"

#include "runtime/Connection.h"

#include <gtest/gtest.h>

// Checks that a requested size becomes an odd bucket count of at least 7, and that deleting an
// unheld connection aborts.
TEST(ConnHashTest, BucketCountsAreOddAndAtLeastSeven) {
    struct Case {
        int asked;
        int made;
    };
    const Case cases[] = {{0, 7}, {2, 7}, {6, 7}, {7, 7}, {8, 9}, {10, 11}, {1001, 1001}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        ConnHash hash;
        EXPECT_EQ(hash.bucketCount(), 0);
        hash.resize(c.asked);
        EXPECT_EQ(hash.bucketCount(), c.made);
        // The sizing constructor leaves a request for 0 at no buckets, whereas resize(0) above
        // makes 7.
        EXPECT_EQ(ConnHash(c.asked).bucketCount(), c.asked ? c.made : 0);
    }
    ConnHash hash(1001);
    hash.resize(9);
    EXPECT_EQ(hash.bucketCount(), 9) << "a smaller second size";
}

TEST(ConnHashDeathTest, DeletingAConnectionItDoesNotHold) {
    ConnHash hash(7);
    Connection conn;
    EXPECT_DEATH(hash.del(&conn), "ConnHash\\.cc:[0-9]+: assertion failed: 'held'");
}
