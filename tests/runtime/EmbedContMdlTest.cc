// The embedded-content model: counts, shares and the identifiers of embedded objects.
#include "runtime/EmbedContMdl.h"

#include "runtime/ContentMgr.h"
#include "support/runtime/ContentTestUtil.h"
#include "xstd/ConstDistr.h"
#include "xstd/Rnd.h"

#include <gtest/gtest.h>

#include <map>

namespace {

ConstDistr TheSize(100);

// a page that may hold gifs (weight 1) and jpegs (weight 3), four at a time
class EmbedContMdlTest : public ::testing::Test {
protected:
    EmbedContMdlTest() : theCount(4) {
        for (FakeContentKindCfg *cfg : {&page, &gif, &jpeg, &other})
            cfg->theSize = &TheSize;
        page.printed = "page";
        gif.printed = "gif";
        jpeg.printed = "jpeg";
        other.printed = "other";
        page.embedCnt = &theCount;
        page.contains({&gif, &jpeg}, {1, 3});
        model.configure(page);
    }

    // The fixed fields let the tests tell what was copied from the container; type 9 is to be
    // replaced by the kind drawn.
    static ObjId Container(int32_t name) {
        ObjId oid;
        oid.world(UniqId(0x5a000001, 0x12, 0x34));
        oid.viserv(3);
        oid.target(7);
        oid.type(9);
        oid.name(name);
        oid.hot(true);
        return oid;
    }

