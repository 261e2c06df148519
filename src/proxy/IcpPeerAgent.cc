/*
 * Takes the agent's log category from its IcpServer side.
 */
#include "proxy/IcpPeerAgent.h"

int IcpPeerAgent::logCat() const {
    return IcpServer::logCat();
}
