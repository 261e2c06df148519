// The farm of server transactions: hands out reset objects of the kind X; the proxy
// plugs its own kind in.
#ifndef TYXA_SERVER_SRVXACTFARM_H
#define TYXA_SERVER_SRVXACTFARM_H

#include "base/ResetFarm.h"
#include "server/SrvXact.h"

template <class X = SrvXact> using SrvXactFarm = ResetFarm<SrvXact, X>;

#endif
