// Bytes read as a binary log: every record loaded, reported and summed.
#include "support/base/LogWalker.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // the reader's warnings would drown the fuzzer's own lines; failed streams drop them and,
    // unlike a buffer of ours, outlive the exit's flush
    std::clog.setstate(std::ios::badbit);
    std::cerr.setstate(std::ios::badbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    if (LogWalker::Readable(bytes))
        LogWalker().walk(bytes);
    return 0;
}
