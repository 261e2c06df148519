// One content kind: what it keeps of its record, its URL choices and the records it refuses.
#include "runtime/ContentCfg.h"

#include "BodyTestUtil.h"
#include "LoadTestUtil.h"
#include "runtime/EmbedContMdl.h"
#include "runtime/RndBodyIter.h"
#include "support/runtime/ContentTestUtil.h"
#include "xstd/ConstDistr.h"
#include "xstd/RndPermut.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Records keep only a pointer to their size distribution, so it lives at file level and outlasts
// every record and kind built in the tests.
ConstDistr TheSize(100);

// a content database of one text entry of twenty a's, kept until the test ends
String CdbFile() {
    static const TestFile file("content-cfg.cdb", std::string("\0\0\0\1"
                                                              "\0\0\0\1"
                                                              "\0\0\0\x14"
                                                              "aaaaaaaaaaaaaaaaaaaa",
                                                              32));
    return String(file.path().c_str());
}

String TdbFile() {
    static const TestFile file("content-cfg.tdb", "XYZ\n");
    return String(file.path().c_str());
}

std::string Body(const ContentCfg &kind, const ObjId &oid, int32_t size) {
    BodyIter *const iter = kind.makeBodyIter(oid);
    IOBuf buf;
    iter->start(&buf, size);
    const std::string body = PourBody(*iter, buf, {16384});
    kind.putBodyIter(iter);
    return body;
}

// The smallest record that configure() accepts, since a kind without a size is refused. Tests
// start from it and set only the fields they are about.
FakeContentKindCfg Sized() {
    FakeContentKindCfg cfg;
    cfg.theSize = &TheSize;
    return cfg;
}

TEST(ContentCfgTest, KeepsTheRecordsValuesAndDefaults) {
    FakeContentKindCfg bare = Sized();
    ContentCfg plain(1);
    plain.configure(bare);
    EXPECT_EQ(plain.kind(), TheDfltContentKind);
    EXPECT_EQ(plain.mimeType(), "");
    EXPECT_TRUE(plain.mimeType()) << "empty, not unset";
    // The fake record answers false for a negative probability and passes no value on, so this -1
    // and the next one are defaults of ContentCfg itself and are not copied from the record.
    EXPECT_EQ(plain.cachable(), -1);
    EXPECT_EQ(plain.infectProb(), -1);
    EXPECT_EQ(plain.size(), &TheSize);
    EXPECT_FALSE(plain.containerModel());
    EXPECT_EQ(plain.prefix(5), "");
    EXPECT_EQ(plain.extension(5), "");

    FakeContentKindCfg full = Sized();
    full.theKind = "";
    full.theMimeType = "image/gif";
    full.theCachable = 0.75;
    ConstDistr gap(512);
    // The gap, the database and the probability are set together because configure() refuses a
    // record that has only some of them.
    full.theInjectGap = &gap;
    full.theInjectDb = TdbFile();
    full.theInfectProb = 0.25;
    ContentCfg image(2);
    image.configure(full);
    EXPECT_EQ(image.id(), 2);
    EXPECT_EQ(image.kind(), TheDfltContentKind) << "an empty kind";
    EXPECT_EQ(image.mimeType(), "image/gif");
    EXPECT_EQ(image.cachable(), 0.75);
    EXPECT_EQ(image.infectProb(), 0.25);
    EXPECT_EQ(image.injectGap(), &gap);

    FakeContentKindCfg container = Sized();
    // With the flag set and no kinds listed, hasMayContain() answers true while mayContain()
    // answers false. The kind must still get a container model, one that embeds nothing.
    container.mayContainSet = true;
    ContentCfg empty(3);
    empty.configure(container);
    ASSERT_TRUE(empty.containerModel()) << "may_contain set to no kinds";
    RndGen gen(1);
    EXPECT_EQ(empty.containerModel()->embedCount(gen), 0);
}

