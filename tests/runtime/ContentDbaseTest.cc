// Content databases: the file layout, writing and loading back, and the loads refused.
#include "runtime/ContentDbase.h"

#include "BodyTestUtil.h"
#include "LoadTestUtil.h"
#include "base/IBStream.h"
#include "base/OBStream.h"
#include "runtime/CdbTag.h"
#include "runtime/CdbText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Four bytes with the highest first, so Word(4) is 00 00 00 04. The braces build the string from
// single characters, which keeps zero bytes that a C string would lose.
std::string Word(const uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
}

TEST(ContentDbaseTest, StoredDatabaseHasTheFileLayoutAndLoadsBack) {
    ContentDbase cdb;
    // The entries cover a repeated type, a type change, a text with a zero byte inside and an
    // empty text, which is allowed as long as other entries have content.
    AddEntries(cdb, {{1, "abc"}, {2, "b"}, {1, std::string("x\0", 2)}, {1, ""}});
    std::ostringstream out;
    OBStream os;
    os.configure(&out, "out");
    cdb.store(os);
    ASSERT_TRUE(os.good());

    // The entry count comes first, then a type, a length and the bare text for each entry, without
    // terminators or padding. That makes 4 + 11 + 9 + 10 + 8 = 42 bytes.
    const std::string expected = Word(4) + Word(1) + Word(3) + "abc" + Word(2) + Word(1) + "b" +
                                 Word(1) + Word(2) + std::string("x\0", 2) + Word(1) + Word(0);
    EXPECT_EQ(out.str(), expected);

    std::istringstream in(out.str());
    IBStream is;
    is.configure(&in, "in");
    ContentDbase loaded;
    ASSERT_TRUE(loaded.load(is, static_cast<int64_t>(out.str().size())));
    EXPECT_EQ(loaded.name(), "in");
    ASSERT_EQ(loaded.count(), cdb.count());
    for (int i = 0; i < cdb.count(); ++i) {
        EXPECT_EQ(loaded.entry(i).type(), cdb.entry(i).type());
        // The strings are built with their lengths because the third text holds a zero byte.
        // Comparing by cstr() alone would stop after its "x".
        EXPECT_EQ(std::string(loaded.entry(i).text().cstr(), loaded.entry(i).text().len()),
                  std::string(cdb.entry(i).text().cstr(), cdb.entry(i).text().len()));
    }
}

TEST(ContentDbaseTest, GoodFileLoads) {
    const TestFile file("cdb-good", Word(2) + Word(1) + Word(3) + "abc" + Word(2) + Word(1) + "b");
    ContentDbase cdb;
    EXPECT_EQ(ConsoleOf([&] { EXPECT_TRUE(cdb.loadFile(file.path().c_str())); }), "");
    ASSERT_EQ(cdb.count(), 2);
    EXPECT_EQ(cdb.entry(0).type(), CdbText::TheType);
    EXPECT_EQ(cdb.entry(1).type(), CdbTag::TheType);
    EXPECT_EQ(cdb.entry(1).text(), "b");
}

TEST(ContentDbaseTest, RefusedFilesSayWhy) {
    const std::string cannot = "error: cannot load content database from `";
    struct Case {
        const char *stem;
        std::string bytes;
        std::string why; // after the file name
    };
    const Case cases[] = {
        {"no-entries", Word(0), " appears to be empty"},
        {"empty-entries", Word(2) + Word(1) + Word(0) + Word(2) + Word(0), " appears to be empty"},
        {"unknown-type", Word(2) + Word(1) + Word(1) + "a" + Word(3) + Word(1) + "b",
         "; (s74) Bad message"},
        {"cut-in-text", Word(1) + Word(1) + Word(10) + "abc", "; (s74) Bad message"},
        {"cut-in-type", Word(2) + Word(1) + Word(1) + "a" + std::string(2, '\0'),
         "; (s74) Bad message"},
        {"no-count", std::string(3, '\0'), "; (s74) Bad message"},
        {"huge-length", Word(1) + Word(1) + Word(0x7fffffff) + "abc", "; (s74) Bad message"},
        {"negative-length", Word(1) + Word(1) + Word(0xffffffff) + "abc", "; (s74) Bad message"},
        {"huge-count", Word(0x7fffffff) + Word(1) + Word(1) + "a", "; (s74) Bad message"},
        {"negative-count", Word(0x80000000), "; (s74) Bad message"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stem);
        const TestFile file(std::string("cdb-") + c.stem, c.bytes);
        const std::string &path = file.path();
        const std::string prefix = c.why[0] == ';' ? cannot : "error: content database `";
        ContentDbase cdb;
        EXPECT_EQ(ConsoleOf([&] { EXPECT_FALSE(cdb.loadFile(path.c_str())); }),
                  prefix + path + c.why + "\n");
    }
}

TEST(ContentDbaseTest, MissingFileShowsTheSystemError) {
    // Nothing creates this file, so opening it fails with error 2, the system's number for a
    // missing file.
    const std::string path = testing::TempDir() + "cdb-not-there";
    ContentDbase cdb;
    EXPECT_EQ(ConsoleOf([&] { EXPECT_FALSE(cdb.loadFile(path.c_str())); }),
              "error: cannot load content database from `" + path +
                  "; (s2) No such file or directory\n");
}

} // namespace
