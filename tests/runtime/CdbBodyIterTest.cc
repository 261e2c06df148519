// Content-database bodies: the rotation over the entries, cuts at the body's end, tags
// that no longer fit, and the same bytes whatever the drain when no entry is cut.
#include "runtime/CdbBodyIter.h"

#include "BodyTestUtil.h"
#include "runtime/ContentDbase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Uses a fresh iterator and buffer for each call, so bodies can be compared without state left
// from an earlier one.
std::string CdbBody(const ContentDbase &cdb, const ObjId &oid, const int32_t size,
                    const std::vector<int32_t> &steps = {16384}) {
    CdbBodyIter iter;
    iter.oid(oid);
    iter.cdb(&cdb);
    IOBuf buf;
    iter.start(&buf, size);
    const std::string body = PourBody(iter, buf, steps);
    iter.stop();
    return body;
}

// an object whose body starts with the byte
ObjId OidStartingWith(const ContentDbase &cdb, const char first) {
    // Tries the names 1 to 99 with one-byte bodies, since the entry an object starts from is found
    // out here and not set.
    for (int32_t name = 1; name < 100; ++name) {
        if (CdbBody(cdb, BodyOid(name), 1) == std::string(1, first))
            return BodyOid(name);
    }
    ADD_FAILURE() << "no object starts with " << first;
    return BodyOid(1);
}

// '?' stands for one filler byte
void ExpectBody(const std::string &body, const std::string &expected) {
    // The sizes must match first, because the loop indexes expected by positions of body. A failed
    // assertion leaves only this function, so the caller goes on with its next case.
    ASSERT_EQ(body.size(), expected.size()) << body;
    for (size_t i = 0; i < body.size(); ++i) {
        if (expected[i] == '?')
            EXPECT_NE(body[i], '<') << "at " << i << " of " << body;
        else
            EXPECT_EQ(body[i], expected[i]) << "at " << i << " of " << body;
    }
}

TEST(CdbBodyIterTest, EntriesRotateAndAreCutAtTheBodyEnd) {
    ContentDbase cdb;
    AddEntries(cdb, {{1, "abc"}, {2, "b"}});
    const ObjId oid = OidStartingWith(cdb, 'a');
    // Type 1 gives its text as it stands, type 2 gives "<b>". A text may be cut: at size 8 two
    // bytes are left and "ab" goes out. A tag is not cut: at size 5 two bytes are left for the
    // three of "<b>", so filler takes both.
    const std::pair<int32_t, std::string> cases[] = {
        {0, ""},
        {1, "a"},
        {3, "abc"},
        {4, "abc?"},
        {5, "abc??"},
        {6, "abc<b>"},
        {8, "abc<b>ab"},
        {10, "abc<b>abc?"},
        {12, "abc<b>abc<b>"},
        {14, "abc<b>abc<b>ab"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        ExpectBody(CdbBody(cdb, oid, c.first), c.second);
    }
}

TEST(CdbBodyIterTest, BodyStartsAtTheObjectsEntry) {
    ContentDbase cdb;
    AddEntries(cdb, {{1, "a"}, {1, "b"}, {1, "c"}, {1, "d"}});
    std::string firsts;
    for (int32_t name = 1; name <= 20; ++name) {
        const std::string body = CdbBody(cdb, BodyOid(name), 6);
        EXPECT_EQ(body, CdbBody(cdb, BodyOid(name), 6));
        firsts += body[0];
    }
    // different objects start at different entries
    EXPECT_NE(firsts.find_first_not_of(firsts[0]), std::string::npos) << firsts;
}

TEST(CdbBodyIterTest, UncutEntriesGiveTheSameBytesWhateverTheDrain) {
    // one-byte texts are never cut for lack of room
    ContentDbase cdb;
    for (char c = 'a'; c <= 'z'; ++c)
        AddEntries(cdb, {{1, std::string(1, c)}});
    const ObjId oid = BodyOid(3);
    for (const int32_t size : {0, 1, 16384, 40000}) {
        const std::string whole = CdbBody(cdb, oid, size);
        ASSERT_EQ(whole.size(), static_cast<size_t>(size));
        // The letters follow the alphabet from whichever entry the object starts at, and 'z'
        // wraps: (25 + 1) % 26 is 0, an 'a'.
        for (size_t i = 1; i < whole.size(); ++i)
            ASSERT_EQ(whole[i], 'a' + (whole[i - 1] - 'a' + 1) % 26) << "at " << i;
        for (const auto &steps : DrainPatterns()) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", first step " << steps[0]);
            EXPECT_TRUE(CdbBody(cdb, oid, size, steps) == whole);
        }
    }
}

TEST(CdbBodyIterTest, TextLongerThanTheFreeSpaceIsCutAndNotResumed) {
    ContentDbase cdb;
    AddEntries(cdb, {{1, "0123456789"}});
    CdbBodyIter iter;
    iter.oid(BodyOid(1));
    iter.cdb(&cdb);
    IOBuf buf;
    // Leaves 4 free bytes, so the first pour puts out "0123". Once the 16380 bytes are consumed,
    // the next pour starts the entry again at '0' and not at '4': 4 + 10 bytes make the 14 of the
    // body.
    buf.appended(16384 - 4);
    iter.start(&buf, 14);
    iter.pour();
    EXPECT_EQ(iter.builtSize(), 4);
    buf.consumed(16384 - 4);
    buf.pack();
    iter.pour();
    EXPECT_EQ(std::string(buf.content(), static_cast<size_t>(buf.contSize())), "01230123456789");
}

} // namespace
