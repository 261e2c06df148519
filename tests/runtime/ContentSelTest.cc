// A server's content selection: direct-access picks, the accessibility warning, the
// distribution report, the kind a server gives a request and the records it refuses.
#include "runtime/ContentSel.h"

#include "base/ObjId.h"
#include "runtime/Comment.h"
#include "runtime/ContentCfg.h"
#include "runtime/ContentMgr.h"
#include "runtime/HostMap.h"
#include "runtime/ServerContentCfg.h"
#include "runtime/oid2ContType.h"
#include "support/runtime/ContentTestUtil.h"
#include "xstd/ConstDistr.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A server record filled in by plain assignment. It holds pointers to the kinds, which must
// outlive it.
class FakeServerContentCfg : public ServerContentCfg {
public:
    FileLoc loc() const override { return FileLoc("srv.wkx", 12); }
    String name() const override { return "srv1"; }
    bool contents(Array<const ContentKindCfg *> &kinds, Array<double> &probs) const override {
        return Fill(theContents, theContProbs, kinds, probs);
    }
    bool directAccess(Array<const ContentKindCfg *> &kinds, Array<double> &probs) const override {
        // Without a direct access list all contents are directly accessible. The probabilities
        // stay empty, which leaves the shares to be worked out from those of the contents.
        if (theDirectAccess.empty())
            return Fill(theContents, {}, kinds, probs);
        return Fill(theDirectAccess, theDaProbs, kinds, probs);
    }

    std::vector<const ContentKindCfg *> theContents;
    std::vector<double> theContProbs;
    std::vector<const ContentKindCfg *> theDirectAccess;
    std::vector<double> theDaProbs; // empty for equal shares

private:
    static bool Fill(const std::vector<const ContentKindCfg *> &from,
                     const std::vector<double> &fromProbs, Array<const ContentKindCfg *> &kinds,
                     Array<double> &probs) {
        // An empty list answers false and leaves both output arrays as they were.
        if (from.empty())
            return false;
        for (const ContentKindCfg *k : from)
            kinds.append(k);
        for (double p : fromProbs)
            probs.append(p);
        return true;
    }
};

// a page of 1000 bytes holding three gifs of 200 bytes, and kinds nothing leads to
class ContentSelTest : public ::testing::Test {
protected:
    ContentSelTest() : thePageSize(1000), theGifSize(200), theThree(3) {
        page = Kind("page", &thePageSize);
        gif = Kind("gif", &theGifSize);
        css = Kind("css", &theGifSize);
        orphan = Kind("orphan", &theGifSize);
        page.theCachable = 0.4;
        page.embedCnt = &theThree;
        // The page stores the address of the fixture's gif, so the two records have to stay
        // together in the same fixture object.
        page.contains({&gif}, {1});
    }

    static FakeContentKindCfg Kind(const char *name, RndDistr *size) {
        FakeContentKindCfg cfg;
        cfg.printed = String("Content ") + name;
        cfg.theKind = name;
        cfg.theSize = size;
        return cfg;
    }

    // Only the name differs between these ids. The fixed world part makes the picks come out the
    // same in every run, so the counts below cannot vary by chance.
    static ObjId Oid(int32_t name) {
        ObjId oid;
        oid.world(UniqId(0x5a000001, 0x12, 0x34));
        oid.name(name);
        return oid;
    }

    ConstDistr thePageSize, theGifSize, theThree;
    FakeContentKindCfg page, gif, css, orphan;
};

TEST_F(ContentSelTest, DirectAccessSharesComeFromTheContents) {
    FakeServerContentCfg srv;
    srv.theContents = {&page, &gif, &css};
    srv.theContProbs = {0.2, 0.3, 0.5};
    // No direct access probabilities are given, so the shares are taken from the contents: the
    // page has 0.2 and the css 0.5, which scale to 2/7 and 5/7 once the gif is left out.
    srv.theDirectAccess = {&page, &css};
    ContentSel sel;
    sel.configure(srv);
    const int pageId = TheContentMgr->get(page)->id();
    const int cssId = TheContentMgr->get(css)->id();
    // has() covers all contents, including the gif that can't be picked directly.
    for (const int id : {pageId, cssId, TheContentMgr->get(gif)->id()})
        EXPECT_TRUE(sel.has(id)) << id;
    // Asking the registry for the orphan gives it a type id, but that does not make it part of
    // this server's selection.
    EXPECT_FALSE(sel.has(TheContentMgr->get(orphan)->id()));

    std::map<int, int> picks;
    const int n = 7000;
    for (int32_t name = 1; name <= n; ++name) {
        const int id = sel.pick(Oid(name))->id();
        ++picks[id];
        ASSERT_EQ(sel.pick(Oid(name))->id(), id) << "the same object, the same kind";
    }
    EXPECT_EQ(picks.size(), 2u);
    // Of 7000 picks, 2000 are expected for the page and 5000 for the css, each within 7000 / 50 =
    // 140.
    EXPECT_NEAR(picks[pageId], n * 2 / 7, n / 50);
    EXPECT_NEAR(picks[cssId], n * 5 / 7, n / 50);
}

