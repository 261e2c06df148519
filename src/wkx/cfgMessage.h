// Configuration messages moved to xstd; this name stays for the agents' folders until they
// include xstd/cfgMessage.h themselves.
#ifndef TYXA_WKX_CFGMESSAGE_H
#define TYXA_WKX_CFGMESSAGE_H

#include "xstd/cfgMessage.h"

#endif
