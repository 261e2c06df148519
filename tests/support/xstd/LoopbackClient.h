// Client addresses for harnesses that open a connection per input, many thousands a minute.
#ifndef TYXA_TESTS_SUPPORT_XSTD_LOOPBACKCLIENT_H
#define TYXA_TESTS_SUPPORT_XSTD_LOOPBACKCLIENT_H

#include <cstdint>

// The next address of 127.<net>.0.0/16 in turn (host order). A connection that its client
// closes first stays in TIME_WAIT for a minute; spread over the /16, those connections
// never use up the local ports of one address.
uint32_t NextLoopbackClient(uint8_t net);

#endif
