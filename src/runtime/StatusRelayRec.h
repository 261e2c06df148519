// The 132-byte record the status relay makes of each status message it passes on.
#ifndef TYXA_RUNTIME_STATUSRELAYREC_H
#define TYXA_RUNTIME_STATUSRELAYREC_H

#include "runtime/StatusMsg.h"

#include <cstdint>

class NetAddr;

// The message followed by five words. The sender address is kept in network byte
// order from the start, so hton and ntoh leave it alone.
class StatusRelayRec {
public:
    static constexpr int TheSize = StatusMsg::TheSize + 5 * 4;

    StatusRelayRec() = default;

    // takes the message in host byte order; the listener count becomes -1
    void set(const StatusMsg &msg, int32_t rcvSec, int32_t rcvUsec, const NetAddr &sender);

    void hton();
    void ntoh();

    // writes TheSize bytes
    void store(char *image) const;
    // false, leaving the record alone, unless size is exactly TheSize
    bool load(const char *image, int size);

    StatusMsg theMsg;
    int32_t theRcvSec = -1;
    int32_t theRcvUsec = -1;
    int32_t theSenderAddr = -1; // IPv4, network byte order
    int32_t theSenderPort = -1;
    int32_t theListenerCount = -1;
};

#endif
