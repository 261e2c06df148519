// What the monitor daemons share: their stop-check wait and their port arguments.
#ifndef TYXA_MONITOR_DAEMONS_H
#define TYXA_MONITOR_DAEMONS_H

#include "xstd/NetAddr.h"
#include "xstd/String.h"
#include "xstd/Time.h"

// A wait no longer than this, so that a signal caught just before a scan
// began ends the loop soon after.
extern const Time TheStopCheckWait;

// a decimal port number from 1 to 65535, the whole text
bool ParsePort(const char *text, int &port);

// the host's address with the port: a dotted number as it stands, else the first IPv4
// address the name resolves to; false with the resolver's reason when it has none
bool ResolveHost(const String &host, int port, NetAddr &addr, String &reason);

#endif
