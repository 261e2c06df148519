// An ICP agent that both answers queries from the cache and sends the robot's, over one socket.
#ifndef TYXA_PROXY_ICPPEERAGENT_H
#define TYXA_PROXY_ICPPEERAGENT_H

#include "runtime/IcpClient.h"
#include "runtime/IcpServer.h"

class IcpPeerAgent : public IcpServer, public IcpClient {
public:
    // reports as the side that answers
    int logCat() const override;
};

#endif