TEST_F(ContentSelTest, KindsOutsideTheClosureAreOnlyWarnedAbout) {
    FakeServerContentCfg srv;
    srv.theContents = {&page, &gif, &orphan};
    srv.theContProbs = {0.4, 0.4, 0.2};
    // The closure starts at the page and takes in the gif that the page embeds. Nothing leads to
    // the orphan.
    srv.theDirectAccess = {&page};
    ContentSel sel;
    testing::internal::CaptureStderr();
    sel.configure(srv);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "content.wkx:4: warning: content `orphan' is not accessible "
              "(is not in direct_access closure).\n");
    // The selection works in spite of the warning, and with a single direct access kind any object
    // gets the page.
    EXPECT_EQ(sel.pick(Oid(5)), TheContentMgr->get(page));
}

TEST_F(ContentSelTest, TheFirstSelectionReportsTheExpectedDistribution) {
    // a fresh process, where no selection was configured yet
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeServerContentCfg srv;
    srv.theContents = {&page, &gif};
    srv.theContProbs = {0.5, 0.5};
    srv.theDirectAccess = {&page};
    // Each page brings three gifs, so one object in four is a page: 25% against 75%. The error is
    // relative to the plan, (25 - 50) / 50 = -50% and (75 - 50) / 50 = 50%. Only the page is
    // cachable, which gives 0.25 * 0.4 = 10%, and the average size is 0.25 * 1000 + 0.75 * 200 =
    // 400 bytes.
    const char *const expected = "Content distribution on server srv1:\n"
                                 "        content        planned%         likely%          error%\n"
                                 "           page           50.00           25.00          -50.00\n"
                                 "            gif           50.00           75.00           50.00\n"
                                 "expected average cachability: 10.00%\n"
                                 "expected average object size: 400.00Bytes\n";
    // The child configures two selections but expects one report, so the second must print
    // nothing. Output is collected by swapping the buffer of cout, which is put back before the
    // local stream goes away. The text up to the first bar is a prefix that varies and is cut off.
    // The exit code carries the verdict, and the report goes to standard error only to be shown
    // when the test fails.
    EXPECT_EXIT(
        {
            TheVerbLevel = 7;
            std::ostringstream out;
            std::streambuf *const cout = std::cout.rdbuf(out.rdbuf());
            ContentSel().configure(srv);
            ContentSel().configure(srv);
            std::cout.rdbuf(cout);
            const std::string text = out.str();
            const std::string::size_type bar = text.find("| ");
            const std::string report = bar == std::string::npos ? text : text.substr(bar + 2);
            std::cerr << report;
            std::exit(report == expected ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ContentSelTest, ServersPickTheKindOfTheTargetsSelection) {
    FakeServerContentCfg srv;
    srv.theContents = {&page, &css};
    srv.theContProbs = {0.5, 0.5};
    ContentSel sel;
    sel.configure(srv);
    const NetAddr addr("10.0.0.1", 8080);
    int idx = -1;
    // The address must be absent, because the index that find() leaves behind is then used as the
    // place to add it.
    ASSERT_FALSE(TheHostMap->find(addr, idx));
    TheHostMap->add(idx, addr)->theContent = &sel;
    for (int32_t name = 1; name <= 20; ++name) {
        ObjId oid = Oid(name);
        // The target index leads from the object id to the host entry and so to the selection
        // attached above. The same id, target included, goes to both calls, which must agree.
        oid.target(idx);
        EXPECT_EQ(oid2ContType(oid), sel.pick(oid)->id());
    }
}

TEST_F(ContentSelTest, ServersThatCannotBeServed) {
    FakeServerContentCfg none;
    FakeServerContentCfg twice;
    twice.theContents = {&page, &page};
    twice.theContProbs = {0.5, 0.5};
    twice.theDirectAccess = {&page};
    FakeServerContentCfg missing;
    missing.theContents = {&gif};
    missing.theContProbs = {1};
    missing.theDirectAccess = {&page};
    // The page is listed once, as required, but its probability is 0 and it is the only direct
    // access kind, so no share is left to select by.
    FakeServerContentCfg zero;
    zero.theContents = {&page, &gif};
    zero.theContProbs = {0, 1};
    zero.theDirectAccess = {&page};
    // The messages are regular expressions, which is why their parentheses are escaped. "Content
    // page" is the printed text of the offending record.
    const struct {
        const FakeServerContentCfg &cfg;
        int exitCode;
        const char *message;
    } cases[] = {
        {none, 254, "^srv.wkx:12: no content specs for server srv1\n$"},
        {twice, 254,
         "^srv.wkx:12: direct_access spec below counted 2 times in the global contents specs "
         "\\(must be 1\\):\nContent page\n$"},
        {missing, 254,
         "^srv.wkx:12: direct_access spec below counted 0 times in the global contents specs "
         "\\(must be 1\\):\nContent page\n$"},
        {zero, 255,
         "^srv.wkx:12: no direct_access kind of server srv1 can be selected by its "
         "probability\n$"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // Standard output is not redirected here, so these messages must reach standard error by
        // themselves.
        EXPECT_EXIT(ContentSel().configure(c.cfg), testing::ExitedWithCode(c.exitCode), c.message);
    }
}

} // namespace
