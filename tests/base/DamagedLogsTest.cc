#include "support/base/LogWalker.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <string>

namespace {

// Bytes held through operator new, and their peak: the bound on what reading
// a log takes (resident sizes under the sanitizers keep freed memory too).
int64_t TheLiveBytes = 0;
int64_t ThePeakBytes = 0;

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// the reader's warnings are expected here; they go nowhere while a walk runs
class QuietClog {
public:
    QuietClog() : theOld(std::clog.rdbuf(LogWalker::Sink())) {}
    ~QuietClog() { std::clog.rdbuf(theOld); }

private:
    std::streambuf *theOld;
};

} // namespace

void *operator new(const size_t n) {
    void *const p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    TheLiveBytes += static_cast<int64_t>(malloc_usable_size(p));
    if (TheLiveBytes > ThePeakBytes)
        ThePeakBytes = TheLiveBytes;
    return p;
}

// kept out of line: inlined into delete expressions, free() looks mismatched
[[gnu::noinline]] void operator delete(void *const p) noexcept {
    if (!p)
        return;
    TheLiveBytes -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}

[[gnu::noinline]] void operator delete(void *const p, size_t) noexcept {
    operator delete(p);
}

// Logs that once overflowed counters, grew memory without bound or stopped the
// reader on an assertion: each now reads to its end in little memory.
TEST(DamagedLogsTest, ReadToTheEndInBoundedMemory) {
    const struct {
        const char *file;
        const char *brokeIn;
    } cases[] = {
        {"log-1", "aggregate merge"},
        {"log-1.min", "aggregate merge"},
        {"log-2", "line summary conversion"},
        {"log-2.min", "line summary conversion"},
        {"log-3", "aggregate merge"},
        {"log-4", "transaction counts"},
        {"log-4.min", "transaction counts"},
        {"log-5", "level merge"},
        {"log-5.min", "level merge"},
        {"log-6", "ICP merge"},
        {"log-6.min", "ICP merge"},
        {"log-7", "percentiles"},
        {"log-7.min", "percentiles"},
        {"log-8", "percentiles"},
        {"log-8.min", "percentiles"},
        {"log-9", "error table merge"},
        {"log-9.min", "error table merge"},
        {"log-10", "bin walk total"},
        {"log-10.min", "bin walk total"},
        {"log-11", "error record merge"},
        {"log-11.min", "error record merge"},
        {"log-12", "object-generation merge"},
        {"log-12.min", "object-generation merge"},
        {"log-13", "percentiles"},
        {"log-14", "more close kinds than preset"},
        {"log-14.min", "more close kinds than preset"},
        {"log-15", "close kinds that differ"},
        {"log-15.min", "close kinds that differ"},
        {"log-16", "one error number twice"},
        {"log-16.min", "one error number twice"},
        {"log-17", "stored layout"},
        {"log-17.min", "stored layout"},
        {"log-18", "stored layout"},
        {"log-18.min", "stored layout"},
        {"log-19", "stored layout"},
        {"log-19.min", "stored layout"},
        {"log-20", "slot count"},
        {"log-20.min", "slot count"},
        {"log-21", "sparse slot index"},
        {"log-21.min", "sparse slot index"},
        {"log-22", "negative duration"},
        {"log-22.min", "negative duration"},
        {"log-23", "negative duration"},
        {"log-23.min", "negative duration"},
    };
    const QuietClog quiet;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", which broke in the " + c.brokeIn);
        const std::string bytes = readFile(std::string(TYXA_LOG_FINDINGS) + "/" + c.file);
        ASSERT_TRUE(LogWalker::Readable(bytes));
        const int64_t before = TheLiveBytes;
        ThePeakBytes = before;
        LogWalker().walk(bytes);
        // one damaged percentile table once took 2 GB
        EXPECT_LT(ThePeakBytes - before, 8 << 20) << "bytes at the peak";
    }
}

// A log of valid records of every kind the walk reads: nothing in it is damaged.
TEST(DamagedLogsTest, ValidRecordsReadWithoutWarnings) {
    const std::string bytes = readFile(std::string(TYXA_LOG_SEEDS) + "/valid-every-kind");
    ASSERT_TRUE(LogWalker::Readable(bytes));
    testing::internal::CaptureStderr();
    const int entries = LogWalker().walk(bytes);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(entries, 17);
}