TEST(ContentCfgTest, PrefixesAndExtensionsDependOnlyOnTheSeed) {
    FakeContentKindCfg cfg = Sized();
    cfg.thePrefixes = {"a/", "b/", "c/"};
    cfg.theExtensions = {".x", ".y"};
    // two programs of one test
    ContentCfg here(1), there(1);
    here.configure(cfg);
    there.configure(cfg);
    // The sets collect every choice seen over 199 seeds. Comparing them with the full lists at the
    // end shows both that each option is reached and that nothing else is returned.
    std::set<std::string> prefixes, extensions;
    for (int32_t i = 1; i < 200; ++i) {
        const int32_t seed = GlbPermut().permute(i, 3);
        const String pfx = here.prefix(seed);
        const String ext = here.extension(seed);
        prefixes.insert(pfx.cstr());
        extensions.insert(ext.cstr());
        // The second kind is asked for the extension first and the prefix second, the reverse of
        // the first kind. A choice that depended on earlier calls, and not on the seed alone,
        // would come out different here.
        EXPECT_EQ(there.extension(seed), ext);
        EXPECT_EQ(there.prefix(seed), pfx);
    }
    EXPECT_EQ(prefixes, (std::set<std::string>{"a/", "b/", "c/"}));
    EXPECT_EQ(extensions, (std::set<std::string>{".x", ".y"}));
}

TEST(ContentCfgTest, EachKindMakesItsBodyProducer) {
    FakeContentKindCfg random = Sized();
    ContentCfg randomKind(1);
    randomKind.configure(random);
    BodyIter *const iter = randomKind.makeBodyIter(BodyOid(3));
    EXPECT_TRUE(dynamic_cast<RndBodyIter *>(iter));
    EXPECT_EQ(iter->oid().name(), 3);
    randomKind.putBodyIter(iter);

    FakeContentKindCfg db = Sized();
    db.theContentDb = CdbFile();
    ContentCfg dbKind(1);
    dbKind.configure(db);
    EXPECT_EQ(Body(dbKind, BodyOid(3), 30), std::string(30, 'a'));

    FakeContentKindCfg gif = Sized();
    gif.printed = "gif";
    ConstDistr two(2);
    FakeContentKindCfg page = Sized();
    page.embedCnt = &two;
    page.contains({&gif}, {1});
    ContentCfg pageKind(1);
    pageKind.configure(page);
    ObjId container = BodyOid(3);
    container.viserv(-1);
    const std::string body = Body(pageKind, container, 2000);
    const std::string tag = "<embed src=\"http://-1/w";
    const size_t first = body.find(tag);
    ASSERT_NE(first, std::string::npos) << body;
    EXPECT_NE(body.find(tag, first + 1), std::string::npos) << "two embedded objects";
}

// the embedded-object tags of a body, in order
std::vector<std::string> Tags(const std::string &body) {
    std::vector<std::string> tags;
    for (size_t pos = body.find('<'); pos != std::string::npos; pos = body.find('<', pos + 1))
        tags.push_back(body.substr(pos, body.find('>', pos) - pos));
    return tags;
}