    ConstDistr theCount;
    FakeContentKindCfg page, gif, jpeg, other;
    EmbedContMdl model;
};

TEST_F(EmbedContMdlTest, EmbeddedObjectsLiveInTheComplementedWorld) {
    const struct {
        int32_t container;
        int countBefore;
        // The expected name is the container's name times 256 plus the object's number: 300 gives
        // 76800 + 1. Where the 32-bit result is negative its sign is turned: 8388608 * 256 + 1 is
        // 0x80000001, negated 0x7fffffff.
        int32_t name;
    } cases[] = {
        {300, 0, 300 * 256 + 1},
        {1, 254, 511},
        {8388607, 0, 0x7fffff01},
        // beyond 2^23 the product wraps; the name stays positive
        {8388608, 0, 0x7fffffff},
        {0x7fffffff, 0, 0xff},
    };
    const int gifId = TheContentMgr->get(gif)->id();
    const int jpegId = TheContentMgr->get(jpeg)->id();
    RndGen gen(1);
    for (const auto &c : cases) {
        // embedOid() raises the count it is given, so it gets a copy of the const case's value.
        int count = c.countBefore;
        const ObjId oid = model.embedOid(gen, Container(c.container), count);
        EXPECT_EQ(count, c.countBefore + 1);
        EXPECT_EQ(oid.name(), c.name) << c.container;
        // The last part is complemented within 31 bits: 0x7fffffff - 0x34 = 0x7fffffcb; the other
        // two stay.
        EXPECT_EQ(oid.world(), UniqId(0x5a000001, 0x12, 0x7fffffcb));
        EXPECT_TRUE(oid.type() == gifId || oid.type() == jpegId) << oid.type();
        EXPECT_EQ(oid.viserv(), 3);
        EXPECT_EQ(oid.target(), 7);
        EXPECT_TRUE(oid.hot());
    }
}

TEST_F(EmbedContMdlTest, AContainerWorldWithoutItsStampIsKept) {
    ObjId container = Container(5);
    // A world of zeros is to stay zero rather than get 0x7fffffff as its last part, while the name
    // is built as usual.
    container.world(UniqId(0, 0, 0));
    RndGen gen(1);
    int count = 0;
    const ObjId oid = model.embedOid(gen, container, count);
    EXPECT_EQ(oid.world(), UniqId(0, 0, 0));
    EXPECT_EQ(oid.name(), 5 * 256 + 1);
}

TEST_F(EmbedContMdlTest, KindsFollowTheirWeightsAndTheGenerator) {
    std::map<int, int> kinds;
    RndGen gen(5), again(5);
    int count = 0, countAgain = 0;
    // One container can number 255 objects, so the loop ends right at the limit.
    for (int i = 0; i < 255; ++i) {
        const ObjId oid = model.embedOid(gen, Container(10), count);
        ++kinds[oid.type()];
        // The second generator has the same seed and its own count, so it has to draw the same
        // kinds in step.
        EXPECT_EQ(model.embedOid(again, Container(10), countAgain).type(), oid.type());
    }
    // With weights 1 and 3 the expected numbers are 255 / 4 = 63 gifs and 3 * 255 / 4 = 191 jpegs;
    // 30 leaves room for chance.
    EXPECT_NEAR(kinds[TheContentMgr->get(jpeg)->id()], 3 * 255 / 4, 30);
    EXPECT_NEAR(kinds[TheContentMgr->get(gif)->id()], 255 / 4, 30);
}

TEST_F(EmbedContMdlTest, SharesAndCounts) {
    EXPECT_DOUBLE_EQ(model.meanEmbedCount(), 4);
    // A share is the mean count times the kind's part of the weights: 4 * 1/4 = 1 and 4 * 3/4 = 3;
    // a kind the page may not hold gets 0.
    EXPECT_DOUBLE_EQ(model.embedShare(*TheContentMgr->get(gif)), 1);
    EXPECT_DOUBLE_EQ(model.embedShare(*TheContentMgr->get(jpeg)), 3);
    EXPECT_DOUBLE_EQ(model.embedShare(*TheContentMgr->get(other)), 0);

    ContentCfg &pageKind = *TheContentMgr->get(page);
    EXPECT_DOUBLE_EQ(pageKind.accessShare(pageKind), 1);
    EXPECT_DOUBLE_EQ(pageKind.accessShare(*TheContentMgr->get(jpeg)), 3);
    EXPECT_DOUBLE_EQ(TheContentMgr->get(jpeg)->accessShare(pageKind), 0);

    RndGen gen(1);
    EXPECT_EQ(model.embedCount(gen), 4);
    EXPECT_EQ(EmbedContMdl().embedCount(gen), 0) << "without a count distribution";
    const struct {
        double draw;
        // A draw is cut to a whole number and held between 0 and INT32_MAX, so 2.9 gives 2 and
        // 1e12 does not overflow.
        int count;
    } draws[] = {{0, 0}, {2.9, 2}, {-3, 0}, {1e12, INT32_MAX}};
    for (const auto &d : draws) {
        ConstDistr n(d.draw);
        FakeContentKindCfg cfg;
        cfg.embedCnt = &n;
        cfg.contains({&gif}, {1});
        EmbedContMdl m;
        m.configure(cfg);
        EXPECT_EQ(m.embedCount(gen), d.count) << d.draw;
    }
}

TEST_F(EmbedContMdlTest, TheLastNumberOfAContainerIsItsLimit) {
    RndGen gen(1);
    // Starting at 254, the first call gives number 255. The next, 256, would make 2 * 256 + 256 =
    // 768, which is in the range of container 3.
    int count = EmbedContMdl::TheMaxEmbedCount - 1;
    EXPECT_EQ(model.embedOid(gen, Container(2), count).name(), 2 * 256 + 255);
    EXPECT_DEATH(model.embedOid(gen, Container(2), count), "count <= TheMaxEmbedCount");
}

TEST_F(EmbedContMdlTest, CountAndKindsGoTogether) {
    FakeContentKindCfg countOnly;
    countOnly.embedCnt = &theCount;
    // The flag is set but no kinds are added, so configure() has to notice the lack of kinds
    // itself.
    countOnly.mayContainSet = true;
    EXPECT_EXIT(EmbedContMdl().configure(countOnly), testing::ExitedWithCode(254),
                "^content.wkx:4: the number of embedded objects per container is specified, "
                "but object content types are undefined\n$");
    FakeContentKindCfg kindsOnly;
    kindsOnly.contains({&gif}, {1});
    EXPECT_EXIT(EmbedContMdl().configure(kindsOnly), testing::ExitedWithCode(254),
                "^content.wkx:4: object content types are specified, "
                "but the number of embedded objects per container is not\n$");
}

} // namespace
