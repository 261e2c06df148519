// Container bodies: embedded-object tags at their spacing over random filler, the same
// tags on every run and whatever the drain, and filler where a tag no longer fits.
#include "runtime/ContainerBodyIter.h"

#include "BodyTestUtil.h"
#include "runtime/EmbedContMdl.h"
#include "support/runtime/ContentTestUtil.h"
#include "xstd/ConstDistr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pours container bodies through ContainerBodyIter and checks where the embedded-object tags land
// and which URLs they carry. model() configures a page that embeds a constant number of objects,
// body() drains one run into a string, and TagsOf() parses that string back into offsets and URLs.
// The tests vary drain steps and pour limits, neither of which may change which objects a given
// body names.
const std::string TheTagStart = "<embed src=\"";

struct Tag {
    size_t offset;
    std::string url;
    bool operator==(const Tag &t) const { return offset == t.offset && url == t.url; }
};

// Relies on filler being free of '<': each one found must open a complete tag, so a tag that was
// cut off or overwritten fails here.
std::vector<Tag> TagsOf(const std::string &body) {
    std::vector<Tag> tags;
    for (size_t pos = body.find('<'); pos != std::string::npos; pos = body.find('<', pos + 1)) {
        EXPECT_EQ(body.compare(pos, TheTagStart.size(), TheTagStart), 0) << body.substr(pos, 40);
        const size_t urlBeg = pos + TheTagStart.size();
        const size_t urlEnd = body.find('"', urlBeg);
        EXPECT_NE(urlEnd, std::string::npos);
        EXPECT_EQ(body.compare(urlEnd, 2, "\">"), 0);
        tags.push_back({pos, body.substr(urlBeg, urlEnd - urlBeg)});
    }
    return tags;
}

std::vector<std::string> UrlsOf(const std::vector<Tag> &tags) {
    std::vector<std::string> urls;
    for (const Tag &t : tags)
        urls.push_back(t.url);
    return urls;
}

// the name an embedded URL carries after "/_"
int64_t NameOf(const std::string &url) {
    // Up to eight hex digits follow the last "/_". They hold the container's name times 256 plus
    // the embedded number: for container 300 the first object is 300 * 256 + 1 = 76801, or 12c01
    // in hex.
    const size_t pos = url.rfind("/_");
    return std::strtoll(url.substr(pos + 2, 8).c_str(), nullptr, 16);
}

// a page holding images
class ContainerBodyIterTest : public ::testing::Test {
protected:
    ContainerBodyIterTest() {
        for (FakeContentKindCfg *cfg : {&page, &image}) {
            cfg->theSize = &theSize;
        }
        page.printed = "container page";
        image.printed = "container image";
        image.thePrefixes = {"img/"};
        image.theExtensions = {".gif"};
        page.contains({&image}, {1});
    }

    // a model whose containers embed count objects
    const EmbedContMdl &model(const double count) {
        // Counts and models are kept until the test ends because the page points to the count and
        // callers hold references to the models. Owning them by pointer keeps those addresses
        // valid when a vector grows.
        counts.push_back(std::make_unique<ConstDistr>(count));
        page.embedCnt = counts.back().get();
        models.push_back(std::make_unique<EmbedContMdl>());
        models.back()->configure(page);
        return *models.back();
    }

    static ObjId Container(const int32_t name) {
        ObjId oid = BodyOid(name);
        oid.viserv(-1); // no host part to look up
        return oid;
    }

    std::string body(const EmbedContMdl &mdl, const int32_t size,
                     const std::vector<int32_t> &steps = {16384}, const int32_t name = 300) {
        ContainerBodyIter iter;
        iter.oid(Container(name));
        // The object id and the model are set before start(), which begins the body with them.
        iter.model(&mdl);
        IOBuf buf;
        iter.start(&buf, size);
        const std::string b = PourBody(iter, buf, steps);
        iter.stop();
        return b;
    }

    ConstDistr theSize{100};
    FakeContentKindCfg page, image;
    std::vector<std::unique_ptr<ConstDistr>> counts;
    std::vector<std::unique_ptr<EmbedContMdl>> models;
};

TEST_F(ContainerBodyIterTest, TagsTakeTheFirstPlaceAtOrAfterTheirSpacing) {
    const EmbedContMdl &four = model(4);
    const std::string b = body(four, 1000);
    ASSERT_EQ(b.size(), 1000u);
    const std::vector<Tag> tags = TagsOf(b);
    ASSERT_EQ(tags.size(), 4u);
    for (size_t i = 0; i < tags.size(); ++i) {
        // The spacing is the size divided by one more than the count: 1000 / 5 = 200, so the four
        // tags start at 200, 400, 600 and 800.
        EXPECT_EQ(tags[i].offset, 200 * (i + 1));
        EXPECT_EQ(NameOf(tags[i].url), 300 * 256 + static_cast<int64_t>(i) + 1);
        EXPECT_NE(tags[i].url.find("/img/w"), std::string::npos) << tags[i].url;
    }
    EXPECT_EQ(b.substr(0, 200).find('<'), std::string::npos);
}

TEST_F(ContainerBodyIterTest, SameTagsOnEveryRun) {
    const EmbedContMdl &many = model(30);
    // Sizes 0 and 1 have no room for a tag, 16384 equals the default drain step, and 40000 takes
    // several such steps.
    for (const int32_t size : {0, 1, 16384, 40000}) {
        SCOPED_TRACE(size);
        const std::vector<Tag> whole = TagsOf(body(many, size));
        for (const auto &steps : DrainPatterns()) {
            const std::string first = body(many, size, steps);
            EXPECT_EQ(first.size(), static_cast<size_t>(size));
            const std::vector<Tag> tags = TagsOf(first);
            // Two runs with equal steps must agree in offsets as well; against the undisturbed run
            // only the URLs are compared.
            EXPECT_TRUE(tags == TagsOf(body(many, size, steps)));
            // waiting for room may move a tag, never change which objects are named
            EXPECT_EQ(UrlsOf(tags), UrlsOf(whole));
        }
    }
}

