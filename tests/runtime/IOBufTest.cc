/*
 * Checks buffers that borrow 16384-byte blocks from a shared pool, the random text appended to
 * them, and the pool's growth reports. The base fixture notes the pool's level at the start, so
 * tests count the blocks taken since then. The random-append tests set a global read offset and
 * compare the appended bytes with the text at the index they expect. The growth tests use a
 * private pool and swap in a reporter that collects its lines.
 */
#include "runtime/IOBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Buffers of every test share TheBufPool; levels are compared with the start.
class IOBufTest : public ::testing::Test {
protected:
    IOBufTest() : startLevel(TheBufPool->outLevel()) {}

    int heldBlocks() const { return TheBufPool->outLevel() - startLevel; }

    // content() is null while no block is held, so that case yields an empty string instead of
    // handing null to the string constructor.
    static std::string contentOf(const IOBuf &buf) {
        return buf.content() ? std::string(buf.content(), buf.contSize()) : std::string();
    }

    const int startLevel;
};

TEST_F(IOBufTest, NewBufferHoldsNoBlock) {
    IOBuf buf;
    EXPECT_EQ(buf.capacity(), 16384);
    EXPECT_EQ(buf.contSize(), 0);
    EXPECT_EQ(buf.spaceSize(), 16384);
    EXPECT_TRUE(buf.empty());
    EXPECT_FALSE(buf.full());
    EXPECT_EQ(buf.content(), nullptr);
    EXPECT_EQ(heldBlocks(), 0);
}

TEST_F(IOBufTest, ConsumingAllTheContentGivesTheBlockBack) {
    IOBuf buf;
    buf.append("hello world", 11);
    EXPECT_EQ(heldBlocks(), 1);
    buf.consumed(6);
    EXPECT_EQ(contentOf(buf), "world");
    // Consumed bytes still take up room at the front: space is counted from the end of all 11
    // appended bytes, not from the 5 unread ones.
    EXPECT_EQ(buf.spaceSize(), 16384 - 11);
    buf.consumed(5);
    EXPECT_EQ(heldBlocks(), 0);
    EXPECT_EQ(buf.content(), nullptr);
    EXPECT_EQ(buf.spaceSize(), 16384);
}

TEST_F(IOBufTest, BytesWrittenIntoSpaceBecomeContent) {
    IOBuf buf;
    char *const space = buf.space();
    EXPECT_EQ(heldBlocks(), 1);
    std::memcpy(space, "abc", 3);
    buf.appended(3);
    EXPECT_EQ(contentOf(buf), "abc");
    EXPECT_EQ(buf.content(), space);
    EXPECT_EQ(buf.space(), space + 3);
}

TEST_F(IOBufTest, AppendedTakesABlock) {
    IOBuf buf;
    // Even zero bytes take a block, so content() is not null although there is nothing to read.
    buf.appended(0);
    EXPECT_EQ(heldBlocks(), 1);
    EXPECT_NE(buf.content(), nullptr);
}

TEST_F(IOBufTest, ConsumingNothingFromAnEmptyBlockGivesItBack) {
    IOBuf buf;
    // Called just for its side effect of taking a block.
    buf.space();
    buf.consumed(0);
    EXPECT_EQ(heldBlocks(), 0);
}

TEST_F(IOBufTest, PackMovesTheUnreadBytesToTheFront) {
    IOBuf buf;
    buf.append("0123456789", 10);
    const char *const start = buf.content();
    buf.consumed(4);
    buf.pack();
    EXPECT_EQ(buf.content(), start);
    EXPECT_EQ(contentOf(buf), "456789");
    // Packing regains the room of the 4 consumed bytes: space goes from 16374 to 16378.
    EXPECT_EQ(buf.spaceSize(), 16384 - 6);
    buf.pack(); // nothing to move
    EXPECT_EQ(contentOf(buf), "456789");
}

