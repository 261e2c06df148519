#include "support/xstd/LoopbackClient.h"

uint32_t NextLoopbackClient(const uint8_t net) {
    static uint32_t TheCount = 0;
    const uint32_t host = TheCount++ % 65534 + 1; // neither .0.0 nor .255.255
    return (uint32_t{127} << 24) | (uint32_t{net} << 16) | host;
}
