#include "xstd/FdLimits.h"

#include "xstd/FdSet.h"
#include "xstd/FileLoc.h"
#include "xstd/FileScanner.h"
#include "xstd/Socket.h"
#include "xstd/gadgets.h"

#include <algorithm>
#include <iostream>
#include <utility>

int UsableFdLimit(const int limit) {
    if (limit <= FdSet::Capacity)
        return limit;
    std::cerr << SrcLoc() << "warning: getrlimit(2) system call reports " << limit
              << " file descriptors while FD_SETSIZE #defines only " << FdSet::Capacity
              << "; using lower value." << std::endl;
    return FdSet::Capacity;
}

int RaiseFdLimit() {
    return UsableFdLimit(setFdLimit(getMaxFdLimit()));
}

int SocketLimit(const int fdLimit) {
    const int limit = fdLimit - fdLimit / 33 - 10;
    return limit < 1 ? 0 : limit;
}

int InstallScanner(std::unique_ptr<FileScanner> scanner, const int fdLimit) {
    const int limit = std::min(fdLimit, FdSet::Capacity);
    if (limit < 1)
        return limit;
    FileScanner::Install(std::move(scanner));
    TheFileScanner->configure(limit);
    Socket::TheLimit = SocketLimit(limit);
    return limit;
}
