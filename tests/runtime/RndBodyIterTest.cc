// Random bodies: exact sizes through real buffers drained in uneven steps.
#include "runtime/RndBodyIter.h"

#include "BodyTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds random bodies through an IOBuf and checks their length, their characters, their limits
// and their repeatability. The pour helper starts a fresh iterator on an empty buffer and hands
// both to PourBody with the drain steps, so a body larger than the buffer has to be built over
// several pours.
bool IsFiller(const std::string &bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](const char c) {
        return c != '<' && (c == ' ' || (c >= 33 && c <= 126));
    });
}

std::string PourRndBody(const int32_t size, const std::vector<int32_t> &steps) {
    RndBodyIter iter;
    iter.oid(BodyOid(1));
    IOBuf buf;
    iter.start(&buf, size);
    return PourBody(iter, buf, steps);
}

TEST(RndBodyIterTest, EverySizeComesOutWholeWhateverTheDrain) {
    // 16384 is exactly one full buffer, and 40000 needs at least three fillings.
    for (const int32_t size : {0, 1, 16384, 40000}) {
        for (const auto &steps : DrainPatterns()) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", first step " << steps[0]);
            const std::string body = PourRndBody(size, steps);
            EXPECT_EQ(body.size(), static_cast<size_t>(size));
            EXPECT_TRUE(IsFiller(body));
        }
    }
}

TEST(RndBodyIterTest, LimitedPoursStopAtTheLimit) {
    RndBodyIter iter;
    iter.oid(BodyOid(1));
    IOBuf buf;
    iter.start(&buf, 40000);
    // The repeated 10 allows nothing new, and 20001 allows one further byte.
    const std::string body = PourLimited(iter, buf, {0, 10, 10, 20000, 20001, 39999});
    EXPECT_EQ(body.size(), 40000u);
    // a restart lifts the limit of the previous body
    iter.limit(5);
    iter.start(&buf, 100);
    iter.pour();
    EXPECT_EQ(iter.builtSize(), 100);
}

TEST(RndBodyIterTest, OnePourAddsNoMoreThanTheFreeSpace) {
    RndBodyIter iter;
    iter.oid(BodyOid(1));
    IOBuf buf;
    buf.append("hdr", 3);
    iter.start(&buf, 40000);
    iter.pour();
    // The header already takes 3 bytes, so 16381 body bytes fill the buffer and the second pour
    // finds no space.
    EXPECT_EQ(iter.builtSize(), 16384 - 3);
    EXPECT_TRUE(buf.full());
    iter.pour();
    EXPECT_EQ(iter.builtSize(), 16384 - 3);
}

TEST(RndBodyIterTest, SameDrainFromTheSameFillerStartRepeatsTheBody) {
    const std::vector<int32_t> steps = {1000, 7, 16384, 0, 3000};
    // The filler offset outlives an iterator, so it is reset before each body.
    theRndOffset = 0;
    const std::string first = PourRndBody(40000, steps);
    theRndOffset = 0;
    EXPECT_EQ(PourRndBody(40000, steps), first);
}

} // namespace