TEST_F(ContainerBodyIterTest, LimitedPoursKeepTheTagsInPlace) {
    const EmbedContMdl &many = model(30);
    const int32_t size = 40000;
    const std::vector<Tag> whole = TagsOf(body(many, size));
    // The limits below are built from the first two tags. With 30 tags the spacing is 40000 / 31 =
    // 1290, so the limits 1300 and 1301 fall inside the first tag's 12-character opening.
    ASSERT_FALSE(whole.empty());
    // limits that end inside tags, before them, at zero and past the body
    const std::vector<std::vector<int32_t>> limitRuns = {
        {0, 1, 1300, 1301, 1320, 5000, 5000, 39999},
        {static_cast<int32_t>(whole[0].offset) + 3, static_cast<int32_t>(whole[1].offset) + 1},
        {size + 100}};
    for (const auto &limits : limitRuns) {
        SCOPED_TRACE(limits[0]);
        ContainerBodyIter iter;
        iter.oid(Container(300));
        iter.model(&many);
        IOBuf buf;
        iter.start(&buf, size);
        const std::string b = PourLimited(iter, buf, limits);
        iter.stop();
        EXPECT_EQ(b.size(), static_cast<size_t>(size));
        // A limit, unlike a full buffer, may not even move a tag, so offsets are compared along
        // with URLs.
        EXPECT_TRUE(TagsOf(b) == whole);
    }
}

TEST_F(ContainerBodyIterTest, ALimitInsideTheLastFillerDrawsNoOtherTag) {
    // two embedded kinds whose tags differ in length, so a second draw could fit where
    // the first one did not
    FakeContentKindCfg icon;
    icon.printed = "container icon";
    icon.theSize = &theSize;
    page.contains({&image, &icon}, {1, 1});
    const EmbedContMdl &few = model(3);
    // Trying each size from 150 to 399 moves the body's end byte by byte against the last tag,
    // while the spacing for 3 tags grows from 37 to 99.
    for (int32_t size = 150; size < 400; ++size) {
        SCOPED_TRACE(size);
        const std::vector<Tag> whole = TagsOf(body(few, size));
        ContainerBodyIter iter;
        iter.oid(Container(300));
        iter.model(&few);
        IOBuf buf;
        iter.start(&buf, size);
        std::vector<int32_t> limits;
        // For a size of 150 the limits are 75, 78 and so on up to 147, so the pour pauses many
        // times in the second half, where the last filler lies.
        for (int32_t lim = size / 2; lim < size; lim += 3)
            limits.push_back(lim);
        const std::string b = PourLimited(iter, buf, limits);
        iter.stop();
        ASSERT_TRUE(TagsOf(b) == whole);
    }
}

TEST_F(ContainerBodyIterTest, NoEmbeddedObjectsMakeAPureFiller) {
    const std::string b = body(model(0), 5000);
    EXPECT_EQ(b.size(), 5000u);
    EXPECT_EQ(b.find('<'), std::string::npos);
}

TEST_F(ContainerBodyIterTest, TagThatOutgrowsTheBodyBecomesFiller) {
    const EmbedContMdl &two = model(2);
    // The 2 stands for the closing quote and bracket, so this is the length of a whole tag.
    const size_t tagLen = TagsOf(body(two, 1000)).at(0).url.size() + TheTagStart.size() + 2;
    // the second tag would start at 2/3 of the body and end past it
    const int32_t size = static_cast<int32_t>(tagLen * 3 - 3);
    // For a tag of L bytes the size is 3L - 3 and the spacing L - 1. The second tag is due at 2L -
    // 2, where only L - 1 bytes remain. With L = 60, the size is 177 and just 59 bytes are left at
    // 118.
    const std::string b = body(two, size);
    EXPECT_EQ(b.size(), static_cast<size_t>(size));
    ASSERT_EQ(TagsOf(b).size(), 1u);
    EXPECT_EQ(TagsOf(b)[0].offset, static_cast<size_t>(size / 3));
}

TEST_F(ContainerBodyIterTest, CountIsClampedToTheMostAContainerNames) {
    // Names of neighboring containers lie 256 apart, so embedded numbers without a bound would run
    // into those of the next container.
    const EmbedContMdl &tooMany = model(1000);
    const int32_t size = 200000;
    const int most = EmbedContMdl::TheMaxEmbedCount;
    // spread as if the container had asked for the most
    const std::vector<Tag> spread = TagsOf(body(tooMany, size));
    ASSERT_EQ(spread.size(), static_cast<size_t>(most));
    // The spacing has to come from the clamped count; 200000 / 1001 would crowd all the tags into
    // the front of the body.
    for (size_t i = 0; i < spread.size(); ++i)
        EXPECT_EQ(spread[i].offset, (i + 1) * static_cast<size_t>(size / (most + 1)));
    // a slow peer makes tags wait without using up embedded numbers
    const std::vector<Tag> slow = TagsOf(body(tooMany, size, {1000, 7, 16384, 0, 3000}));
    ASSERT_EQ(slow.size(), static_cast<size_t>(most));
    // The numbers must run from 1 to the maximum without a gap, although some drain steps free
    // little or no room.
    for (size_t i = 0; i < slow.size(); ++i)
        EXPECT_EQ(NameOf(slow[i].url), 300 * 256 + static_cast<int64_t>(i) + 1);
}

} // namespace
