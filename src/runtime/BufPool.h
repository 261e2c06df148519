// The pool of I/O buffer blocks, and the random text that fills bodies.
#ifndef TYXA_RUNTIME_BUFPOOL_H
#define TYXA_RUNTIME_BUFPOOL_H

#include "base/Farm.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"
#include "xstd/String.h"

#include <cstdint>

// the block size of TheBufPool
constexpr int32_t TheBufPoolCap = 16384;
// long enough for a block-sized copy from any start below TheBufPoolCap
constexpr int32_t TheRndBufSize = 2 * TheBufPoolCap + 1;

// Blocks come back last in, first out and are kept until the pool goes:
// a run never gives buffer memory back to the system.
class BufPool : public Farm<char> {
public:
    // where growth warnings go: a console level and the composed text
    using Reporter = void (*)(int level, const String &text);
    // the console by default; tests catch the warnings here
    static Reporter TheReporter;

    explicit BufPool(int32_t aBufCap);
    ~BufPool() override;

    int32_t bufCap() const { return theBufCap; }

protected:
    char *newObject() override { return newBlock(); }
    void deleteObject(char *block) override;
    // a returned block is always kept, the free list grows for it
    void dispose(char *block) override { theFreeList.append(block); }

    // a new block, with a warning each time the blocks made pass the mark
    char *newBlock();

    int32_t theBufCap;
    // 64 bits so that a pool past 2 GB cannot wrap the mark
    int64_t theGrowthMark;
};

// Every source file that uses buffers holds a use of TheRndBuf and then of
// TheBufPool: the first use makes the text and then the pool, the last release
// deletes the pool with its blocks and then the text.
extern GlobalLife &TheRndBufLife;
extern GlobalLife &TheBufPoolLife;
static GlobalUse TheRndBufUse(TheRndBufLife);
static GlobalUse TheBufPoolUse(TheBufPoolLife);

extern BufPool *TheBufPool;
// TheRndBufSize random printable characters, the same in every run and program
extern const char *TheRndBuf;

#endif