TEST_F(IOBufTest, PackWithNothingUnreadGivesTheBlockBack) {
    IOBuf buf;
    buf.space();
    buf.pack();
    EXPECT_EQ(heldBlocks(), 0);
    EXPECT_EQ(buf.content(), nullptr);
}

TEST_F(IOBufTest, ResetDropsUnreadContentAndGivesTheBlockBack) {
    IOBuf buf;
    buf.append("0123", 4);
    // Three bytes stay unread, so this call keeps the block and it is reset() that gives it back.
    buf.consumed(1);
    buf.reset();
    EXPECT_EQ(heldBlocks(), 0);
    EXPECT_TRUE(buf.empty());
    EXPECT_EQ(buf.spaceSize(), 16384);
}

TEST_F(IOBufTest, AppendingTheCapacityFillsTheBuffer) {
    IOBuf buf;
    const std::vector<char> bytes(16384, 'x');
    buf.append(bytes.data(), 16384);
    EXPECT_TRUE(buf.full());
    EXPECT_EQ(buf.spaceSize(), 0);
    EXPECT_EQ(buf.contSize(), 16384);
}

TEST_F(IOBufTest, DestructionGivesTheBlockBack) {
    {
        IOBuf buf;
        buf.append("x", 1);
        EXPECT_EQ(heldBlocks(), 1);
    }
    EXPECT_EQ(heldBlocks(), 0);
}

TEST_F(IOBufTest, PoolHandsOutTheLastReturnedBlockFirst) {
    IOBuf a, b, c;
    a.append("a", 1);
    b.append("b", 1);
    const char *const blockA = a.content();
    const char *const blockB = b.content();
    ASSERT_NE(blockA, blockB);
    // Counted while both blocks are out. At the end a and c hold the same two blocks, so the count
    // must be back at this value.
    const int idle = TheBufPool->idleCount();
    a.consumed(1);
    // b's block goes back last and so lies on top: c gets it, and a then finds its own block
    // again.
    b.consumed(1);
    EXPECT_EQ(TheBufPool->idleCount(), idle + 2);
    c.append("c", 1);
    EXPECT_EQ(c.content(), blockB);
    a.append("a", 1);
    EXPECT_EQ(a.content(), blockA);
    EXPECT_EQ(TheBufPool->idleCount(), idle);
}

TEST_F(IOBufTest, OverwriteReplacesBytesOfTheContent) {
    IOBuf buf;
    buf.append("hello world", 11);
    buf.overwrite(6, "WORLD", 5);
    EXPECT_EQ(contentOf(buf), "hello WORLD");
    buf.overwrite(0, "J", 1);
    EXPECT_EQ(contentOf(buf), "Jello WORLD");
}

TEST(IOBufDeathTest, PreconditionsAreAsserted) {
    struct DeathCase {
        // Used as a regular expression, hence the escaped parentheses and plus signs.
        const char *text; // the assertion that fails
        void (*act)(IOBuf &buf);
    };
    const DeathCase cases[] = {
        {"spaceSize\\(\\) >= sz",
         [](IOBuf &buf) {
             const std::vector<char> bytes(16385, 'x');
             buf.append(bytes.data(), 16385);
         }},
        {"spaceSize\\(\\) >= sz", [](IOBuf &buf) { buf.appendRndContent(16385); }},
        {"theInOff <= theCapacity", [](IOBuf &buf) { buf.appended(16385); }},
        {"theOutOff < theInOff",
         [](IOBuf &buf) {
             buf.append("ab", 2);
             buf.consumed(3);
         }},
        {"size >= 0", [](IOBuf &buf) { buf.appendRndUpTo(-1); }},
        {"0 <= offset && offset <= contSize\\(\\)",
         [](IOBuf &buf) {
             buf.append("ab", 2);
             // Offset 3 lies past the 2 bytes of content. Offset 2, just at their end, passes this
             // check, as the overwrite case with the long length relies on.
             buf.overwrite(3, "x", 1);
         }},
        {"0 <= offset && offset <= contSize\\(\\)", [](IOBuf &buf) { buf.overwrite(-1, "x", 1); }},
        {"theOutOff \\+ offset \\+ len <= theCapacity",
         [](IOBuf &buf) {
             buf.append("ab", 2);
             // 0 + 2 + 16383 is 16385, one more than the capacity. The literal is far shorter than
             // that length, so the check has to come before the copy.
             buf.overwrite(2, "xyz", 16383);
         }},
        {"n >= 0", [](IOBuf &buf) { buf.appended(-1); }},
        {"n >= 0", [](IOBuf &buf) { buf.consumed(-1); }},
    };
    for (const DeathCase &c : cases) {
        SCOPED_TRACE(c.text);
        IOBuf buf;
        // The act runs in a child process, so the parent's buffer stays as it was.
        EXPECT_DEATH(c.act(buf), std::string("assertion failed: '.*") + c.text);
    }
}

