/*
 * Snapshots the calling process's usage through getrusage() and prints it as prefixed lines; if
 * the call fails the snapshot is all zeros, and print() then leaves out the resident size.
 */
#include "xstd/ResourceUsage.h"

#include "xstd/Size.h"
#include "xstd/String.h"
#include "xstd/saturated.h"

#include <climits>
#include <ostream>
#include <sys/resource.h>

static Time toTime(const struct timeval &tv) {
    return Time(static_cast<int32_t>(tv.tv_sec), static_cast<int32_t>(tv.tv_usec));
}

ResourceUsage ResourceUsage::Current() {
    struct rusage ru;
    if (getrusage(RUSAGE_SELF, &ru) != 0)
        return ResourceUsage();
    // Linux reports ru_maxrss in kilobytes, which print() relies on when it multiplies by 1024.
    return ResourceUsage(toTime(ru.ru_stime), toTime(ru.ru_utime), SaturatedInt32(ru.ru_maxrss),
                         SaturatedInt32(ru.ru_majflt));
}

std::ostream &ResourceUsage::print(std::ostream &os, const String &prefix) const {
    os << prefix << "CPU Usage: " << theSysTime << " sys + " << theUsrTime
       << " user = " << (theSysTime + theUsrTime) << '\n';
    if (theMaxResSize != 0) {
        // 64 bits: a resident size of 2 GB and more overflows an int in bytes
        os << prefix << "Maximum Resident Size: ";
        // The cast precedes the product: 3145728 kilobytes become 3221225472 bytes, printed as
        // 3GB.
        printSize(os, static_cast<int64_t>(theMaxResSize) * 1024) << '\n';
    }
    os << prefix << "Page faults with physical i/o: " << thePageFaults << '\n';
    return os;
}
