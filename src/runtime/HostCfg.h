// One real server address of the test, with what robots and servers keep about it.
#ifndef TYXA_RUNTIME_HOSTCFG_H
#define TYXA_RUNTIME_HOSTCFG_H

#include "runtime/SrvRep.h"
#include "xstd/NetAddr.h"

#include <memory>

class ContentSel;

// Owned by the host map; it owns the robots' representative, and the content selection
// belongs to the application.
class HostCfg {
public:
    explicit HostCfg(const NetAddr &anAddr) : theAddr(anAddr) {}

    NetAddr theAddr;
    std::unique_ptr<SrvRep> theServerRep; // the robots' representative; none until a robot makes it
    ContentSel *theContent = nullptr;     // the server's content selection, set by the application
};

#endif
