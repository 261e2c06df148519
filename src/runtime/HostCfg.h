// One real server address of the test, with what robots and servers keep about it.
#ifndef TYXA_RUNTIME_HOSTCFG_H
#define TYXA_RUNTIME_HOSTCFG_H

#include "xstd/NetAddr.h"

class ContentSel;
class SrvRep;

// Owned by the host map; the pointed-to objects belong to their makers.
class HostCfg {
public:
    explicit HostCfg(const NetAddr &anAddr) : theAddr(anAddr) {}

    NetAddr theAddr;
    SrvRep *theServerRep = nullptr;   // the robots' representative; none until a robot makes it
    ContentSel *theContent = nullptr; // the server's content selection, set by the application
};

#endif
