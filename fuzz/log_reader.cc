// Bytes read as a binary log: every record loaded, reported and summed.
#include "FuzzSetup.h"
#include "support/base/LogWalker.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    MuteStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    if (LogWalker::Readable(bytes))
        LogWalker().walk(bytes);
    return 0;
}
