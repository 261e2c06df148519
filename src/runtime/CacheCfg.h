// What a cache reads from its Cache record, without depending on the language.
#ifndef TYXA_RUNTIME_CACHECFG_H
#define TYXA_RUNTIME_CACHECFG_H

#include "xstd/BigSize.h"

#include <cstdint>

// The application fills it from the record; members the record does not give stay empty.
struct CacheCfg {
    BigSize capacity;
    int32_t icpPort = -1; // -1: no ICP responder
};

#endif