// Random appends start at theRndOffset mod 16384 and move it on by 3989.
class RndContentTest : public IOBufTest {
protected:
    RndContentTest() : savedOffset(theRndOffset) {}
    ~RndContentTest() override { theRndOffset = savedOffset; }

    // where the next random append started reading, checked by its bytes
    static void expectNextStart(int32_t start, int32_t sz = 16) {
        // A fresh buffer holds nothing but this append. The call still moves the global offset on,
        // so successive calls check successive starts.
        IOBuf buf;
        buf.appendRndContent(sz);
        EXPECT_EQ(contentOf(buf), std::string(TheRndBuf + start, sz)) << "start " << start;
    }

    const uint32_t savedOffset;
};

TEST_F(RndContentTest, FirstAppendsStartAtSteppedIndexes) {
    theRndOffset = 0;
    // The sixth start wraps: 5 * 3989 is 19945, less 16384 is 3561.
    for (const int32_t start : {0, 3989, 7978, 11967, 15956, 3561})
        expectNextStart(start);
    EXPECT_EQ(theRndOffset, 6u * 3989);
}

TEST_F(RndContentTest, OffsetWrapsWithoutAJump) {
    // 16384 divides 2^32, so unsigned overflow keeps the sequence of indexes intact: 16283 + 3989
    // is 20272, less 16384 is 3888, the same as the wrapped offset.
    theRndOffset = 0xFFFFFFFFu - 100; // index 16283
    expectNextStart(16283);
    EXPECT_EQ(theRndOffset, 3888u);
    expectNextStart(3888);
}

TEST_F(RndContentTest, CopyFromTheLastStartStaysInTheText) {
    theRndOffset = 16383;
    // The highest index read is 16383 + 16383 = 32766, within the 32769 bytes of text.
    expectNextStart(16383, 16384);
}

TEST_F(RndContentTest, EmptyAppendTakesABlockAndMovesOn) {
    theRndOffset = 0;
    IOBuf buf;
    buf.appendRndContent(0);
    EXPECT_EQ(heldBlocks(), 1);
    // The offset moves by the fixed step, whatever the size of the append.
    EXPECT_EQ(theRndOffset, 3989u);
}

TEST_F(RndContentTest, UpToAppendsOnlyTheFreeSpace) {
    theRndOffset = 0;
    IOBuf buf;
    const std::vector<char> bytes(16000, 'x');
    buf.append(bytes.data(), 16000);
    EXPECT_EQ(buf.appendRndUpTo(1000), 384);
    EXPECT_TRUE(buf.full());
    EXPECT_EQ(std::memcmp(buf.content() + 16000, TheRndBuf, 384), 0);
    // A full buffer yields 0 here, where appendRndContent() would fail its assertion.
    EXPECT_EQ(buf.appendRndUpTo(10), 0);
}

TEST_F(RndContentTest, UpToAppendsTheWholeSizeWhenItFits) {
    IOBuf buf;
    EXPECT_EQ(buf.appendRndUpTo(100), 100);
    EXPECT_EQ(buf.contSize(), 100);
}

