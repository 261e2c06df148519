// Content kinds with their MIME records and life cycles: the lists and
// selectors the content configuration is built from.
#include "RecordTestUtil.h"

#include "wkx/DistrSym.h"
#include "wkx/WkxQualifSym.h"
#include "xstd/ConstDistr.h"
#include "xstd/TblDistr.h"
#include "xstd/UnifDistr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// These have static storage because DistrSym keeps the pointer it is given; the life cycle test
// compares these addresses with what expires() returns.
ConstDistr TheDay(86400);
ConstDistr TheTwoDays(172800);
ConstDistr TheHour(3600);

// Turns a selector into one string, so a single comparison covers its kind, name, bins and
// weights. A table with weights 0.2 and 0.8 reads `container-contents: 0.00=0.20 1.00=0.80`, a
// uniform selector prints itself, and other kinds give "other". Two fixed decimals keep the text
// independent of rounding noise.
std::string selectorText(const RndDistr &selector) {
    if (const auto *const table = dynamic_cast<const TblDistr *>(&selector)) {
        std::ostringstream os;
        os << std::fixed << std::setprecision(2) << table->name() << ":";
        for (int i = 0; i < table->binCount(); ++i)
            os << ' ' << table->bin(i).minBound().value() << '=' << table->bin(i).weight();
        return os.str();
    }
    const auto *const unif = dynamic_cast<const UnifDistr *>(&selector);
    if (!unif)
        return "other";
    std::ostringstream os;
    os << std::fixed << std::setprecision(2);
    unif->print(os);
    return os.str();
}

// The MIME record and the life cycle exist from the start, while their lists are unset. Each list
// getter then returns false, and the checks on the selector and the arrays show that nothing was
// handed out. The same selector goes through all the calls.
TEST(ContentSymTest, ANewContentHasEmptyMimeAndLifeCycle) {
    ContentSym content;
    MimeSym *const mime = content.mime();
    ASSERT_TRUE(mime);
    EXPECT_FALSE(mime->mimeType());
    Array<String> texts;
    std::unique_ptr<RndDistr> selector;
    EXPECT_FALSE(mime->extensions(texts, selector));
    EXPECT_FALSE(mime->prefixes(texts, selector));
    EXPECT_FALSE(selector);

    ObjLifeCycleSym *const cycle = content.objLifeCycle();
    ASSERT_TRUE(cycle);
    Array<RndDistr *> distrs;
    Array<const QualifSym *> qualifs;
    EXPECT_FALSE(cycle->expires(distrs, selector, qualifs));
    EXPECT_TRUE(distrs.empty());
    EXPECT_TRUE(qualifs.empty());

    Array<ContentSym *> kinds;
    Array<double> probs;
    EXPECT_FALSE(content.hasMayContain());
    EXPECT_FALSE(content.mayContain(kinds, selector, probs));
}

// A probability of -1 means that no percentage was given. With none at all the items share evenly,
// 1 / 2 = 0.50 each, and a uniform selector is enough. With 0.2 given for the first item, the
// other takes the remaining 1 - 0.2 = 0.80, and a table selector carries the weights.
TEST(ContentSymTest, MayContainGivesKindsSelectorAndProbabilities) {
    struct MayContainCase {
        const char *title;
        std::vector<double> probs;
        std::string selector;
        std::string shares;
    };
    const std::vector<MayContainCase> cases = {
        {"without percentages", {-1, -1}, "unif(0.00, 2.00)", "0.50 0.50"},
        {"with percentages", {0.2, -1}, "container-contents: 0.00=0.20 1.00=0.80", "0.20 0.80"},
    };
    for (const MayContainCase &c : cases) {
        SCOPED_TRACE(c.title);
        auto array = std::make_unique<WkxArraySym>();
        // The item dies at the end of each round, yet the kinds are read later, so the array has
        // to hold its own copy. Each kind is named after its index, which lets the check for "1"
        // confirm the order.
        for (size_t i = 0; i < c.probs.size(); ++i) {
            ContentSym item;
            setMember(item, "kind", std::make_unique<StringSym>(std::to_string(i).c_str()));
            array->add(item, c.probs[i]);
        }
        ContentSym content;
        setMember(content, "may_contain", std::move(array));

        Array<ContentSym *> kinds;
        std::unique_ptr<RndDistr> selector;
        Array<double> probs;
        ASSERT_TRUE(content.mayContain(kinds, selector, probs));
        ASSERT_EQ(2, kinds.count());
        EXPECT_STREQ("1", kinds[1]->kind().cstr());
        ASSERT_TRUE(selector);
        EXPECT_EQ(c.selector, selectorText(*selector));
        std::ostringstream shares;
        shares << std::fixed << std::setprecision(2) << probs[0] << ' ' << probs[1];
        EXPECT_EQ(c.shares, shares.str());
    }
}

