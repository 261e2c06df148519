// Injections: text database lines overwrite text pieces at the drawn gaps, never tags,
// never across pieces, and each body's gaps are its own.
#include "runtime/InjectIter.h"

#include "BodyTestUtil.h"
#include "runtime/CdbBodyIter.h"
#include "runtime/ContentDbase.h"
#include "runtime/TextDbase.h"
#include "xstd/ConstDistr.h"
#include "xstd/UnifDistr.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

// Pours bodies from a content database through an injector that overwrites text with lines of a
// text database, and compares whole bodies with expected strings. Lines loads the text database,
// Infected starts a producer that owns its injector, and InfectedBody pours a single producer to
// its end and stops it. The databases, the gap distribution and the buffer stay with the caller,
// which keeps them until the producer has stopped. Bodies keep their requested size, since lines
// replace text and do not lengthen it.
std::unique_ptr<TextDbase> Lines(const std::string &text) {
    auto tdb = std::make_unique<TextDbase>();
    std::istringstream in(text);
    EXPECT_TRUE(tdb->load(in, "lines"));
    return tdb;
}

// a started producer over the database with an injector
std::unique_ptr<CdbBodyIter> Infected(const ContentDbase &cdb, const TextDbase &tdb, RndDistr &gap,
                                      const ObjId &oid, IOBuf &buf, const int32_t size) {
    auto iter = std::make_unique<CdbBodyIter>();
    iter->oid(oid);
    iter->cdb(&cdb);
    // The injector is in place before start, so it covers the body from the first byte.
    iter->injector(std::make_unique<InjectIter>(tdb, gap));
    iter->start(&buf, size);
    return iter;
}

std::string InfectedBody(const ContentDbase &cdb, const TextDbase &tdb, RndDistr &gap,
                         const ObjId &oid, const int32_t size) {
    IOBuf buf;
    auto iter = Infected(cdb, tdb, gap, oid, buf, size);
    const std::string body = PourBody(*iter, buf, {16384});
    iter->stop();
    return body;
}

TEST(InjectIterTest, LinesLandAtTheDrawnGapsInsideTextPieces) {
    const std::string a10(10, 'a');
    struct Case {
        const char *what;
        double gap;
        std::string line;
        std::string body; // three pieces of ten
    };
    // Gaps run on across pieces. With 7.4, rounded to 7, XY takes bytes 7 and 8, and the next gap
    // uses the last byte of the first piece and six of the second. With 9, one byte is left, so XY
    // moves to byte 10 and the next gap counts from byte 12. A line of 10 fills a piece exactly,
    // but one of 11 never fits.
    const Case cases[] = {
        {"gap 3", 3, "XY", "aaaXYaaaXYaaaXYaaaXYaaaXYaaaXY"},
        {"gap 7.6 rounds up", 7.6, "XY", "aaaaaaaaXYaaaaaaaaXYaaaaaaaaXY"},
        {"gap 7.4 rounds down", 7.4, "XY", "aaaaaaaXYaaaaaaaXYaaaaaaaXYaaa"},
        {"a line waits for the next piece", 9, "XY", a10 + "XYaaaaaaaaaXYaaaaaaa"},
        {"gap 0 packs lines", 0, "XYZ", "XYZXYZXYZaXYZXYZXYZaXYZXYZXYZa"},
        {"a gap below 0 counts as 0", -5, "XY", "XYXYXYXYXYXYXYXYXYXYXYXYXYXYXY"},
        {"a line longer than any piece", 0, "LLLLLLLLLLL", a10 + a10 + a10},
        {"a line as long as a piece", 0, "LLLLLLLLLL", "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"},
    };
    ContentDbase cdb;
    AddEntries(cdb, {{1, a10}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto tdb = Lines(c.line + "\n");
        ConstDistr gap(c.gap);
        EXPECT_EQ(InfectedBody(cdb, *tdb, gap, BodyOid(1), 30), c.body);
    }
}

TEST(InjectIterTest, TagsAreNeverInjected) {
    ContentDbase cdb;
    AddEntries(cdb, {{1, "aaaa"}, {2, "bbbbbb"}});
    const auto tdb = Lines("XY\n");
    ConstDistr gap(0);
    std::string body;
    // Which piece comes first depends on the object, so names are tried until a body begins with
    // injected text. If none does, body stays empty and the comparison fails.
    for (int32_t name = 1; name < 10 && body.empty(); ++name) {
        const std::string b = InfectedBody(cdb, *tdb, gap, BodyOid(name), 24);
        if (b[0] == 'X')
            body = b;
    }
    // Gap 0 would overwrite everything, so the intact tags show that they are skipped; each text
    // of four holds two lines.
    EXPECT_EQ(body, "XYXY<bbbbbb>XYXY<bbbbbb>");
}

TEST(InjectIterTest, InterleavedBodiesSharingTheGapsGetTheirOwnGaps) {
    ContentDbase cdb;
    AddEntries(cdb, {{1, std::string(50, 'a')}});
    const auto tdb = Lines("XY\nPQR\n");
    UnifDistr gap(0, 40);
    const ObjId oidA = BodyOid(1);
    const ObjId oidB = BodyOid(2);
    const int32_t size = 40000;
    const std::string aloneA = InfectedBody(cdb, *tdb, gap, oidA, size);
    const std::string aloneB = InfectedBody(cdb, *tdb, gap, oidB, size);
    // If the bodies were equal, mixing up their gaps would go unnoticed.
    ASSERT_NE(aloneA, aloneB);
    ASSERT_NE(aloneA.find("PQR"), std::string::npos);

    IOBuf bufA;
    IOBuf bufB;
    auto iterA = Infected(cdb, *tdb, gap, oidA, bufA, size);
    auto iterB = Infected(cdb, *tdb, gap, oidB, bufB, size);
    std::string bodyA;
    std::string bodyB;
    // Pouring by turns mixes the draws of both injectors on the shared distribution. Each body
    // must still equal the one made alone, so its gaps cannot depend on who drew before.
    while (iterA->builtSize() < size || iterB->builtSize() < size) {
        for (auto [iter, buf, body] : {std::make_tuple(iterA.get(), &bufA, &bodyA),
                                       std::make_tuple(iterB.get(), &bufB, &bodyB)}) {
            iter->pour();
            if (!buf->empty()) {
                body->append(buf->content(), static_cast<size_t>(buf->contSize()));
                // Emptying the buffer makes room for the next pour.
                buf->consumed(buf->contSize());
            }
        }
    }
    iterA->stop();
    iterB->stop();
    // Comparing inside EXPECT_TRUE keeps a failure from printing 40000 bytes.
    EXPECT_TRUE(bodyA == aloneA);
    EXPECT_TRUE(bodyB == aloneB);
}

} // namespace