TEST(ContentCfgTest, AReturnedProducerIsReusedAndStartsAfresh) {
    ConstDistr gap(0);
    ConstDistr two(2);
    FakeContentKindCfg random = Sized();
    FakeContentKindCfg infected = Sized();
    infected.theContentDb = CdbFile();
    infected.theInjectDb = TdbFile();
    infected.theInjectGap = &gap;
    infected.theInfectProb = 1.0;
    FakeContentKindCfg gif = Sized();
    gif.printed = "gif";
    FakeContentKindCfg page = Sized();
    page.embedCnt = &two;
    page.contains({&gif}, {1});
    // random filler comes from one stream shared by every reply; tags and database
    // bytes come from the object alone
    const struct {
        const char *name;
        FakeContentKindCfg *cfg;
        bool seeded;
    } cases[] = {
        {"random", &random, false}, {"infected", &infected, true}, {"container", &page, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ContentCfg used(1), fresh(1);
        used.configure(*c.cfg);
        fresh.configure(*c.cfg);
        ObjId first = BodyOid(3);
        ObjId second = BodyOid(4);
        first.viserv(-1);
        second.viserv(-1);
        BodyIter *const iter = used.makeBodyIter(first);
        IOBuf buf;
        iter->start(&buf, 2000);
        // stopped part way, as a reply cut short is
        iter->limit(500);
        iter->pour();
        used.putBodyIter(iter);
        EXPECT_EQ(used.makeBodyIter(second), iter) << "the same producer again";
        used.putBodyIter(iter);
        const std::string reused = Body(used, second, 2000);
        const std::string made = Body(fresh, second, 2000);
        EXPECT_EQ(reused.size(), made.size());
        EXPECT_EQ(Tags(reused), Tags(made));
        if (c.seeded) {
            EXPECT_EQ(reused, made);
        }
    }
}

TEST(ContentCfgTest, InfectedObjectsAreTheSameInEveryProgram) {
    ConstDistr gap(0);
    FakeContentKindCfg cfg = Sized();
    cfg.theContentDb = CdbFile();
    cfg.theInjectDb = TdbFile();
    cfg.theInjectGap = &gap;
    // Bodies are requested at 20 bytes, the length of the database entry, so an untouched body is
    // exactly these 20 letters and any other body counts as infected.
    const std::string clean(20, 'a');
    for (const double prob : {0.0, 0.5, 1.0}) {
        cfg.theInfectProb = prob;
        // Two kinds with the same id and record stand for two programs. They share no object, so
        // equal bodies mean that the infection follows from the record and the object id.
        ContentCfg here(1), there(1);
        here.configure(cfg);
        there.configure(cfg);
        int infected = 0;
        const int n = 200;
        for (int32_t name = 1; name <= n; ++name) {
            const std::string body = Body(here, BodyOid(name), 20);
            EXPECT_EQ(Body(there, BodyOid(name), 20), body);
            if (body != clean) {
                EXPECT_NE(body.find("XYZ"), std::string::npos) << body;
                ++infected;
            }
        }
        // The tolerance is 200 / 10 = 20 objects, so a probability of 0.5 passes with 80 to 120
        // infected bodies and a probability of 1 needs at least 180.
        EXPECT_NEAR(infected, prob * n, n / 10) << prob;
    }
}

TEST(ContentCfgDeathTest, KindsThatCannotBeServed) {
    FakeContentKindCfg noSize;
    noSize.theKind = "page";
    FakeContentKindCfg containerDb = Sized();
    containerDb.theKind = "page";
    // The flag alone makes this a container, so the clash with the database is reported even
    // though no contained kind is listed.
    containerDb.mayContainSet = true;
    containerDb.theContentDb = CdbFile();
    ConstDistr gap(512);
    FakeContentKindCfg probOnly = Sized();
    probOnly.theKind = "page";
    probOnly.theInfectProb = 0.5;
    // Copied from the record above, so it has a probability and a database and lacks only the gap.
    FakeContentKindCfg noGap = probOnly;
    noGap.theInjectDb = TdbFile();
    FakeContentKindCfg gapOnly = Sized();
    gapOnly.theKind = "page";
    gapOnly.theInjectGap = &gap;
    const char *const injection = "`inject_prob' requires `inject_src' requires `inject_gap' and "
                                  "vice versa";
    const struct {
        const FakeContentKindCfg &cfg;
        const char *message;
    } cases[] = {
        {noSize, "a `size' distribution is required"},
        {containerDb, "cannot support containers together with content_db yet; do not use "
                      "may_contain with content_db"},
        {probOnly, injection},
        {noGap, injection},
        {gapOnly, injection},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // EXPECT_EXIT matches only standard error, so the child first points its standard output
        // there to have console messages seen as well. The pattern is anchored at both ends, which
        // means the error must be the only thing printed.
        EXPECT_EXIT(
            {
                ::dup2(STDERR_FILENO, STDOUT_FILENO);
                ContentCfg(1).configure(c.cfg);
            },
            testing::ExitedWithCode(255),
            std::string("^[0-9.]+\\| error: content cfg `page': ") + c.message + "\n$");
    }
}

TEST(ContentCfgDeathTest, DatabasesThatCannotBeLoaded) {
    const std::string missing = testing::TempDir() + "content-cfg-not-there";
    FakeContentKindCfg noCdb = Sized();
    noCdb.theContentDb = missing.c_str();
    // This record has a database but no gap and no probability. The load error expected for it
    // shows that the file is read before the inject settings are checked against each other.
    FakeContentKindCfg noTdb = Sized();
    noTdb.theInjectDb = missing.c_str();
    const struct {
        const FakeContentKindCfg &cfg;
        const char *what;
    } cases[] = {
        {noCdb, "content"},
        {noTdb, "text"},
    };
    for (const auto &c : cases) {
        // The wildcard before the system error text leaves room for the error number that is
        // printed there.
        EXPECT_EXIT(
            {
                ::dup2(STDERR_FILENO, STDOUT_FILENO);
                ContentCfg(1).configure(c.cfg);
            },
            testing::ExitedWithCode(255),
            std::string("^[0-9.]+\\| error: cannot load ") + c.what + " database from `" + missing +
                "; .*No such file or directory\n$");
    }
}

} // namespace
