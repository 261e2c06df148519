// An ICP transaction with the outcome a test chooses.
#ifndef TYXA_TESTS_RUNTIME_ICPTESTUTIL_H
#define TYXA_TESTS_RUNTIME_ICPTESTUTIL_H

#include "runtime/IcpXaction.h"
#include "runtime/LogCat.h"

#include <cstdint>

class FakeIcpXact : public IcpXaction {
public:
    explicit FakeIcpXact(const int32_t opcode, const int32_t size = 100,
                         const int logCat = lgcCltSide) {
        theRepOpcode = opcode;
        theRepSize = size;
        theLogCat = logCat;
    }
};

#endif
