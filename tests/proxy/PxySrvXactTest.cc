// Pacing a reply by the bytes its fetch made ready: never past them, and the header of
// a complete object goes out even when it has no body.
#include "proxy/PxySrvXact.h"

#include <gtest/gtest.h>

namespace {

TEST(PxySrvXactTest, PacingByReadyBytes) {
    struct Row {
        const char *name;
        int32_t ready, poured, objSize, buffered;
        int32_t available;
        bool waiting;
    };
    const Row rows[] = {
        {"fetch not started", -1, 0, -1, 0, 0, true},
        {"origin header only", 0, 0, -1, 0, 0, true},
        {"first body bytes", 100, 0, -1, 0, 100, false},
        {"caught up with the fetch", 100, 100, -1, 0, 0, true},
        {"caught up, bytes still buffered", 100, 100, -1, 50, 0, false},
        {"more arrived", 4096, 100, -1, 0, 3996, false},
        {"hit", 8192, 0, 8192, 0, 8192, false},
        {"whole object poured, buffered", 8192, 8192, 8192, 10, 0, false},
        {"empty object", 0, 0, 0, 0, 0, false},
        {"size known, body not all there", 10, 10, 20, 0, 0, true},
    };
    for (const Row &row : rows) {
        const PxySrvXact::Pace pace =
            PxySrvXact::Paced(row.ready, row.poured, row.objSize, row.buffered);
        EXPECT_EQ(pace.available, row.available) << row.name;
        EXPECT_EQ(pace.waiting, row.waiting) << row.name;
    }
}

} // namespace