TEST(RndBufTest, HoldsPrintableTextWithoutLessThan) {
    ASSERT_NE(TheRndBuf, nullptr);
    EXPECT_EQ(TheRndBufSize, 32769);
    for (int i = 0; i < TheRndBufSize; ++i) {
        // Without the cast a byte above 127 could turn negative where char is signed, and the
        // message would show a misleading number.
        const int c = static_cast<unsigned char>(TheRndBuf[i]);
        ASSERT_TRUE(c == ' ' || (33 <= c && c <= 126 && c != '<')) << "index " << i << ": " << c;
    }
}

// 16807 mod 94 is 75, and 75 + 33 is 108, 'l'. The fourth draw leaves 2, which gives 35, '#'.
TEST(RndBufTest, ComesFromTheGeneratorSeededWithOne) {
    // the draws 16807, 282475249, 1622650073, 984943658, each mod 94 plus 33
    EXPECT_EQ(std::string(TheRndBuf, 4), "lpn#");
}

TEST(RndBufTest, LessThanBecomesABlank) {
    // a text of 32769 draws holds some of the 1 in 94 that would be '<'
    int blanks = 0;
    for (int i = 0; i < TheRndBufSize; ++i)
        blanks += TheRndBuf[i] == ' ';
    // Draws map to 33 and up, so a blank can come only from a replaced '<', which is remainder 27.
    // About 348 are to be expected in 32769 draws.
    EXPECT_GT(blanks, 0);
}

// A pool of its own, so that the count of blocks made starts at 0.
class BufPoolGrowthTest : public ::testing::Test {
protected:
    BufPoolGrowthTest() : savedReporter(BufPool::TheReporter) {
        // The lambda captures nothing, so it has to collect into a static vector.
        BufPool::TheReporter = [](int level, const String &text) {
            Reports.push_back(std::to_string(level) + " " + text.cstr());
        };
        // The vector outlives each fixture and may hold lines of an earlier test.
        Reports.clear();
    }
    // The body runs before the members are destroyed, so the blocks are back before the pool goes.
    ~BufPoolGrowthTest() override {
        for (char *block : blocks)
            pool.put(block);
        BufPool::TheReporter = savedReporter;
    }

    // Count is a total, not an increment: going from 1279 to 1280 takes a single block.
    void takeUpTo(int count) {
        while (static_cast<int>(blocks.size()) < count)
            blocks.push_back(pool.get());
    }

    static std::vector<std::string> Reports;

    const BufPool::Reporter savedReporter;
    BufPool pool{16384};
    std::vector<char *> blocks;
};

std::vector<std::string> BufPoolGrowthTest::Reports;

TEST_F(BufPoolGrowthTest, WarnsAt20And30Megabytes) {
    // One block short of the first mark: 1280 * 16KB is 20480KB, or 20MB. Likewise 1920 blocks
    // make 30MB.
    takeUpTo(1279);
    EXPECT_TRUE(Reports.empty());
    takeUpTo(1280);
    EXPECT_EQ(Reports,
              std::vector<std::string>{"1 buffer pool grew to 1280 x 16.000KB = 20.000MB"});
    takeUpTo(1919);
    EXPECT_EQ(Reports.size(), 1u);
    takeUpTo(1920);
    ASSERT_EQ(Reports.size(), 2u);
    EXPECT_EQ(Reports[1], "1 buffer pool grew to 1920 x 16.000KB = 30.000MB");
}

TEST_F(BufPoolGrowthTest, KeepsEveryReturnedBlock) {
    takeUpTo(40);
    for (char *block : blocks)
        pool.put(block);
    EXPECT_EQ(pool.idleCount(), 40);
    EXPECT_EQ(pool.outLevel(), 0);
    // reused last in, first out: no new block is made
    EXPECT_EQ(pool.get(), blocks.back());
    // The destructor puts back what this list names. The 39 blocks already idle must leave it, or
    // they would be returned twice.
    blocks.assign(1, blocks.back());
    EXPECT_EQ(pool.idleCount(), 39);
}

} // namespace
