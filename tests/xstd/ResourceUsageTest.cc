/*
 * Checks the text that ResourceUsage prints, against fixed figures, and that reading the usage of
 * the running process gives plausible values.
 */
#include "xstd/ResourceUsage.h"

#include "xstd/String.h"
#include "xstd/gadgets.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string printed(const ResourceUsage &ru, const char *prefix) {
    std::ostringstream os;
    configureStream(os, 2);
    ru.print(os, String(prefix));
    return os.str();
}

struct PrintCase {
    ResourceUsage ru;
    const char *prefix;
    const char *expected;
};

TEST(ResourceUsageTest, PrintsOneLinePerItem) {
    // The arguments are system time, user time, resident size in kilobytes and page faults. Times
    // are seconds and microseconds, so 4000 and 12000 microseconds add up to 16msec; 2048
    // kilobytes print as 2.000MB, and 3145728, which is 3 * 1024 * 1024, as 3.000GB. The prefix is
    // repeated on each line.
    const PrintCase cases[] = {
        {ResourceUsage(Time(0, 4000), Time(0, 12000), 2048, 3), "\t",
         "\tCPU Usage: 4msec sys + 12msec user = 16msec\n"
         "\tMaximum Resident Size: 2.000MB\n"
         "\tPage faults with physical i/o: 3\n"},
        // no resident-size line when it is zero
        {ResourceUsage(Time(1, 500000), Time(0, 600000), 0, 0), "rusage: ",
         "rusage: CPU Usage: 1.50sec sys + 600msec user = 2.10sec\n"
         "rusage: Page faults with physical i/o: 0\n"},
        // 3 GB of kilobytes is beyond an int of bytes
        {ResourceUsage(Time(0, 0), Time(0, 0), 3145728, 1), "",
         "CPU Usage: 0usec sys + 0usec user = 0usec\n"
         "Maximum Resident Size: 3.000GB\n"
         "Page faults with physical i/o: 1\n"},
    };
    for (const PrintCase &c : cases)
        EXPECT_EQ(c.expected, printed(c.ru, c.prefix));
}

// The figures change from run to run, so only bounds are checked. A microsecond part above 999999
// would mean a time not carried over into seconds.
TEST(ResourceUsageTest, CurrentReadsThisProcess) {
    const ResourceUsage ru = ResourceUsage::Current();
    EXPECT_GE(ru.sysTime(), Time(0, 0));
    EXPECT_GE(ru.usrTime(), Time(0, 0));
    EXPECT_LE(ru.usrTime().tv_usec, 999999);
    EXPECT_GT(ru.maxResSize(), 0);
    EXPECT_GE(ru.pageFaults(), 0);
}

} // namespace
