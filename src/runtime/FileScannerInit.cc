#include "runtime/FileScannerInit.h"

#include "xstd/FileScanner.h"

int FileScannerInit::TheUseCount = 0;

FileScannerInit::FileScannerInit() {
    ++TheUseCount;
}

FileScannerInit::~FileScannerInit() {
    if (--TheUseCount > 0)
        return;
    // installing a scanner in TheFileScanner hands it over to this holder
    delete TheFileScanner;
    TheFileScanner = nullptr;
}
