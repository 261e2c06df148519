#include "runtime/BufPool.h"

#include "runtime/Comment.h"
#include "xstd/Assert.h"
#include "xstd/Global.h"
#include "xstd/Rnd.h"
#include "xstd/Size.h"

#include <algorithm>
#include <ios>
#include <sstream>

namespace {

constexpr int64_t TheFirstGrowthMark = 20971520; // 20 MB
constexpr int64_t TheMaxGrowthStep = 10485760;   // 10 MB

// TheRndBufSize random printable characters
class RndText {
public:
    RndText() {
        // the default seed in force before start-up changes it
        RndGen gen(1);
        for (char &c : theChars) {
            const int32_t code = gen.trial() % 94;
            // code 27 would be '<', which must stay free to open the tags bodies carry
            c = code == 27 ? ' ' : static_cast<char>(code + 33);
        }
    }

    const char *chars() const { return theChars; }

private:
    char theChars[TheRndBufSize];
};

BufPool MakeBufPool() {
    return BufPool(TheBufPoolCap);
}

Global<RndText> TheRndBufStore([](RndText *text) { TheRndBuf = text ? text->chars() : nullptr; });
Global<BufPool> TheBufPoolStore(&MakeBufPool, [](BufPool *pool) { TheBufPool = pool; });

void ReportToConsole(const int level, const String &text) {
    Comment(level) << text << endc;
}

} // namespace

BufPool::Reporter BufPool::TheReporter = ReportToConsole;
BufPool *TheBufPool = nullptr;
const char *TheRndBuf = nullptr;
GlobalLife &TheRndBufLife = TheRndBufStore;
GlobalLife &TheBufPoolLife = TheBufPoolStore;

BufPool::BufPool(const int32_t aBufCap) : theBufCap(aBufCap), theGrowthMark(TheFirstGrowthMark) {
    Assert(TheRndBuf);
}

BufPool::~BufPool() {
    clear();
}

void BufPool::deleteObject(char *block) {
    delete[] block;
}

char *BufPool::newBlock() {
    Assert(theBufCap > 0);
    char *const block = new char[theBufCap];

    // the level counts the asking buffer, so it is the number of blocks made
    const int64_t total = static_cast<int64_t>(theOutLevel) * theBufCap;
    if (total >= theGrowthMark) {
        if (TheReporter) {
            // the console's notation, so that sizes show their three decimals
            std::ostringstream os;
            os << std::fixed;
            os.precision(2);
            os << "buffer pool grew to " << theOutLevel << " x ";
            printSize(os, theBufCap) << " = ";
            printSize(os, total);
            TheReporter(1, Stream2String(os));
        }
        theGrowthMark += std::min(theGrowthMark, TheMaxGrowthStep);
    }
    return block;
}
