// A descriptor reserved in one direction, kept by its user to release it later.
#ifndef TYXA_XSTD_FILESCANRESERV_H
#define TYXA_XSTD_FILESCANRESERV_H

#include <cstdint>

class FileScanReserv {
public:
    FileScanReserv() = default;
    FileScanReserv(int32_t aFd, int32_t aDir) : theFd(aFd), theDir(aDir) {}

    int32_t fd() const { return theFd; }
    // FileScanner::dirRead or FileScanner::dirWrite
    int32_t dir() const { return theDir; }

    // true unless empty
    explicit operator bool() const { return theFd >= 0; }

private:
    int32_t theFd = -1;
    int32_t theDir = -1;
};

#endif
