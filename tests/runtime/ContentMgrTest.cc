// The content kinds registry: one type id per printed record, in the order first met.
#include "runtime/ContentMgr.h"

#include "base/ContTypeStat.h"
#include "support/runtime/ContentTestUtil.h"
#include "xstd/ConstDistr.h"

#include <gtest/gtest.h>

namespace {

ConstDistr TheSize(100);

// The printed text and the kind name are separate because the registry identifies a record by the
// first and uses the second only as a name.
FakeContentKindCfg Record(const char *printed, const char *kind) {
    FakeContentKindCfg cfg;
    cfg.printed = printed;
    cfg.theKind = kind;
    cfg.theSize = &TheSize;
    return cfg;
}

TEST(ContentMgrTest, RecordsThatPrintAlikeShareOneTypeId) {
    ContentMgr mgr;
    const FakeContentKindCfg html = Record("Content html", "html");
    const FakeContentKindCfg sameHtml = Record("Content html", "html");
    const FakeContentKindCfg image = Record("Content image", "image");
    ContentCfg *const first = mgr.get(html);
    EXPECT_EQ(first->id(), 1);
    EXPECT_EQ(mgr.get(image)->id(), 2);
    EXPECT_EQ(mgr.get(sameHtml), first);
    EXPECT_EQ(mgr.count(), 2);
    EXPECT_EQ(mgr.get(2)->kind(), "image");
    EXPECT_TRUE(mgr.validId(2));
    for (const int id : {0, 3, -1})
        EXPECT_FALSE(mgr.validId(id)) << id;

    ASSERT_GE(TheKinds->count(), 3);
    EXPECT_EQ(*(*TheKinds)[1], "html") << "named in the content-type statistics";
    EXPECT_EQ(*(*TheKinds)[2], "image");
}

TEST(ContentMgrTest, ContainedKindsTakeTheIdsAfterTheirContainer) {
    ContentMgr &mgr = *TheContentMgr;
    FakeContentKindCfg page = Record("Content page", "page");
    const FakeContentKindCfg gif = Record("Content gif", "gif");
    const FakeContentKindCfg css = Record("Content css", "css");
    ConstDistr count(2);
    page.embedCnt = &count;
    page.contains({&gif, &css}, {1, 1});
    // Other tests may have filled the global registry before, so ids are checked relative to its
    // count. With 2 kinds present, the page, gif and css would get 3, 4 and 5.
    const int base = mgr.count();
    EXPECT_EQ(mgr.get(page)->id(), base + 1);
    EXPECT_EQ(mgr.get(gif)->id(), base + 2);
    EXPECT_EQ(mgr.get(css)->id(), base + 3);

    Array<const ContentKindCfg *> records;
    records.append(&css);
    records.append(&page);
    Array<ContentCfg *> kinds;
    mgr.getAll(records, kinds);
    ASSERT_EQ(kinds.count(), 2);
    // The result follows the order of the records passed in and not that of the ids, so the css
    // comes before the page.
    EXPECT_EQ(kinds[0]->id(), base + 3);
    EXPECT_EQ(kinds[1]->id(), base + 1);
}

} // namespace