// The percentage sits on the second extension here, so the unmarked `.gif` gets the remaining
// 0.80. The single prefix has no percentage and gives a uniform selector over one item, from 0 to
// 1.
TEST(MimeSymTest, ExtensionsAndPrefixesAreCopiedWithTheirSelectors) {
    MimeSym mime;
    setMember(mime, "extensions", stringArray({{".gif", -1}, {".jpeg", 0.2}}));
    setMember(mime, "prefixes", stringArray({{"/img/", -1}}));

    Array<String> exts;
    std::unique_ptr<RndDistr> extSelector;
    ASSERT_TRUE(mime.extensions(exts, extSelector));
    Array<String> pfxs;
    std::unique_ptr<RndDistr> pfxSelector;
    ASSERT_TRUE(mime.prefixes(pfxs, pfxSelector));

    // the texts outlive the record
    setMember(mime, "extensions", nullptr);
    setMember(mime, "prefixes", nullptr);
    ASSERT_EQ(2, exts.count());
    EXPECT_STREQ(".gif", exts[0].cstr());
    EXPECT_STREQ(".jpeg", exts[1].cstr());
    ASSERT_TRUE(extSelector);
    EXPECT_EQ("mime-extensions: 0.00=0.80 1.00=0.20", selectorText(*extSelector));
    ASSERT_EQ(1, pfxs.count());
    EXPECT_STREQ("/img/", pfxs[0].cstr());
    ASSERT_TRUE(pfxSelector);
    EXPECT_EQ("unif(0.00, 1.00)", selectorText(*pfxSelector));
}

TEST(ObjLifeCycleSymTest, ExpiresGivesDistributionsAndQualifiersInItemOrder) {
    auto array = std::make_unique<WkxArraySym>();
    DistrSym qualified("time_distr", &TheDay);
    const QualifSym lmt(QualifSym::qfLmt);
    // The qualifier must be set before the item is added, because the array keeps a copy and would
    // not see a later change.
    qualified.setQualif(&lmt, "+");
    array->add(qualified, -1);
    array->add(DistrSym("time_distr", &TheTwoDays), -1);
    array->add(DistrSym("time_distr", &TheHour), -1);
    ObjLifeCycleSym cycle;
    setMember(cycle, "expires", std::move(array));

    Array<RndDistr *> distrs;
    std::unique_ptr<RndDistr> selector;
    Array<const QualifSym *> qualifs;
    ASSERT_TRUE(cycle.expires(distrs, selector, qualifs));
    ASSERT_EQ(3, distrs.count());
    ASSERT_EQ(3, qualifs.count());
    // Equal addresses show that the array's copies of the symbols still refer to the same
    // distributions.
    EXPECT_EQ(&TheDay, distrs[0]);
    EXPECT_EQ(&TheTwoDays, distrs[1]);
    EXPECT_EQ(&TheHour, distrs[2]);
    // The qualifiers run parallel to the distributions: an item without one leaves a null entry
    // and not a gap, so index i means the same item in both arrays.
    ASSERT_TRUE(qualifs[0]);
    EXPECT_EQ(QualifSym::qfLmt, qualifs[0]->kind());
    EXPECT_FALSE(qualifs[1]);
    EXPECT_FALSE(qualifs[2]);
    ASSERT_TRUE(selector);
    // No item has a percentage, so the selector is uniform over the three indexes.
    EXPECT_EQ("unif(0.00, 3.00)", selectorText(*selector));
}

} // namespace
