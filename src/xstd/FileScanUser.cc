/*
 * Supplies the default notices, which stop on an assertion if one arrives without an override.
 */
#include "xstd/FileScanUser.h"

#include "xstd/Assert.h"

FileScanUser::~FileScanUser() = default;

void FileScanUser::noteReadReady(int) {
    Assert(false);
}

void FileScanUser::noteWriteReady(int) {
    Assert(false);
}

void FileScanUser::noteTimeout(int, Time) {
    Assert(false);
}
